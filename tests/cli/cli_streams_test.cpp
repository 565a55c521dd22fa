// SPDX-License-Identifier: MIT
// kavlo01-cli and its standard streams: "-" for standard input (its kind told by what it
// holds) and output, --format where a name does not tell, and output that could not be
// written is an error.
#include <gtest/gtest.h>

#include <QFile>

#include "config/block_mode.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/sim_process.h"

namespace kavlo::test {
namespace {

struct FullOutput {
    QStringList arguments;
    QString outputFile;   // standard output
    const char* says;
    int exitCode = 5;
};

// A full disk must not leave a script with exit 0 and an empty file.
TEST(CliStreams, OutputThatCannotBeWrittenIsAFileError) {
    CliSandbox box;
    box.writeFile("a.kavlo", Bytes(EncodeParameterBlock(Writable(), BlockMode::File)));
    Configuration other = Writable();
    other.callMinutes = 9;
    box.writeFile("b.kavlo", Bytes(EncodeParameterBlock(other, BlockMode::File)));
    for (const char* name : {"full.json", "full.kavlo"})
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), box.path(QString::fromUtf8(name))));
    SimProcess sim;
    ASSERT_TRUE(sim.started());
    const char* stdoutFailed = "kavlo01-cli: napaka pri pisanju na standardni izhod: ";
    const std::vector<FullOutput> cases = {
        {{"show", "a.kavlo"}, "/dev/full", stdoutFailed},
        {{"show", "--json", "a.kavlo"}, "/dev/full", stdoutFailed},
        // A difference outranks the failed listing, as it does in a batch; the failure is still told.
        {{"diff", "a.kavlo", "b.kavlo"}, "/dev/full", stdoutFailed, 1},
        {{"read", "-p", "COM1"}, "/dev/full", stdoutFailed},
        {{"convert", "a.kavlo", "full.json"}, QString(), "full.json: Napaka pri pisanju konfiguracijske datoteke!"},
        {{"read", "-p", "COM1", "-o", "full.kavlo", "--force"}, QString(), "full.kavlo: Napaka pri pisanju konfiguracijske datoteke!"},
    };
    for (const FullOutput& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliRun run = box.run(c.arguments, CliIo{{}, c.outputFile}, {sim.path()});
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << run.err.toStdString();
    }
}

struct StreamCase {
    const char* name;
    QStringList arguments;
    QByteArray input;
    int exitCode;
    QByteArray output;   // standard output exactly, or (for exit 2) a part of standard error
};

TEST(CliStreams, DashIsStandardInputOrOutput) {
    CliSandbox box;
    const QByteArray kavlo = Bytes(EncodeParameterBlock(Writable(), BlockMode::File));
    box.writeFile("a.kavlo", kavlo);
    ASSERT_EQ(box.run({"convert", "a.kavlo", "a.json"}).exitCode, 0);
    const QByteArray json = box.readFile("a.json");
    const QByteArray listing = box.run({"show", "a.kavlo"}).out.toUtf8();
    ASSERT_FALSE(listing.isEmpty());
    const std::vector<StreamCase> cases = {
        {"a block on standard input", {"show", "-"}, kavlo, 0, listing},
        {"JSON on standard input", {"show", "-"}, "\n  " + json, 0, listing},
        {"block to JSON", {"convert", "-", "-"}, kavlo, 0, json},
        {"JSON to a block", {"convert", "-", "-", "--format", "kavlo"}, json, 0, kavlo},
        {"a name that does not tell", {"convert", "a.kavlo", "-", "--format", "kavlo"}, {}, 0, kavlo},
        {"the same file twice", {"diff", "-", "a.json"}, kavlo, 0, {}},
        {"neither", {"show", "-"}, "Vlom", 2, "standardni vhod: ni ne JSON ne blok 256 bajtov (4 bajtov)"},
        {"content before --format", {"show", "--format", "json", "-"}, kavlo, 0, listing},
        {"bad JSON", {"show", "-"}, " {\"pin\": 1", 2, "standardni vhod: neveljaven JSON"},
        {"nothing", {"show", "-"}, {}, 2, "standardni vhod: ni ne JSON ne blok 256 bajtov (0 bajtov)"},
        // As in a file, only the first 256 bytes count.
        {"a block and a byte more", {"show", "-"}, kavlo + "x", 0, listing},
        {"standard input twice", {"diff", "-", "-"}, kavlo, 2, "standardni vhod se prebere le enkrat"},
        {"a file name without kind", {"convert", "a.kavlo", "b.txt"}, {}, 2, "b.txt: neznana vrsta datoteke"},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        box.writeFile("out.bin", {});
        const CliRun run = box.run(c.arguments, CliIo{c.input, box.path("out.bin")});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        if (c.exitCode == 0)
            EXPECT_EQ(box.readFile("out.bin"), c.output);
        else
            EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.output))) << run.err.toStdString();
    }
    // --format names the kind of a file whose name does not tell.
    const CliRun named = box.run({"convert", "-", "b.txt", "--format", "kavlo"}, CliIo{json, {}});
    EXPECT_EQ(named.exitCode, 0) << named.err.toStdString();
    EXPECT_EQ(box.readFile("b.txt"), kavlo);
}

// What the module found wrong in the frames it got; its notes on the upload's pace,
// which a busy machine stretches, are left out.
QByteArrayList FramingViolations(const SimProcess& sim) {
    QByteArrayList found;
    for (const QByteArray& line : sim.readStateFile(QStringLiteral("violations.log")).split('\n'))
        if (!line.isEmpty() && !line.startsWith("upload byte ")) found.push_back(line);
    return found;
}

