// SPDX-License-Identifier: MIT
// Configuration files and backups on disk: what may be replaced, the modes and owners a
// save leaves, no temporary left behind, and names that are bytes of no valid UTF-8.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

#include "files/config_file.h"
#include "files/new_files.h"

namespace kavlo::files {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh folder and a fixed umask, and puts the umask back and deletes the folder
// afterwards. Tests prepare files with Put(), run the code under test, then compare content with
// Get(), metadata with Stat() and the folder's full listing with Entries(), which is how a
// leftover temporary is noticed.
class ConfigFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp() replaces the X's in the buffer itself, so the string must be writable, and
        // afterwards it holds the real name.
        std::string pattern = (fs::temp_directory_path() / "kavlo-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // Makes the mode checks independent of the caller's umask. An ordinary file created with
        // 0666 would come out as 0644 and a folder created with 0777 as 0755, so the 0600 and 0700
        // expected below cannot be due to the umask.
        umask_ = ::umask(022);
    }
    void TearDown() override {
        ::umask(umask_);
        std::error_code error;
        // Gives the owner access back first, as a folder without it could not be emptied. The
        // error_code forms keep a failed cleanup from throwing.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(dir_, error);
    }

    fs::path Path(const std::string& name) const { return dir_ / name; }
    // A set, because directory iteration has no fixed order. Hidden files are included; the
    // contents of subfolders are not.
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename());
        return names;
    }
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file when Put() returns. An existing file is truncated.
    static void Put(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    static std::string Get(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Uses lstat(), so a symbolic link is reported as itself and not as its target; the checks
    // that a link stays in place depend on that.
    static struct stat Stat(const fs::path& path) {
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
        return info;
    }

    fs::path dir_;
    mode_t umask_ = 0;
};

// A byte that is not UTF-8 ("č" in Latin-2), a CR, an LF and a 0 in the content.
const std::string kName = "ra\xE8unalnik.kavlo";
// The length is given because of the 0 byte: built from the literal alone, the string would end
// after "a\r\nb", 4 characters instead of 7.
const std::string kBytes = std::string("a\r\nb\0c\x1A", 7);

TEST_F(ConfigFileTest, NewFileIsOwnerOnlyAndLeavesNoTemporary) {
    ASSERT_TRUE(WriteConfigurationFile(Path(kName), kBytes));
    EXPECT_EQ(Get(Path(kName)), kBytes);
    // The mask drops the file type and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(Stat(Path(kName)).st_mode & 07777, 0600u);
    EXPECT_EQ(Entries(), std::set<std::string>{kName});
    EXPECT_TRUE(CanOpenForReading(Path(kName)));
    // The second argument is an upper limit: 4 yields the first four of the seven bytes, 100
    // yields all seven.
    EXPECT_EQ(ReadConfigurationFile(Path(kName), 4), kBytes.substr(0, 4));
    EXPECT_EQ(ReadConfigurationFile(Path(kName), 100), kBytes);
}

TEST_F(ConfigFileTest, ReplacedFileKeepsModeOwnerAndGroup) {
    Put(Path(kName), "old");
    // 0640 differs from the 0600 a new file gets, so the check below fails if the mode is not
    // carried over.
    ASSERT_EQ(::chmod(Path(kName).c_str(), 0640), 0);
    // Without root the chown fails, and the owner and group checks further down are left out.
    const bool otherOwner = ::chown(Path(kName).c_str(), 4321, 4322) == 0;   // only root may
    const struct stat before = Stat(Path(kName));
    ASSERT_TRUE(WriteConfigurationFile(Path(kName), kBytes));
    const struct stat after = Stat(Path(kName));
    EXPECT_EQ(Get(Path(kName)), kBytes);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_NE(after.st_ino, before.st_ino) << "written in place, not renamed over";
    if (otherOwner) {
        EXPECT_EQ(after.st_uid, 4321u);
        EXPECT_EQ(after.st_gid, 4322u);
    }
    EXPECT_EQ(Entries(), std::set<std::string>{kName});
}

TEST_F(ConfigFileTest, SavingThroughALinkKeepsTheLink) {
    Put(Path("cilj.kavlo"), "old");
    // The target is relative and resolves from the link's own folder. A rename onto the link's
    // name would turn the link into a regular file, so the new content has to land on cilj.kavlo.
    fs::create_symlink("cilj.kavlo", Path(kName));
    ASSERT_TRUE(WriteConfigurationFile(Path(kName), kBytes));
    EXPECT_TRUE(fs::is_symlink(Path(kName)));
    EXPECT_EQ(Get(Path("cilj.kavlo")), kBytes);
    EXPECT_EQ(Entries(), (std::set<std::string>{kName, "cilj.kavlo"}));
}

// Something that is no regular file is neither replaced nor written into nor opened.
TEST_F(ConfigFileTest, WhatIsNoRegularFileIsLeftAlone) {
    struct Case {
        const char* what;
        void (*make)(const fs::path& path, const fs::path& dir);
    };
    const Case cases[] = {
        {"folder", [](const fs::path& p, const fs::path&) { fs::create_directory(p); }},
        {"FIFO", [](const fs::path& p, const fs::path&) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"link to a FIFO",
         [](const fs::path& p, const fs::path& dir) {
             ASSERT_EQ(::mkfifo((dir / "cev").c_str(), 0600), 0);
             fs::create_symlink("cev", p);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = Path(kName);
        c.make(path, dir_);
        const std::set<std::string> entries = Entries();
        const struct stat before = Stat(path);
        // Opening a FIFO for reading in the ordinary way blocks until a writer comes, so a check
        // that simply opened the path would hang here.
        EXPECT_FALSE(CanOpenForReading(path));
        EXPECT_FALSE(WriteConfigurationFile(path, kBytes));
        // Mode and inode together show that the very same object is still there: the mode includes
        // the file type.
        EXPECT_EQ(Stat(path).st_mode, before.st_mode);
        EXPECT_EQ(Stat(path).st_ino, before.st_ino);
        EXPECT_EQ(Entries(), entries);
        // The cases share one name, so it is cleared between them. Removing a link leaves its
        // target, hence the second call; where "cev" does not exist, that call does nothing.
        fs::remove_all(path);
        fs::remove(Path("cev"));
    }
    // A missing file and a folder both give nullopt, which is distinct from the empty string of an
    // empty file.
    EXPECT_EQ(ReadConfigurationFile(Path("ni.kavlo"), 10), std::nullopt);
    fs::create_directory(Path("mapa"));
    EXPECT_EQ(ReadConfigurationFile(Path("mapa"), 10), std::nullopt);
}

// A write that cannot finish leaves the old file and no temporary.
TEST_F(ConfigFileTest, FailedWriteKeepsTheOldFile) {
    Put(Path("mapa"), "old");   // a file where the folder should be
    EXPECT_FALSE(WriteConfigurationFile(Path("mapa") / kName, kBytes));
    EXPECT_EQ(Get(Path("mapa")), "old");
    // The trailing slash leaves the path without a file name, and what stands before it is a file.
    EXPECT_FALSE(WriteConfigurationFile(Path("mapa/"), kBytes));
    EXPECT_EQ(Entries(), std::set<std::string>{"mapa"});
}

TEST_F(ConfigFileTest, NewFilesAreNeverWrittenOver) {
    const fs::path folder = Path("stanje") / "kavlo01" / "kopije";
    // None of the three levels exists yet. The outermost and the innermost are both checked, as
    // the parents must be private too, not just the last folder.
    ASSERT_TRUE(MakeOwnerOnlyFolders(folder));
    EXPECT_EQ(Stat(Path("stanje")).st_mode & 07777, 0700u);
    EXPECT_EQ(Stat(folder).st_mode & 07777, 0700u);
    EXPECT_TRUE(MakeOwnerOnlyFolders(folder)) << "a folder that is there already";

    EXPECT_EQ(WriteNewFile(folder / kName, kBytes), NewFileWrite::Written);
    EXPECT_EQ(Stat(folder / kName).st_mode & 07777, 0600u);
    EXPECT_EQ(WriteNewFile(folder / kName, "other"), NewFileWrite::Exists);
    EXPECT_EQ(Get(folder / kName), kBytes);
    // The parent "ni" is missing: WriteNewFile() does not create folders, and reports this as
    // Failed, not as Exists.
    EXPECT_EQ(WriteNewFile(Path("ni") / kName, kBytes), NewFileWrite::Failed);

    // A regular file stands in the way, first as the requested folder itself, then as a parent of
    // it.
    Put(Path("datoteka"), "x");
    EXPECT_FALSE(MakeOwnerOnlyFolders(Path("datoteka")));
    EXPECT_FALSE(MakeOwnerOnlyFolders(Path("datoteka") / "pod"));
}

}  // namespace
}  // namespace kavlo::files
