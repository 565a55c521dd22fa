// SPDX-License-Identifier: MIT
// A write is one transaction with one module: the port is opened once and held, locks and
// all, from the backup read to the read-back. A link pointed at another module meanwhile
// redirects nothing, a second program asking for the port in the middle is refused, and
// a reply that comes at once is not lost.
#include <gtest/gtest.h>

#include <QFile>

#include <unistd.h>

#include "config/block_mode.h"
#include "os/posix/uucp_lock.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/sim_process.h"

namespace kavlo::test {
namespace {

bool Received(const SimProcess& sim, const char* command) {
    return sim.readStateFile(QStringLiteral("commands.log")).contains(command);
}

struct Repoint {
    const char* when;
    QStringList firstModule;   // its kavlo01-sim arguments besides --link
    const char* after;         // the command the module has received when the link moves
};

TEST(CliTransaction, ALinkPointedElsewhereRedirectsNothing) {
    const std::vector<Repoint> cases = {
        // A slow answer keeps the backup's GETPAR waiting while the link moves.
        {"while the backup read waits", {"--reply-delay-ms", "1500"}, "GETPAR"},
        // The block's 257 bytes take about 4 s after the command word.
        {"as the upload begins", {}, "STOREPAR"},
    };
    for (const Repoint& c : cases) {
        SCOPED_TRACE(c.when);
        CliSandbox box;
        const QString link = box.path(LinkName(QStringLiteral("modul")));
        SimProcess first(QStringList{"--link", link} + c.firstModule);
        SimProcess second;
        ASSERT_TRUE(first.started() && second.started());
        const ParameterBlock block = EncodeParameterBlock(Writable(), BlockMode::Device);
        box.writeFile("all.kavlo", Bytes(EncodeParameterBlock(Writable(), BlockMode::File)));

        QProcess write;
        box.start(write, {"write", "all.kavlo", "-p", link});
        ASSERT_TRUE(WaitUntil([&] { return Received(first, c.after); }));
        ASSERT_TRUE(QFile::remove(link) && QFile::link(second.path(), link));
        const CliRun run = CliSandbox::finish(write);

        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(first.storedBlock(), Bytes(block));
        second.stop();   // it reports at once whatever it still held
        EXPECT_EQ(second.readStateFile(QStringLiteral("commands.log")), QByteArray());
        EXPECT_EQ(second.readStateFile(QStringLiteral("violations.log")), QByteArray());
    }
}

TEST(CliTransaction, ASecondProgramIsRefusedDuringTheUpload) {
    CliSandbox box;
    // A slow answer to the read-back keeps the port the write's for 1.5 s after its GETPAR:
    // a try started before then has long met the write's hold when it opens.
    SimProcess sim({"--reply-delay-ms", "1500"});
    ASSERT_TRUE(sim.started());
    const ParameterBlock block = EncodeParameterBlock(Writable(), BlockMode::Device);
    box.writeFile("all.kavlo", Bytes(EncodeParameterBlock(Writable(), BlockMode::File)));

    QProcess write;
    box.start(write, {"write", "all.kavlo", "-p", sim.path()});
    ASSERT_TRUE(WaitUntil([&] { return Received(sim, "STOREPAR"); }));
    // The lock file, where the lock folder can be written, names the writer.
    const QString owner = ::access(kLockDirectory, W_OK) != 0
                              ? QString()
                              : QStringLiteral(" (zaklepna datoteka %1, proces %2)")
                                    .arg(QString::fromStdString(UucpLock::FileFor(sim.path().toStdString(), kLockDirectory)))
                                    .arg(write.processId());
    // Tries one after another, each landing between other bytes of the upload. One that
    // ended before the write's read-back began (its GETPAR, the second) was wholly within
    // the transaction and must have been refused; the rest are not judged.
    const auto readBackBegun = [&] {
        return sim.readStateFile(QStringLiteral("commands.log")).count("GETPAR") >= 2;
    };
    int judged = 0;
    while (judged < 5 && !readBackBegun()) {
        const CliRun read = box.run({"read", "-p", sim.path()});
        if (readBackBegun()) break;
        ++judged;
        EXPECT_EQ(read.exitCode, 4) << read.out.toStdString() << read.err.toStdString();
        EXPECT_EQ(read.err,
                  QStringLiteral("%1: vrat ni mogoče odpreti: vrata uporablja drug program%2\n").arg(sim.path(), owner));
    }
    EXPECT_GE(judged, 2) << "the upload takes 4 s; a refused start takes a fraction of that";
    const CliRun run = CliSandbox::finish(write);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(sim.storedBlock(), Bytes(block));
    // Nothing but the write's own two reads asked for the block.
    EXPECT_EQ(sim.readStateFile(QStringLiteral("commands.log")).count("GETPAR"), 2);
}

TEST(CliTransaction, AReplyThatComesAtOnceIsHeard) {
    // The port stays open from the command to its reply: nothing that arrives in between
    // is discarded by opening it again. Several runs, as each catches the reply at
    // another moment.
    CliSandbox box;
    SimProcess sim({"--reply-delay-ms", "0"});
    ASSERT_TRUE(sim.started());
    for (const char* command : {"version", "read"}) {
        SCOPED_TRACE(command);
        for (int run = 0; run < 8; ++run) {
            const CliRun result = box.run({command, "-p", sim.path()});
            EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        }
    }
}

}  // namespace
}  // namespace kavlo::test
