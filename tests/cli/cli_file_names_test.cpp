// SPDX-License-Identifier: MIT
// File names are bytes: a name holding a byte that is no UTF-8 (0xE8, "č" from a FAT stick
// in Latin-2) is the file it names for every command, and a message shows that byte escaped.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "config/block_mode.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/sim_process.h"

namespace kavlo::test {
namespace {

namespace fs = std::filesystem;

fs::path InBox(const CliSandbox& box, const std::string& name) {
    return fs::path(QFile::encodeName(box.path(QString())).toStdString()) / name;
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Put(const fs::path& path, const QByteArray& bytes) {
    std::ofstream(path, std::ios::binary) << bytes.toStdString();
}

TEST(CliFileNames, NameWithALatin2ByteNamesItsFile) {
    CliSandbox box;
    SimProcess sim;
    ASSERT_TRUE(sim.started());
    const QByteArray writable = Bytes(EncodeParameterBlock(Writable(), BlockMode::File));
    Configuration other = Writable();
    other.ringCount = 7;
    Put(InBox(box, "ra\xE8un.kavlo"), writable);
    Put(InBox(box, "drug\xE8.kavlo"), Bytes(EncodeParameterBlock(other, BlockMode::File)));

    const struct {
        const char* what;
        QString script;
        int exitCode;
        QString shown;                 // in the output or the messages, where the name shows
        std::string madeFile;          // a file the command makes, "" when none
    } cases[] = {
        {"show", "\"$C\" show ra${E}un.kavlo", 0, "", ""},
        {"diff", "\"$C\" diff ra${E}un.kavlo drug${E}.kavlo", 1, "ra\\xe8un.kavlo 3, drug\\xe8.kavlo 7", ""},
        {"convert", "\"$C\" convert ra${E}un.kavlo ra${E}un.json", 0, "", "ra\xE8un.json"},
        {"missing file", "\"$C\" show ni${E}.kavlo", 5, "ni\\xe8.kavlo: ", ""},
        {"write with a backup", "\"$C\" write ra${E}un.kavlo -p COM1 --backup-dir kopije${E}", 0,
         "/kopije\\xe8/20", "kopije\xE8"},   // by its absolute path
        {"verify", "\"$C\" verify ra${E}un.kavlo -p COM1", 0, "", ""},
        {"read -o", "\"$C\" read -p COM1 -o prebran${E}.kavlo", 0, "", "prebran\xE8.kavlo"},
        {"read -o onto a file there", "\"$C\" read -p COM1 -o drug${E}.kavlo", 5,
         "drug\\xe8.kavlo: datoteka že obstaja", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun run = RunInShell(box, c.script, {sim.path()});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        const QString all = run.out + run.err;
        EXPECT_TRUE(all.contains(c.shown)) << all.toStdString();
        EXPECT_FALSE(all.contains(QChar::ReplacementCharacter)) << "a raw byte reached the terminal";
        if (!c.madeFile.empty()) {
            EXPECT_TRUE(fs::exists(InBox(box, c.madeFile))) << c.madeFile;
        }
    }
    // The write sent the file, and the read brought the module's block back under its name.
    EXPECT_EQ(Read(InBox(box, "prebran\xE8.kavlo")), writable.toStdString());
    EXPECT_EQ(Read(InBox(box, "drug\xE8.kavlo")), Bytes(EncodeParameterBlock(other, BlockMode::File)).toStdString());
    int backups = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(InBox(box, "kopije\xE8"))) backups += entry.is_regular_file();
    EXPECT_EQ(backups, 1);
}

}  // namespace
}  // namespace kavlo::test
