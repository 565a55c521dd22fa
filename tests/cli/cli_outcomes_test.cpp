// SPDX-License-Identifier: MIT
// What kavlo01-cli tells a script when a module does not do its part: the exit code, the
// port's line, and what it left alone. And the backups it keeps of a module's block.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <nlohmann/json.hpp>

#include <chrono>

#include "cli/backups.h"
#include "config/block_mode.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/sim_process.h"

namespace kavlo::test {
namespace {

const QString kFailedLine = QStringLiteral("Parametri niso bili pravilno vpisani v KAVLO-01!");

// A module that does not answer, or answers GETPAR with less than a block: no command
// takes that for an answer, and each ends with 3 ("no module answered"). How much of the
// short answer a read gets depends on the machine's load (201 bytes after the SOH when
// idle, fewer when busy), so only the start of that message is compared.
TEST(CliOutcomes, NoUsableAnswerIsExitCodeThree) {
    struct Case {
        QStringList sim;
        QStringList command;   // COM1 is the module
        QString error;         // part of what standard error says
    };
    const Case cases[] = {
        {{"--silent"}, {"version", "-p", "COM1"}, "KAVLO-01 ni priključen"},
        {{"--silent"}, {"reset", "-p", "COM1"}, "KAVLO-01 ni priključen"},
        {{"--silent"}, {"read", "-p", "COM1", "-o", "module.kavlo"}, "ni odgovora na GETPAR"},
        {{"--silent"}, {"verify", "mine.kavlo", "-p", "COM1"}, "ni odgovora na GETPAR"},
        {{"--short", "200"}, {"read", "-p", "COM1", "-o", "module.kavlo"}, "odgovor KAVLO-01"},
        {{"--short", "200"}, {"read", "-p", "COM1"}, "odgovor KAVLO-01"},
        {{"--short", "200"}, {"verify", "mine.kavlo", "-p", "COM1"}, "odgovor KAVLO-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.sim + c.command).join(' ').toStdString());
        CliSandbox box;
        box.writeFile("mine.kavlo", Bytes(EncodeParameterBlock(Writable(), BlockMode::File)));
        SimProcess sim(c.sim);
        ASSERT_TRUE(sim.started());
        const CliRun run = box.run(c.command, {sim.path()});
        EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.error)) << run.err.toStdString();
        EXPECT_EQ(run.out, QString()) << "no block, no differences, no version";
        EXPECT_FALSE(box.exists("module.kavlo"));
    }
}

// The line of every port and the exit code say what became of its upload, with and
// without the read-back.
TEST(CliOutcomes, FailedUploadIsNeverReportedAsDone) {
    struct Case {
        QStringList sim;
        QStringList options;
        int exitCode;
    };
    const Case cases[] = {
        // Broken after it began: the module's state is unknown.
        {{"--vanish-after", "100"}, {"--no-verify"}, 6},
        {{"--vanish-after", "100"}, {}, 6},
        {{"--change-byte", "100"}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.sim + c.options).join(' ').toStdString());
        CliSandbox box;
        box.writeFile("all.kavlo", Bytes(EncodeParameterBlock(Writable(), BlockMode::File)));
        SimProcess good;
        SimProcess failing(c.sim);
        ASSERT_TRUE(good.started() && failing.started());
        const CliRun run = box.run(QStringList{"write", "all.kavlo", "-p", "COM1", "-p", "COM2", "--no-backup"} + c.options,
                                   {good.path(), failing.path()});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        lines.sort();
        const QString goodLine = c.options.contains("--no-verify")
                                     ? QStringLiteral("parametri so poslani v KAVLO-01 (brez preverjanja)")
                                     : QStringLiteral("Parametri so bili uspešno vpisani v KAVLO-01!");
        EXPECT_EQ(lines, QStringList({QStringLiteral("COM1 (%1): %2").arg(good.path(), goodLine),
                                      QStringLiteral("COM2 (%1): %2").arg(failing.path(), kFailedLine)}));
    }
}

