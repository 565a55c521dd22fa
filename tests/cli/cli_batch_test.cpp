// SPDX-License-Identifier: MIT
// kavlo01-cli writing four modules at once: one silent, one that vanishes in the middle
// of the upload. The other two are written and verified all the same, and the lines and
// the exit code tell which is which.
#include <gtest/gtest.h>

#include <QDir>

#include "config/block_mode.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/sim_process.h"

namespace kavlo::test {
namespace {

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

    // No module answered on two ports: the worst outcome is 3.
    EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
    QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.sort();   // in the order the ports finished
    EXPECT_EQ(lines, QStringList({QStringLiteral("COM1 (%1): Parametri so bili uspešno vpisani v KAVLO-01!").arg(first.path()),
                                  QStringLiteral("COM2 (%1): nič ni vpisano").arg(silent.path()),
                                  QStringLiteral("COM3 (%1): Parametri niso bili pravilno vpisani v KAVLO-01!").arg(vanishing.path()),
                                  QStringLiteral("COM4 (%1): Parametri so bili uspešno vpisani v KAVLO-01!").arg(last.path())}));
    EXPECT_TRUE(run.err.contains(QStringLiteral("COM2 (%1): KAVLO-01 ni priključen (ni odgovora na GETPAR)").arg(silent.path())))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("COM3 (%1): napaka pri pisanju v KAVLO-01 (vpisanih ").arg(vanishing.path())))
        << run.err.toStdString();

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

}  // namespace
}  // namespace kavlo::test
