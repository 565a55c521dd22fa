// SPDX-License-Identifier: MIT
// The exchanges with the module: link settings, commands with their replies and status
// texts, the GETPAR block read, and the paced STOREPAR upload.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

#include "config/parameter_block.h"
#include "serial/link_operations.h"
#include "serial/qt_getpar_reply.h"
#include "serial/qt_protocol_words.h"
#include "serial/tqccom32.h"
#include "tests/serial/write_times.h"
#include "tests/support/pty_pair.h"
#include "tests/support/sim_process.h"

namespace kavlo {
namespace {

struct RecordingDisplay : LinkDisplay {
    void setStatusText(const QString& text) override {
        statuses << text;
        if (onStatus) onStatus(text);
    }
    void setProgress(int percent) override { progress.push_back(percent); }
    QStringList statuses;
    std::vector<int> progress;
    std::function<void(const QString&)> onStatus;   // called after each status is kept
};

// The simulated module started with `arguments` on COM1, and the component and the
// display that talk to it.
struct ModuleLink {
    explicit ModuleLink(const QStringList& arguments) : sim(arguments) { test::SetComPorts({sim.path()}); }
    test::SimProcess sim;
    TQCCom32 com;
    RecordingDisplay display;
};

QString Written(int count) { return kWrittenCountText + QString::number(count); }

// A block that holds the byte 13 at its ends and in between.
QByteArray BlockWithCarriageReturns() {
    QByteArray block(256, '\0');
    for (int i = 0; i < 256; ++i) block[i] = static_cast<char>((i * 37 + 5) & 0xFF);
    for (int i : {0, 1, 100, 200, 254, 255}) block[i] = '\r';
    return block;
}

// `bytes` in a file in `dir`, for the simulated module's --block-file.
QString BlockFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
}

// The module's upload.log: "index value gap-in-us" a line (the gap is a figure for
// bench/upload_bench).
struct UploadLine {
    int index;
    int value;
};

std::vector<UploadLine> ParseUploadLog(const QByteArray& log) {
    std::vector<UploadLine> lines;
    for (const QByteArray& line : log.split('\n')) {
        const auto parts = line.split(' ');
        if (parts.size() != 3) continue;
        lines.push_back({parts[0].toInt(), parts[1].toInt()});
    }
    return lines;
}

TEST(LinkOperationsTest, ApplyLinkSettingsPutsTheExchangeSettings) {
    TQCCom32 com;
    com.SetHandshaking(hsHardware);
    com.SetResponseTime(4000);
    com.SetEndOfResponse("OK#13");
    ApplyLinkSettings(com);
    EXPECT_TRUE(com.AllowEvents());
    EXPECT_EQ(com.Baud(), 19200);
    EXPECT_EQ(com.Handshaking(), hsNone);
    EXPECT_EQ(com.ResponseTime(), 4500u);
    EXPECT_EQ(com.EndOfResponse(), "\r");
    EXPECT_EQ(com.EndText(), "\r");
    EXPECT_FALSE(com.ShowErrors());
    EXPECT_FALSE(com.Opened());
}

TEST(SendCommandTest, RepliesAndWriteCounts) {
    struct Case {
        QByteArray command;
        QStringList simArguments;
        QByteArray reply;
        int written;
        bool timedOut = false;
    };
    const Case cases[] = {
        {"VER?", {}, "KAVLO-01 FIRMWARE V2.3\r", 6},
        {"VER?", {"--version", "7.1b"}, "KAVLO-01 FIRMWARE V7.1b\r", 6},
        {"RESET", {}, "AT\r", 7},
        {"LDPEE", {}, "READY\r", 7},
        // A silent module: the wait ends with the response time, the count stays.
        {"VER?", {"--silent"}, "", 6, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.command + ' ' + c.simArguments.join(' ').toUtf8()).toStdString());
        ModuleLink link(QStringList{"--presence-ms", "0"} + c.simArguments);
        ASSERT_TRUE(link.sim.started());
        auto& [sim, com, display] = link;
        QByteArray reply = "stale";
        SendCommand(com, c.command, reply, display);
        EXPECT_EQ(reply, c.reply);
        EXPECT_EQ(com.TimedOut(), c.timedOut);
        EXPECT_EQ(display.statuses, QStringList{Written(c.written)});
        EXPECT_TRUE(display.progress.empty());
        EXPECT_TRUE(sim.readStateFile("commands.log").contains(" " + c.command + "\n"));
        EXPECT_EQ(sim.readStateFile("violations.log"), "");
        EXPECT_FALSE(com.Opened());
    }
}