// The whole upload went out and the module took it, but it was gone before the read-back:
// nothing says what it holds now, so the state is unknown (6), as for a broken upload.
TEST(CliOutcomes, WholeUploadWithAFailedReadBackIsUnknown) {
    CliSandbox box;
    const ParameterBlock block = EncodeParameterBlock(Writable(), BlockMode::Device);
    box.writeFile("all.kavlo", Bytes(EncodeParameterBlock(Writable(), BlockMode::File)));
    SimProcess sim({"--vanish-after", "257"});   // gone right after the closing CR
    ASSERT_TRUE(sim.started());
    const CliRun run = box.run({"write", "all.kavlo", "-p", "COM1", "--no-backup"}, {sim.path()});
    EXPECT_EQ(run.exitCode, 6) << run.err.toStdString();
    EXPECT_EQ(sim.storedBlock(), Bytes(block)) << "every byte of the upload went out";
    EXPECT_EQ(run.out, QStringLiteral("COM1 (%1): %2\n").arg(sim.path(), kFailedLine));
}

// One device named twice would be written by two threads at once: refused before
// anything is sent, however it is named.
TEST(CliOutcomes, SameDeviceTwiceInOneBatchIsRefused) {
    CliSandbox box;
    box.writeFile("all.kavlo", Bytes(EncodeParameterBlock(Writable(), BlockMode::File)));
    SimProcess sim;
    SimProcess other;
    ASSERT_TRUE(sim.started() && other.started());
    const QList<QStringList> namings = {{"COM1", "COM1"}, {"COM1", "COM2", sim.path()}, {sim.path(), "COM1"}};
    for (const QStringList& ports : namings) {
        SCOPED_TRACE(ports.join(' ').toStdString());
        QStringList arguments{"write", "all.kavlo", "--backup-dir", box.path("kopije")};
        for (const QString& port : ports) arguments << "-p" << port;
        const CliRun run = box.run(arguments, {sim.path(), other.path()});
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("vrata so navedena dvakrat"))) << run.err.toStdString();
        EXPECT_EQ(run.out, QString());
    }
    for (const SimProcess* module : {&sim, &other})
        EXPECT_EQ(module->readStateFile(QStringLiteral("commands.log")), QByteArray()) << "nothing was sent";
    EXPECT_FALSE(box.exists("kopije"));
}

// The module went away right after the upload's last byte: the block went out whole,
// and only its read-back failed, which is what the port's line says.
TEST(CliOutcomes, AWholeUploadWhoseReadBackFailedIsToldSo) {
    CliSandbox box;
    box.writeFile("all.kavlo", Bytes(EncodeParameterBlock(Writable(), BlockMode::File)));
    SimProcess sim({"--vanish-after", "257"});
    ASSERT_TRUE(sim.started());
    const CliRun run = box.run({"write", "all.kavlo", "-p", "COM1", "--backup-dir", "kopije"}, {sim.path()});
    EXPECT_EQ(run.exitCode, 6) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("blok je poslan cel, a branje nazaj ni uspelo, stanje KAVLO-01 ni znano")))
        << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("prekinjen pri bajtu"))) << run.err.toStdString();
}