struct ClosedStreamCase {
    const char* script;   // the run, with a standard stream closed
    int exitCode;
    bool stored;          // the module stores the file's block
};

// A program started with a standard stream closed must not open the port under its
// number: what it prints would go to the module. Closed standard output is an output
// error; the module sees nothing but its frames.
TEST(CliStreams, ClosedStandardStreamsNeverReachTheModule) {
    CliSandbox box;
    box.writeFile("a.kavlo", Bytes(EncodeParameterBlock(Writable(), BlockMode::File)));
    const std::vector<ClosedStreamCase> cases = {
        {"\"$C\" read -p COM1 >&-", 5, false},
        {"\"$C\" find >&-", 5, false},
        {"\"$C\" write a.kavlo -p COM1 --backup-dir k 2>&-", 0, true},
        {"\"$C\" write a.kavlo -p COM1 -p COM2 --backup-dir k >&-", 5, true},
        {"\"$C\" read -p COM1 -o r.kavlo --force <&- >&- 2>&-", 0, false},
    };
    for (const ClosedStreamCase& c : cases) {
        SCOPED_TRACE(c.script);
        SimProcess first;
        SimProcess second;
        ASSERT_TRUE(first.started() && second.started());
        const QStringList ports = {first.path(), second.path()};
        const CliRun run = RunInShell(box, QString::fromUtf8(c.script), ports);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        if (c.exitCode == 5) {
            EXPECT_TRUE(run.err.contains(QStringLiteral("kavlo01-cli: napaka pri pisanju na standardni izhod: ")))
                << run.err.toStdString();
        }
        // A frame of the next command makes each module report any stray bytes before it.
        for (const SimProcess* sim : {&first, &second}) {
            EXPECT_EQ(box.run({"version", "-p", sim->path()}).exitCode, 0);
            EXPECT_EQ(FramingViolations(*sim), QByteArrayList());
        }
        if (c.stored) {
            EXPECT_EQ(first.storedBlock(), Bytes(EncodeParameterBlock(Writable(), BlockMode::Device)));
        }
    }
}

// A name that is a pipe is read to its end, however late its writer begins: bash's
// <(...), a named FIFO, /dev/stdin.
TEST(CliStreams, PipesAreReadToTheirEnd) {
    CliSandbox box;
    box.writeFile("a.kavlo", Bytes(EncodeParameterBlock(Writable(), BlockMode::File)));
    ASSERT_EQ(box.run({"convert", "a.kavlo", "a.json"}).exitCode, 0);
    const QString listing = box.run({"show", "a.kavlo"}).out;
    ASSERT_FALSE(listing.isEmpty());
    const char* scripts[] = {
        "bash -c '\"$0\" show --format kavlo <(cat a.kavlo)' \"$C\"",
        "bash -c '\"$0\" show --format json <(cat a.json)' \"$C\"",
        "cat a.kavlo | \"$C\" show --format kavlo /dev/stdin",
        // A writer that begins only once the program waits on the FIFO (or has ended).
        "mkfifo f.json; \"$C\" show f.json & pid=$!; exec 3>f.json; "
        "while s=$(cut -d' ' -f3 /proc/$pid/stat 2>/dev/null) && [ \"$s\" != S ] && [ \"$s\" != Z ]; do :; done; "
        "cat a.json >&3; exec 3>&-; wait $pid",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        const CliRun run = RunInShell(box, QString::fromUtf8(script));
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, listing);
    }
    const CliRun diff = RunInShell(box, "bash -c '\"$0\" diff --format kavlo <(cat a.kavlo) a.json' \"$C\"");
    EXPECT_EQ(diff.exitCode, 0) << diff.err.toStdString();
}

TEST(CliStreams, ReadReplacesAFileOnlyWithForce) {
    CliSandbox box;
    const ParameterBlock block = EncodeParameterBlock(Writable(), BlockMode::Device);
    const QString file = box.writeFile("module.bin", Bytes(block));
    SimProcess sim({"--block-file", file});
    ASSERT_TRUE(sim.started());
    const QByteArray asFile = Bytes(ChangeBlockMode(block, BlockMode::Device, BlockMode::File));

    const CliRun toOutput = box.run({"read", "-p", "COM1", "-o", "-", "--format", "kavlo"},
                                    CliIo{{}, box.path("out.bin")}, {sim.path()});
    EXPECT_EQ(toOutput.exitCode, 0) << toOutput.err.toStdString();
    EXPECT_EQ(box.readFile("out.bin"), asFile);

    box.writeFile("prepared.kavlo", "prepared");
    const QByteArray asked = sim.readStateFile(QStringLiteral("commands.log"));
    const CliRun refused = box.run({"read", "-p", "COM1", "-o", "prepared.kavlo"}, {sim.path()});
    EXPECT_EQ(refused.exitCode, 5);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("prepared.kavlo: datoteka že obstaja (zamenja jo --force)")))
        << refused.err.toStdString();
    EXPECT_EQ(box.readFile("prepared.kavlo"), QByteArray("prepared"));
    EXPECT_EQ(sim.readStateFile(QStringLiteral("commands.log")), asked);   // the module was not asked

    const CliRun forced = box.run({"read", "-p", "COM1", "-o", "prepared.kavlo", "--force"}, {sim.path()});
    EXPECT_EQ(forced.exitCode, 0) << forced.err.toStdString();
    EXPECT_EQ(box.readFile("prepared.kavlo"), asFile);
}

}  // namespace
}  // namespace kavlo::test
