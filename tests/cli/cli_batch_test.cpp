// SPDX-License-Identifier: MIT
// kavlo01-cli writing four modules at once: one silent, one that vanishes in the middle
// of the upload. The other two are written and verified all the same, and the lines and
// the exit code tell which is which.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

#include "cli/exit_codes.h"
#include "config/block_mode.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/sim_process.h"

namespace kavlo::test {
namespace {

using cli::Exit;
using cli::Worst;

// Every port at the same time: each module has its upload's command word before any has
// the whole block (about 4 s each). Ports written one after another would have the first
// stored before the second heard a word.
TEST(CliBatch, PortsAreWrittenAtTheSameTime) {
    CliSandbox box;
    const ParameterBlock block = EncodeParameterBlock(Writable(), BlockMode::Device);
    box.writeFile("all.kavlo", Bytes(EncodeParameterBlock(Writable(), BlockMode::File)));
    SimProcess first;
    SimProcess second;
    SimProcess third;
    const std::vector<SimProcess*> modules = {&first, &second, &third};
    for (SimProcess* sim : modules) ASSERT_TRUE(sim->started());
    const auto uploading = [](const SimProcess* sim) {
        return sim->readStateFile(QStringLiteral("commands.log")).contains(" STOREPAR\n");
    };
    const auto stored = [](const SimProcess* sim) { return !sim->storedBlock().isEmpty(); };

    QProcess write;
    box.start(write, {"write", "all.kavlo", "-p", "COM1", "-p", "COM2", "-p", "COM3", "--no-backup"},
              {first.path(), second.path(), third.path()});
    bool anyStored = false;
    ASSERT_TRUE(WaitUntil([&] {
        for (const SimProcess* sim : modules) anyStored = anyStored || stored(sim);
        return std::all_of(modules.begin(), modules.end(), uploading) || anyStored;
    }));
    EXPECT_FALSE(anyStored) << "a module had its whole block before every module had the command word";
    const CliRun run = CliSandbox::finish(write);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    for (const SimProcess* sim : modules) EXPECT_EQ(sim->storedBlock(), Bytes(block));
}

TEST(CliBatch, OnePortsFailureDoesNotStopTheOthers) {
    CliSandbox box;
    const ParameterBlock block = EncodeParameterBlock(Writable(), BlockMode::Device);
    box.writeFile("all.kavlo", Bytes(EncodeParameterBlock(Writable(), BlockMode::File)));
    SimProcess first;
    SimProcess silent({"--silent"});
    SimProcess vanishing({"--vanish-after", "100"});
    SimProcess last;
    for (SimProcess* sim : {&first, &silent, &vanishing, &last}) ASSERT_TRUE(sim->started());

    const CliRun run = box.run({"write", "all.kavlo", "-p", "COM1", "-p", "COM2", "-p", "COM3", "-p", "COM4",
                                "--backup-dir", box.path("kopije")},
                               {first.path(), silent.path(), vanishing.path(), last.path()});

    // The vanished module's upload broke after it began: its state is unknown, 6.
    EXPECT_EQ(run.exitCode, 6) << run.err.toStdString();
    QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.sort();   // in the order the ports finished
    EXPECT_EQ(lines, QStringList({QStringLiteral("COM1 (%1): Parametri so bili uspešno vpisani v KAVLO-01!").arg(first.path()),
                                  QStringLiteral("COM2 (%1): nič ni vpisano").arg(silent.path()),
                                  QStringLiteral("COM3 (%1): Parametri niso bili pravilno vpisani v KAVLO-01!").arg(vanishing.path()),
                                  QStringLiteral("COM4 (%1): Parametri so bili uspešno vpisani v KAVLO-01!").arg(last.path())}));
    EXPECT_TRUE(run.err.contains(QStringLiteral("COM2 (%1): KAVLO-01 ni priključen (ni odgovora na GETPAR)").arg(silent.path())))
        << run.err.toStdString();
    // Counted in bytes of the block: the module vanished after 100 of them, the next may
    // still have gone out.
    const QRegularExpression broken(QStringLiteral("COM3 \\(%1\\): napaka pri pisanju v KAVLO-01: vpis prekinjen pri "
                                                   "bajtu 10[01] od 256, stanje KAVLO-01 ni znano; varnostna kopija: "
                                                   "[^;]+; nazaj jo vpiše: kavlo01-cli write [^ ]+ -p %1 --restore\n")
                                        .arg(QRegularExpression::escape(vanishing.path())));
    EXPECT_TRUE(broken.match(run.err).hasMatch()) << run.err.toStdString();

    EXPECT_EQ(first.storedBlock(), Bytes(block));
    EXPECT_EQ(last.storedBlock(), Bytes(block));
    // The silent module was asked for its block and got nothing after that.
    EXPECT_FALSE(silent.readStateFile(QStringLiteral("commands.log")).contains("STOREPAR"));
    // A backup of every module that answered, none of the silent one.
    QStringList backups = QDir(box.path("kopije")).entryList(QDir::Files);
    for (QString& name : backups) name = name.section(QLatin1Char('-'), 1);
    backups.sort();
    EXPECT_EQ(backups, QStringList({"COM1.kavlo", "COM3.kavlo", "COM4.kavlo"}));
}

struct Ranked {
    Exit more;
    Exit less;
};

TEST(CliBatch, TheMostSeriousOutcomeWins) {
    // A module in an unknown or wrong state before one left untouched, that before a
    // file or usage error; either order of the ports.
    const std::vector<Ranked> cases = {
        {Exit::StateUnknown, Exit::Different}, {Exit::StateUnknown, Exit::CannotOpen},
        {Exit::Different, Exit::CannotOpen},   {Exit::Different, Exit::NoAnswer},
        {Exit::NoAnswer, Exit::CannotOpen},    {Exit::CannotOpen, Exit::FileError},
        {Exit::FileError, Exit::BadInput},     {Exit::BadInput, Exit::Done},
    };
    for (const Ranked& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.more));
        EXPECT_EQ(Worst(c.more, c.less), c.more);
        EXPECT_EQ(Worst(c.less, c.more), c.more);
    }
}