// A module that answers at once: its reply may be there before the read opens the port,
// and opening it must not throw the reply away.
TEST(SendCommandTest, ImmediateRepliesAreKept) {
    ModuleLink link({"--presence-ms", "0", "--reply-delay-ms", "0"});
    ASSERT_TRUE(link.sim.started());
    auto& [sim, com, display] = link;
    for (int round = 0; round < 15; ++round) {
        SCOPED_TRACE(round);
        QByteArray reply;
        SendCommand(com, "VER?", reply, display);
        EXPECT_EQ(reply, "KAVLO-01 FIRMWARE V2.3\r");
        SendCommand(com, "GETPAR", reply, display);
        EXPECT_EQ(reply.size(), kParameterFrameLength);
    }
}

TEST(SendCommandTest, NoDeviceShowsTheWriteError) {
    test::SetComPorts({});
    TQCCom32 com;
    RecordingDisplay display;
    QByteArray reply = "stale";
    SendCommand(com, "VER?", reply, display);
    EXPECT_EQ(reply, "");
    EXPECT_EQ(display.statuses, QStringList{kWriteErrorText});
}

// The block may hold the byte 13; its reply is read whole in both reply forms.
TEST(SendCommandTest, GetparReadsTheWholeBlock) {
    QTemporaryDir dir;
    const QByteArray block = BlockWithCarriageReturns();
    const QString blockFile = BlockFile(dir, "block.bin", block);
    const QByteArray allCr(256, '\r');
    const QString crFile = BlockFile(dir, "cr.bin", allCr);
    ASSERT_FALSE(blockFile.isEmpty() || crFile.isEmpty());
    const QByteArray thirteenMinutes = [] {
        Configuration configuration = NewConfiguration();
        configuration.callMinutes = 13;
        const ParameterBlock encoded = EncodeParameterBlock(configuration, BlockMode::Device);
        return QByteArray(reinterpret_cast<const char*>(encoded.data()), static_cast<qsizetype>(encoded.size()));
    }();

    struct Case {
        const char* what;
        QStringList simArguments;
        int replySize;
        QByteArray block;
        int count = -1;   // the reply's count of block bytes and CR, where the row says
    };
    const Case cases[] = {
        {"266, CRs in the block", {"--block-file", blockFile}, 266, block},
        {"258, CRs in the block", {"--block-file", blockFile, "--reply-form", "258"}, 258, block},
        {"266, nothing but CRs", {"--block-file", crFile}, 266, allCr},
        {"258, nothing but CRs", {"--block-file", crFile, "--reply-form", "258"}, 258, allCr},
        {"266, a 13-minute call", {"--cr-in-block"}, 266, thirteenMinutes},
        {"258, a 13-minute call", {"--cr-in-block", "--reply-form", "258"}, 258, thirteenMinutes},
        // SOH, 100 block bytes and the CR: the caller sees it is short.
        {"short reply", {"--block-file", blockFile, "--short", "100"}, 102, block.left(100) + '\r'},
        // Sent in pieces: a CR inside the block must not end the read. The module never
        // ends a piece with such a CR, so a stall of the machine after one cannot look
        // like the quiet after a short reply's CR.
        {"slow line", {"--block-file", blockFile, "--char-delay-us", "700"}, 266, block},
        // The module's own lines right before and after its answer, in the same chunk.
        {"266 among presence lines", {"--block-file", blockFile, "--presence-around-replies"}, 266, block, 257},
        {"258 among presence lines", {"--block-file", blockFile, "--presence-around-replies", "--reply-form", "258"},
         258, block, 258},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ModuleLink link(QStringList{"--presence-ms", "0"} + c.simArguments);
        ASSERT_TRUE(link.sim.started());
        auto& [sim, com, display] = link;
        QByteArray reply;
        SendCommand(com, "GETPAR", reply, display);
        EXPECT_EQ(reply.size(), c.replySize);
        EXPECT_FALSE(com.TimedOut()) << "complete by length or by the quiet line after its CR";
        EXPECT_EQ(display.statuses, QStringList{Written(8)});
        const GetparReply interpreted = InterpretGetparReply(reply);
        EXPECT_TRUE(interpreted.usable);
        EXPECT_EQ(interpreted.block, c.block);
        if (c.count >= 0) {
            EXPECT_EQ(interpreted.count, c.count);
        }
    }
}

// Where the reply lies among presence lines that came in the same chunk.
TEST(GetparReplyInTest, FromTheSohToTheReplysEnd) {
    const QByteArray block = BlockWithCarriageReturns();
    const QByteArray full = "\x01GETPAR: " + block + "\r";
    const QByteArray bare = "\x01" + block + "\r";
    const QByteArray line = "AT+CMGF=1\r";
    struct Case {
        const char* what;
        QByteArray received;
        QByteArray reply;
    };
    const Case cases[] = {
        {"full form alone", full, full},
        {"full form among presence lines", line + full + line + "AT\r", full},
        {"bare form among presence lines", line + bare + line, bare},
        {"bare form, a short line after", bare + "AT\r", bare},
        {"short reply, a line begun after it", line + "\x01" "abc\r" + "AT", "\x01" "abc\r"},
        {"no CR: all from the SOH", "AT\r\x01" "abc", "\x01" "abc"},
        {"no SOH: no reply, kept as it came", line + "AT\r", line + "AT\r"},
        {"nothing", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GetparReplyIn(c.received), c.reply);
    }
}

