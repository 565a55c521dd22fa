// SPDX-License-Identifier: MIT
// kavlo01-cli's usage errors and help speak the program's language: no English from the
// argument parser, placeholders in Slovenian.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "config/block_mode.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/sim_process.h"

namespace kavlo::test {
namespace {

// Words of the argument parser's own English messages and placeholders.
const QRegularExpression kParserEnglish(
    QStringLiteral("\\b(required|expected|following|arguments|subcommand|missing|excludes|Excludes|Could|"
                   "allowed|TEXT|FILE|IN|OUT|BESEDILO)\\b"));

// The text in `says` is what standard error must begin with, not the whole message, so a case may
// stop midway: the first one ends inside the list of commands, right after "version".
struct WrongLine {
    QStringList arguments;
    const char* says;
};

TEST(CliUsage, WrongCommandLinesAreToldInSlovenian) {
    const std::vector<WrongLine> cases = {
        {{}, "kavlo01-cli: manjka ukaz (ports, find, version"},
        {{"frobnicate"}, "kavlo01-cli: neznan ukaz: frobnicate"},
        {{"version"}, "kavlo01-cli: manjka --port"},
        {{"version", "-p"}, "kavlo01-cli: --port: manjka vrednost"},
        {{"write", "-p", "COM1"}, "kavlo01-cli: manjka DATOTEKA"},
        {{"diff", "a.kavlo"}, "kavlo01-cli: manjka DRUGA"},
        {{"show", "a.kavlo", "b.kavlo"}, "kavlo01-cli: nepričakovan argument: b.kavlo"},
        {{"show", "--jsn", "a.kavlo"}, "kavlo01-cli: nepričakovan argument: --jsn"},
        {{"show", "--format", "xml", "a.kavlo"}, "kavlo01-cli: --format: pričakovano kavlo ali json"},
        {{"-q", "-v", "ports"}, "kavlo01-cli: --quiet in --verbose se izključujeta"},
        {{"read", "-p", "COM1", "-o"}, "kavlo01-cli: --output: manjka vrednost"},
    };
    // Nothing is written into this sandbox, so a.kavlo and b.kavlo do not exist in it. The
    // complaint has to be about the arguments: a run that tried the file first and reported that
    // instead would fail its case.
    CliSandbox box;
    for (const WrongLine& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliRun run = box.run(c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.startsWith(QString::fromUtf8(c.says))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("Za pomoč: kavlo01-cli --help")));
        // The pattern matches whole words and is case-sensitive. That lets the Slovenian "in" of
        // "--quiet in --verbose" pass while the parser's placeholder "IN" does not.
        EXPECT_FALSE(run.err.contains(kParserEnglish)) << run.err.toStdString();
    }
}

TEST(CliUsage, HelpHasSlovenianPlaceholders) {
    CliSandbox box;
    const CliRun main = box.run({"--help"});
    EXPECT_TRUE(main.out.contains(QStringLiteral("vpis z varnostno kopijo"))) << main.out.toStdString();
    // Each text is looked for anywhere in the help, spaces included. The space that ends "--format
    // kavlo|json " is part of the check: anything attached directly to the two choices would break
    // the match.
    const std::vector<std::pair<QStringList, const char*>> cases = {
        {{"--help"}, "-q,--quiet"},
        {{"write", "--help"}, "--backup-dir MAPA"},
        {{"write", "--help"}, "-p,--port VRATA"},
        {{"read", "--help"}, "-o,--output DATOTEKA"},
        {{"diff", "--help"}, "diff [MOŽNOSTI] PRVA DRUGA"},
        {{"convert", "--help"}, "convert [MOŽNOSTI] VHOD IZHOD"},
        {{"show", "--help"}, "--format kavlo|json "},
    };
    for (const auto& [arguments, shows] : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const CliRun run = box.run(arguments);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(shows))) << run.out.toStdString();
        EXPECT_FALSE(run.out.contains(kParserEnglish)) << run.out.toStdString();
    }
}

struct Chattiness {
    QStringList arguments;
    const char* line;   // in standard error or not
    bool shown;
};

TEST(CliUsage, QuietAndVerbose) {
    CliSandbox box;
    box.writeFile("a.kavlo", Bytes(EncodeParameterBlock(Writable(), BlockMode::File)));
    SimProcess sim;
    ASSERT_TRUE(sim.started());
    // The verbose option is tried both before the command and at the very end of the line. The
    // case without it looks for the bare "kavlo.serial", so any line with that prefix fails it,
    // not just the one about opening the port.
    const std::vector<Chattiness> cases = {
        {{"-v", "version", "-p", "/dev/ttyNOPE"}, "kavlo.serial: open /dev/ttyNOPE: ", true},
        {{"version", "-p", "/dev/ttyNOPE", "--verbose"}, "kavlo.serial: open /dev/ttyNOPE: ", true},
        {{"version", "-p", "/dev/ttyNOPE"}, "kavlo.serial", false},
        {{"write", "a.kavlo", "-p", "COM1"}, "varnostna kopija: ", true},
        {{"-q", "write", "a.kavlo", "-p", "COM1"}, "varnostna kopija: ", false},
    };
    for (const Chattiness& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliRun run = box.run(c.arguments, {sim.path()});
        // The cases need not end with the same code, so only -1 is ruled out here. What is judged
        // is standard error: comparing with `shown` demands the text in some cases and its absence
        // in the others.
        EXPECT_NE(run.exitCode, -1);
        EXPECT_EQ(run.err.contains(QString::fromUtf8(c.line)), c.shown) << run.err.toStdString();
    }
}

}  // namespace
}  // namespace kavlo::test