// A dry run reads every module as a write would and tells what would change, but sends
// no STOREPAR and keeps no backup; the exit code says whether a module would change.
TEST(CliOutcomes, DryRunSendsNothingAndTellsWhatWouldChange) {
    CliSandbox box;
    box.writeFile("all.kavlo", Bytes(EncodeParameterBlock(Writable(), BlockMode::File)));
    Configuration other = Writable();
    other.ringCount = 7;
    const QString same = box.writeFile("same.bin", Bytes(EncodeParameterBlock(Writable(), BlockMode::Device)));
    const QString changed = box.writeFile("changed.bin", Bytes(EncodeParameterBlock(other, BlockMode::Device)));
    SimProcess holding({"--block-file", same});
    SimProcess differing({"--block-file", changed});
    ASSERT_TRUE(holding.started() && differing.started());
    const struct {
        QStringList ports;
        int exitCode;
    } cases[] = {
        {{holding.path()}, 0},
        {{holding.path(), differing.path()}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ports.join(' ').toStdString());
        QStringList arguments{"write", "all.kavlo", "--dry-run", "--json", "--backup-dir", box.path("kopije")};
        for (const QString& port : c.ports) arguments << "-p" << port;
        const CliRun run = box.run(arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        const auto document = nlohmann::json::parse(run.out.toStdString());
        EXPECT_EQ(document["dryRun"], true);
        EXPECT_EQ(document["ports"][0]["outcome"], "verified");
        EXPECT_EQ(run.err.contains(differing.path() + QStringLiteral(": ringCount (število zvonenj za odziv): datoteka 3, "
                                                                     "KAVLO-01 7\n")),
                  c.ports.size() > 1)
            << run.err.toStdString();
        if (c.ports.size() > 1) {
            EXPECT_EQ(document["ports"][1]["outcome"], "differs");
            EXPECT_EQ(document["ports"][1]["differences"][0]["field"], "ringCount");
        }
        for (const auto& port : document["ports"]) EXPECT_EQ(port["blockBytesSent"], 0);
    }
    for (const SimProcess* module : {&holding, &differing}) {
        const QByteArray commands = module->readStateFile(QStringLiteral("commands.log"));
        EXPECT_TRUE(commands.contains("GETPAR")) << "the module was read";
        EXPECT_FALSE(commands.contains("STOREPAR")) << "nothing was sent";
    }
    EXPECT_FALSE(box.exists("kopije")) << "no backup of a module that was not written";
}

// The backup read needs the whole, intact block a read needs: a damaged or short reply is
// no backup, so nothing is sent; its bytes are kept beside the backups as they came.
TEST(CliBackups, DamagedReplyToTheBackupReadSendsNothing) {
    struct Case {
        QStringList sim;
        qsizetype replyBytes;   // of the reply kept
    };
    const Case cases[] = {
        {{"--change-byte", "100"}, 266},
        {{"--short", "255"}, 257},   // SOH, 255 bytes, CR: as long as a block after its SOH
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sim.join(' ').toStdString());
        CliSandbox box;
        box.writeFile("all.kavlo", Bytes(EncodeParameterBlock(Writable(), BlockMode::File)));
        SimProcess sim(c.sim);
        ASSERT_TRUE(sim.started());
        const CliRun run = box.run({"write", "all.kavlo", "-p", "COM1", "--backup-dir", "kopije"}, {sim.path()});
        EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
        EXPECT_FALSE(sim.readStateFile(QStringLiteral("commands.log")).contains("STOREPAR"));
        EXPECT_EQ(sim.storedBlock(), QByteArray());
        const QDir kept(box.path("kopije"));
        const QStringList files = kept.entryList(QDir::Files);
        ASSERT_EQ(files.size(), 1) << files.join(' ').toStdString();
        EXPECT_TRUE(files[0].endsWith(QStringLiteral("-COM1-poskodovan-odgovor.bin"))) << files[0].toStdString();
        const QByteArray reply = box.readFile(QStringLiteral("kopije/") + files[0]);
        EXPECT_EQ(reply.size(), c.replyBytes);
        EXPECT_TRUE(reply.startsWith('\x01'));
        for (const QString& says : {QStringLiteral("je shranjen v %1").arg(kept.filePath(files[0])),
                                    QStringLiteral("pomnilnik KAVLO-01 poškodovan, vpišite brez varnostne kopije (--no-backup)"),
                                    QStringLiteral("nič ni vpisano")})
            EXPECT_TRUE(run.err.contains(says)) << run.err.toStdString();
    }
}

// Backups taken within one second (a write repeated at once) each keep their own file.
TEST(CliBackups, SecondBackupOfTheSameSecondKeepsTheFirst) {
    CliSandbox box;
    using namespace std::chrono;
    const system_clock::time_point when = sys_days{2026y / January / 31} + 14h + 25min + 1s;
    ParameterBlock first = EncodeParameterBlock(Writable(), BlockMode::Device);
    ParameterBlock second = first;
    second[42] = 9;
    ParameterBlock third = first;
    third[42] = 10;
    const QString dir = box.path("kopije");
    const std::string dirBytes = QFile::encodeName(dir).toStdString();
    QStringList paths;
    for (const ParameterBlock& block : {first, second, third})
        paths << QFile::decodeName(QByteArray::fromStdString(cli::SaveBackup(dirBytes, "COM2", block, when).native()));
    EXPECT_EQ(paths, QStringList({dir + "/20260131T142501Z-COM2.kavlo", dir + "/20260131T142501Z-COM2-2.kavlo",
                                  dir + "/20260131T142501Z-COM2-3.kavlo"}));
    const ParameterBlock blocks[] = {first, second, third};
    for (int i = 0; i < 3; ++i) {
        QFile file(paths[i]);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), Bytes(ChangeBlockMode(blocks[i], BlockMode::Device, BlockMode::File))) << i;
    }
}

}  // namespace
}  // namespace kavlo::test