TEST(SendCommandTest, ModuleVanishingMidReplyGivesAShortReply) {
    ModuleLink link({"--presence-ms", "0", "--vanish-in-getpar"});
    ASSERT_TRUE(link.sim.started());
    auto& [sim, com, display] = link;
    QByteArray reply;
    SendCommand(com, "GETPAR", reply, display);
    EXPECT_GT(reply.size(), 0);
    EXPECT_LT(reply.size(), 266);
    EXPECT_FALSE(com.TimedOut()) << "ended by the hang-up, not the response time";
    EXPECT_LT(InterpretGetparReply(reply).block.size(), 256);
}

// What goes on the wire, byte for byte, and what the status bar and progress bar show.
TEST(SendParametersTest, FrameCountsAndProgress) {
    test::PtyPair device;
    ASSERT_TRUE(device.ok());
    test::SetComPorts({QString::fromStdString(device.path())});
    TQCCom32 com;
    RecordingDisplay display;
    const QByteArray block = BlockWithCarriageReturns();
    EXPECT_TRUE(SendParameters(com, "STOREPAR" + block, display));

    const std::string wire = device.received();
    EXPECT_EQ(QByteArray::fromStdString(wire), "\x01STOREPAR" + block + "\r");
    // Nothing, no CR in particular, between the command word and the block.
    ASSERT_EQ(wire.size(), 266u);

    QStringList counts{Written(0), Written(9)};
    for (int c = 10; c <= 266; ++c) counts << Written(c);
    EXPECT_EQ(display.statuses, counts);
    // One step per byte of the block and its CR: the share of the 266-byte frame written,
    // to the nearest whole percent.
    ASSERT_EQ(display.progress.size(), 257u);
    for (int c = 10; c <= 266; ++c) EXPECT_NEAR(display.progress[c - 10], c * 100.0 / 266, 0.5) << c << " bytes";
    struct Step {
        int count;
        int percent;
    };
    for (const Step step : {Step{10, 4}, Step{11, 4}, Step{12, 5}, Step{133, 50}, Step{134, 50}, Step{200, 75},
                            Step{264, 99}, Step{265, 100}, Step{266, 100}})
        EXPECT_EQ(display.progress[step.count - 10], step.percent) << step.count << " bytes";
    EXPECT_FALSE(com.Opened());
}

// The first eight bytes of the text give way to the command word; a text too short for
// a block ends after it.
TEST(SendParametersTest, CommandWordReplacesTheTextsStart) {
    test::PtyPair device;
    ASSERT_TRUE(device.ok());
    test::SetComPorts({QString::fromStdString(device.path())});
    TQCCom32 com;
    RecordingDisplay display;
    EXPECT_TRUE(SendParameters(com, "XXXXXXXXab", display));
    EXPECT_EQ(device.received(), "\x01STOREPARab\r");
    EXPECT_EQ(display.statuses, (QStringList{Written(0), Written(9), Written(10), Written(11), Written(12)}));

    display = {};
    EXPECT_TRUE(SendParameters(com, "STORE", display));
    EXPECT_EQ(device.received(), "\x01STOREPAR");
    EXPECT_EQ(display.statuses, (QStringList{Written(0), Written(9)}));
    EXPECT_TRUE(display.progress.empty());
}

TEST(SendParametersTest, NoDeviceStopsAtOnce) {
    test::SetComPorts({});
    TQCCom32 com;
    RecordingDisplay display;
    EXPECT_FALSE(SendParameters(com, "STOREPAR" + BlockWithCarriageReturns(), display));
    EXPECT_EQ(display.statuses, (QStringList{Written(0), Written(0), kWriteErrorText}));
    EXPECT_TRUE(display.progress.empty());
}

TEST(SendParametersTest, ModuleGoneMidUploadStopsWithTheWriteError) {
    ModuleLink link({"--presence-ms", "0", "--vanish-after", "20"});
    ASSERT_TRUE(link.sim.started());
    auto& [sim, com, display] = link;
    EXPECT_FALSE(SendParameters(com, "STOREPAR" + BlockWithCarriageReturns(), display));
    ASSERT_GE(display.statuses.size(), 3);
    EXPECT_EQ(display.statuses.back(), kWriteErrorText);
    const QString lastCount = display.statuses[display.statuses.size() - 2];
    ASSERT_TRUE(lastCount.startsWith(kWrittenCountText));
    const int count = lastCount.mid(kWrittenCountText.size()).toInt();
    EXPECT_GE(count, 29) << "the module took 20 block bytes";
    EXPECT_LT(count, 266);
    EXPECT_NEAR(display.progress.back(), count * 100.0 / 266, 0.5);
}