struct Batch {
    const char* name;
    QStringList module;   // kavlo01-sim arguments of COM1; COM2 has no device
    int exitCode;
};

TEST(CliBatch, ExitCodeOfAModuleBesideAMissingPort) {
    const std::vector<Batch> cases = {
        {"upload broken after it began", {"--vanish-after", "100"}, 6},
        {"read-back differs", {"--store-change-byte", "42"}, 1},
        {"silent", {"--silent"}, 3},
        {"written and verified", {}, 4},
    };
    CliSandbox box;
    box.writeFile("all.kavlo", Bytes(EncodeParameterBlock(Writable(), BlockMode::File)));
    for (const Batch& c : cases) {
        SCOPED_TRACE(c.name);
        SimProcess sim(c.module);
        ASSERT_TRUE(sim.started());
        const CliRun run = box.run({"write", "all.kavlo", "-p", "COM1", "-p", "COM2"}, {sim.path(), QString()});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    }
}

TEST(CliBatch, EveryExitCodeIsDocumented) {
    CliSandbox box;
    const CliRun help = box.run({"--help"});
    QFile manual(QStringLiteral(KAVLO01_CLI_MANUAL));
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(manual.readAll());
    const QString exitStatus = page.section(QStringLiteral(".SH EXIT STATUS"), 1).section(QStringLiteral(".SH "), 0, 0);
    for (int code : {0, 1, 2, 3, 4, 5, 6, 129, 130, 143}) {
        SCOPED_TRACE(code);
        // A line of its own in the help's list, "  6    ..." or "  129, 130, 143  ...".
        EXPECT_TRUE(QRegularExpression(QStringLiteral("\\n  (\\d+, )*%1\\b").arg(code)).match(help.out).hasMatch())
            << help.out.toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("\\.BR? [^\\n]*\\b%1\\b").arg(code)).match(exitStatus).hasMatch());
    }
}

}  // namespace
}  // namespace kavlo::test
