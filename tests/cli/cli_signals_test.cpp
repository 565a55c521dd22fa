// SPDX-License-Identifier: MIT
// kavlo01-cli stopped by a signal in the middle of a batch write, and writing into a pipe
// whose reader went away.
#include <gtest/gtest.h>

#include <QThread>

#include <csignal>

#include "config/block_mode.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/sim_process.h"

namespace kavlo::test {
namespace {

bool Received(const SimProcess& sim, const char* command) {
    return sim.readStateFile(QStringLiteral("commands.log")).contains(command);
}

struct Stop {
    int signal;
    int count;            // sent 100 ms apart
    int exitCode;
    bool uploadWhole;     // the upload under way ends whole
    const char* uploading;   // what is said about the module that was being written
    const char* named;       // the summary's name of what stopped the run
};

TEST(CliSignals, AStoppedBatchReleasesEveryPortAndSaysWhereEachStands) {
    const std::vector<Stop> cases = {
        {SIGINT, 1, 130, true, "vpisano, ni preverjeno; varnostna kopija: ", "SIGINT"},
        {SIGHUP, 1, 129, true, "vpisano, ni preverjeno; varnostna kopija: ", "SIGHUP"},
        {SIGTERM, 2, 143, false, "vpis prekinjen pri bajtu ", "SIGTERM"},
    };
    for (const Stop& c : cases) {
        SCOPED_TRACE(c.signal);
        CliSandbox box;
        SimProcess uploading;
        // Its backup read still waits for the answer when the signal comes.
        SimProcess waiting({"--reply-delay-ms", "4000"});
        ASSERT_TRUE(uploading.started() && waiting.started());
        const ParameterBlock block = EncodeParameterBlock(Writable(), BlockMode::Device);
        box.writeFile("all.kavlo", Bytes(EncodeParameterBlock(Writable(), BlockMode::File)));

        QProcess write;
        box.start(write, {"write", "all.kavlo", "-p", uploading.path(), "-p", waiting.path()});
        ASSERT_TRUE(WaitUntil([&] { return Received(uploading, "STOREPAR"); }));
        QThread::msleep(300);
        for (int i = 0; i < c.count; ++i) {
            ::kill(static_cast<pid_t>(write.processId()), c.signal);
            QThread::msleep(100);
        }
        const CliRun run = CliSandbox::finish(write, 20'000);

        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("prekinjeno (%1)").arg(QLatin1String(c.named))))
            << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(uploading.path() + QStringLiteral(": ") + QString::fromUtf8(c.uploading)))
            << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral(" -p ") + uploading.path())) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(waiting.path() + QStringLiteral(": nič ni vpisano\n"))) << run.err.toStdString();
        EXPECT_EQ(uploading.storedBlock() == Bytes(block), c.uploadWhole);
        // No read-back after the upload, nothing at all to the module that had not begun.
        EXPECT_EQ(uploading.readStateFile(QStringLiteral("commands.log")).count("GETPAR"), 1);
        EXPECT_FALSE(Received(waiting, "STOREPAR"));
        // Both ports were let go, locks and all: the next run opens them.
        const CliRun next = box.run({"ports"}, {uploading.path(), waiting.path()});
        EXPECT_EQ(next.out.count(QStringLiteral("(psevdoterminal): na voljo\n")), 2) << next.out.toStdString();
    }
}

// The first signal is told at once, while the upload it lets finish still runs: the
// counting live line alone would invite the second signal that breaks the block.
TEST(CliSignals, TheFirstSignalIsAcknowledgedAtOnce) {
    CliSandbox box;
    SimProcess sim;
    ASSERT_TRUE(sim.started());
    box.writeFile("all.kavlo", Bytes(EncodeParameterBlock(Writable(), BlockMode::File)));
    QProcess write;
    box.start(write, {"write", "all.kavlo", "-p", sim.path()});
    ASSERT_TRUE(WaitUntil([&] { return Received(sim, "STOREPAR"); }));
    ::kill(static_cast<pid_t>(write.processId()), SIGINT);
    QByteArray said;
    const QByteArray acknowledged =
        "kavlo01-cli: prekinjam (SIGINT): dokončujem vpis, ki že teče, nič novega ne začnem; ponovni Ctrl+C ga "
        "prekine sredi bloka\n";
    EXPECT_TRUE(WaitUntil([&] {
        write.waitForReadyRead(10);
        said += write.readAllStandardError();
        return said.contains(acknowledged);
    })) << said.toStdString();
    EXPECT_EQ(sim.storedBlock(), QByteArray()) << "told only once the upload had ended";
    const CliRun run = CliSandbox::finish(write);
    EXPECT_EQ(run.exitCode, 130);
    EXPECT_EQ(sim.storedBlock(), Bytes(EncodeParameterBlock(Writable(), BlockMode::Device)));
    EXPECT_EQ((said + run.err.toUtf8()).count(acknowledged), 1);
}

TEST(CliSignals, AReaderThatGoesAwayStopsNoModule) {
    CliSandbox box;
    SimProcess first;
    SimProcess second;
    ASSERT_TRUE(first.started() && second.started());
    const ParameterBlock block = EncodeParameterBlock(Writable(), BlockMode::Device);
    box.writeFile("all.kavlo", Bytes(EncodeParameterBlock(Writable(), BlockMode::File)));

    // As `kavlo01-cli write ... | head -n 1` once head has its line: the reader of both
    // streams is gone before the first line is written. The shell tells how it ended.
    QProcess write;
    box.start(write,
              {"-c", "\"$0\" \"$@\" 2>&1 | true; exit ${PIPESTATUS[0]}", KAVLO01_CLI_PATH, "write", "all.kavlo",
               "-p", first.path(), "-p", second.path()},
              {}, QStringLiteral("/bin/bash"));
    const CliRun run = CliSandbox::finish(write);

    EXPECT_NE(run.exitCode, 128 + SIGPIPE) << "ended by SIGPIPE";
    EXPECT_EQ(first.storedBlock(), Bytes(block));
    EXPECT_EQ(second.storedBlock(), Bytes(block));
}

}  // namespace
}  // namespace kavlo::test