// The module vanishes in the middle of an upload and the next pseudo-terminal made on the
// machine (another test's module, say) is handed out at once: the lowest free number is
// given first, so while the vanished one's number is free, it is the vanished one's path.
// The rest of the upload must not reach that device.
TEST(SendParametersTest, ModuleGoneMidUploadReachesNoOtherDevice) {
    ModuleLink link({"--presence-ms", "0", "--vanish-after", "20"});
    ASSERT_TRUE(link.sim.started());
    auto& [sim, com, display] = link;
    const std::string vanishedPath = sim.path().toStdString();
    const auto numberOf = [](const std::string& path) { return std::stoi(path.substr(path.rfind('/') + 1)); };
    // Pseudo-terminals made until one has the vanished one's number or a higher one.
    std::vector<std::unique_ptr<test::PtyPair>> others;
    display.onStatus = [&](const QString& status) {
        if (status != Written(9 + 20) || !others.empty()) return;
        ASSERT_TRUE(sim.waitForExit()) << "the module vanishes after 20 block bytes";
        do {
            others.push_back(std::make_unique<test::PtyPair>());
            ASSERT_TRUE(others.back()->ok());
        } while (numberOf(others.back()->path()) < numberOf(vanishedPath));
    };
    EXPECT_FALSE(SendParameters(com, "STOREPAR" + BlockWithCarriageReturns(), display));
    ASSERT_FALSE(others.empty()) << "the upload got past the module's 20 block bytes";
    EXPECT_EQ(display.statuses.back(), kWriteErrorText);
    for (const auto& other : others)
        EXPECT_EQ(other->received(), "") << other->path() << " (the vanished module's was " << vanishedPath << ")";
}

// Upload to the simulated module, its timestamps, and the block read back with GETPAR.
TEST(SendParametersTest, PacedUploadStoredAndReadBack) {
    for (const char* form : {"266", "258"}) {
        SCOPED_TRACE(form);
        ModuleLink link({"--presence-ms", "0", "--reply-form", form});
        ASSERT_TRUE(link.sim.started());
        auto& [sim, com, display] = link;
        const QByteArray block = BlockWithCarriageReturns();
        std::vector<test::WriteCall> writes;
        {
            test::WriteRecorder recorder;
            ASSERT_TRUE(SendParameters(com, "STOREPAR" + block, display));
            writes = recorder.terminalCalls();
        }
        EXPECT_EQ(display.statuses.back(), Written(266));
        // The pacing, where it is made: each byte after the command word is written no
        // sooner than 15 ms after the write of the one before it returned. However late
        // the machine runs the sender, that cannot come out shorter.
        ASSERT_EQ(writes.size(), 258u) << "SOH and the word in one write, then byte by byte";
        for (size_t i = 2; i < writes.size(); ++i)
            EXPECT_GE(writes[i].began - writes[i - 1].returned, std::chrono::milliseconds(15)) << "byte " << i - 1;

        QByteArray reply;
        SendCommand(com, "GETPAR", reply, display);
        // Everything the module found wrong goes with every failure below. Its own timing
        // of the bytes is stamped when the pseudo-terminal hands a byte over, which a busy
        // machine delays: under load it reports gaps of 7 to 13 ms for bytes the sender
        // wrote 15 ms apart, so a "(15 ms required)" line alone fails nothing here; the
        // pacing is judged at the sender above. Any other line fails the test, and bytes
        // that were not ours show in the frame, the stored block and the upload's log.
        const QByteArray violations = sim.readStateFile("violations.log");
        SCOPED_TRACE("the module's violations.log:\n" + violations.toStdString());
        for (const QByteArray& line : violations.split('\n'))
            EXPECT_TRUE(line.isEmpty() || line.contains("(15 ms required)")) << line.toStdString();
        const GetparReply interpreted = InterpretGetparReply(reply);
        EXPECT_TRUE(interpreted.usable);
        EXPECT_EQ(interpreted.block, block) << "read back whole despite its CRs";
        EXPECT_EQ(sim.storedBlock(), block);

        const auto upload = ParseUploadLog(sim.readStateFile("upload.log"));
        ASSERT_EQ(upload.size(), 257u);
        for (size_t i = 0; i < upload.size(); ++i) {
            EXPECT_EQ(upload[i].index, static_cast<int>(i));
            EXPECT_EQ(upload[i].value, i < 256 ? static_cast<unsigned char>(block[i]) : 13);
        }
    }
}

}  // namespace
}  // namespace kavlo
