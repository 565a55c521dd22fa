// SPDX-License-Identifier: MIT
// kavlo01-cli and its standard streams: output that could not be written is an error.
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
        {{"diff", "a.kavlo", "b.kavlo"}, "/dev/full", stdoutFailed},   // a difference found, but not told
        {{"read", "-p", "COM1"}, "/dev/full", stdoutFailed},
        {{"convert", "a.kavlo", "full.json"}, QString(), "full.json: Napaka pri pisanju konfiguracijske datoteke!"},
        {{"read", "-p", "COM1", "-o", "full.kavlo"}, QString(), "full.kavlo: Napaka pri pisanju konfiguracijske datoteke!"},
    };
    for (const FullOutput& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliRun run = box.run(c.arguments, CliIo{{}, c.outputFile}, {sim.path()});
        EXPECT_EQ(run.exitCode, 5);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << run.err.toStdString();
    }
}

}  // namespace
}  // namespace kavlo::test
