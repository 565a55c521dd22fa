// SPDX-License-Identifier: MIT
// Files on Windows through the seam: names in UTF-8 beyond the ANSI code page, files made
// new only, a replace in one step, and device names never opened as files.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>

#include "files/config_file.h"
#include "files/new_files.h"
#include "os/file_system.h"

namespace kavlo {
namespace {

namespace fs = std::filesystem;

// Under wine a file made for its owner alone comes out read-only, which remove_all cannot
// delete: clear that first, or the folder stays and a later run given the same process
// number fails in SetUp.
void RemoveAll(const fs::path& dir) {
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(dir, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        ::SetFileAttributesW(it->path().c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::remove_all(dir, error);
}

class Win32FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        ASSERT_GT(::GetTempPathW(MAX_PATH, temp), 0u);
        dir_ = fs::path(temp) / (L"kavlo-files-" + std::to_wstring(::GetCurrentProcessId()));
        RemoveAll(dir_);
        ASSERT_TRUE(fs::create_directory(dir_));
    }
    void TearDown() override { RemoveAll(dir_); }
    std::string Contents(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir_;
    // "šč.kavlo": not in an English code page, as a name from the command line may be.
    const fs::path name_ = fs::path(u8"\u0161\u010D.kavlo");
};

TEST_F(Win32FilesTest, NewFileUnderAWideName) {
    const fs::path path = dir_ / name_;
    EXPECT_EQ(files::WriteNewFile(path, "one"), files::NewFileWrite::Written);
    EXPECT_EQ(Contents(path), "one");
    EXPECT_EQ(files::WriteNewFile(path, "two"), files::NewFileWrite::Exists);
    EXPECT_EQ(Contents(path), "one");
    EXPECT_EQ(ReadFileStart(path, 2), "on");
    const auto status = StatusOf(path);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->type, FileType::Regular);
}

TEST_F(Win32FilesTest, NamesGivenAsUtf8TextAreWideNames) {
    // The program's arguments and the backup folder arrive as UTF-8.
    const std::string text = "\xC5\xA1\xC4\x8D.kavlo";
    EXPECT_EQ(PathFromText(text), name_);
    EXPECT_EQ(TextOfPath(name_), text);
    EXPECT_EQ(files::WriteNewFile(dir_ / PathFromText(text), "one"), files::NewFileWrite::Written);
    EXPECT_EQ(Contents(dir_ / name_), "one");
}

TEST_F(Win32FilesTest, ReplaceLeavesOneWholeFile) {
    const fs::path path = dir_ / name_;
    ASSERT_TRUE(files::WriteConfigurationFile(path, "first"));
    EXPECT_EQ(Contents(path), "first");
    ASSERT_TRUE(files::WriteConfigurationFile(path, std::string(300, 'x')));
    EXPECT_EQ(Contents(path), std::string(300, 'x'));
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) ++entries;
    EXPECT_EQ(entries, 1) << "no temporary left beside it";
}

TEST_F(Win32FilesTest, FoldersMadeAndFound) {
    const fs::path nested = dir_ / "a" / name_;
    EXPECT_TRUE(files::MakeOwnerOnlyFolders(nested));
    EXPECT_TRUE(MakeOwnerOnlyFolder(nested));   // already there
    EXPECT_EQ(StatusOf(nested)->type, FileType::Folder);
    EXPECT_EQ(ReadFileStart(nested, 10), std::nullopt);
    EXPECT_FALSE(files::WriteConfigurationFile(nested, "x")) << "a folder is not replaced by a file";
    ASSERT_EQ(files::WriteNewFile(dir_ / "file", "x"), files::NewFileWrite::Written);
    EXPECT_FALSE(MakeOwnerOnlyFolder(dir_ / "file"));
}

TEST_F(Win32FilesTest, DeviceNamesAreNoFiles) {
    for (const fs::path& device : {fs::path("COM1"), fs::path("NUL"), dir_ / "con.kavlo", fs::path("\\\\.\\COM1")}) {
        SCOPED_TRACE(device.string());
        const auto status = StatusOf(device);
        EXPECT_TRUE(!status || status->type != FileType::Regular);
        EXPECT_EQ(ReadFileStart(device, 10), std::nullopt);
        EXPECT_FALSE(CreateNewFile(device).file);
    }
}

TEST_F(Win32FilesTest, NothingThere) {
    EXPECT_EQ(StatusOf(dir_ / "missing"), std::nullopt);
    EXPECT_EQ(ReadFileStart(dir_ / "missing", 10), std::nullopt);
    EXPECT_FALSE(ReplaceWith(dir_ / "missing", dir_ / "other"));
}

}  // namespace
}  // namespace kavlo
