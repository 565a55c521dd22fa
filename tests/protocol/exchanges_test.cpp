// SPDX-License-Identifier: MIT
// The exchanges on a scripted line: what goes out, in which writes, what comes back as
// values, and when an exchange ends early.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "protocol/exchanges.h"
#include "protocol/module_protocol.h"

namespace kavlo::protocol {
namespace {

using Clock = std::chrono::steady_clock;

// Records every call; answers reads from a queue, and takes writes until `failWrite`.
class ScriptedLine : public ModuleLine {
public:
    void begin() override { calls.push_back("begin"); }
    void purge() override { calls.push_back("purge"); }
    int write(std::string_view bytes) override {
        calls.push_back("write");
        if (failWrite >= 0 && static_cast<int>(writes.size()) >= failWrite) return 0;
        writes.emplace_back(bytes);
        writeTimes.push_back(Clock::now());
        return static_cast<int>(bytes.size());
    }
    std::string readReply() override {
        calls.push_back("read");
        return Next();
    }
    std::string readBlockReply(int fullLength, std::chrono::milliseconds quiet) override {
        calls.push_back("read block " + std::to_string(fullLength) + " " + std::to_string(quiet.count()));
        return Next();
    }
    // Recorded, not slept: the pacing is the deadline the exchange asks for, seen from
    // the write before it.
    void waitUntil(Clock::time_point deadline) override {
        calls.push_back("wait");
        waits.push_back(deadline - writeTimes.back());
    }

    std::deque<std::string> replies;
    int failWrite = -1;   // index of the first write that fails
    std::vector<std::string> calls;
    std::vector<std::string> writes;
    std::vector<Clock::time_point> writeTimes;
    std::vector<Clock::duration> waits;   // each wait's deadline, from the write before it

private:
    std::string Next() {
        if (replies.empty()) return {};
        std::string reply = replies.front();
        replies.pop_front();
        return reply;
    }
};

class RecordingUpload : public UploadObserver {
public:
    void written(int count, bool ofBlock) override { counts.push_back({count, ofBlock}); }
    bool stopRequested() override { return stopAfter >= 0 && ++asked > stopAfter; }
    std::vector<std::pair<int, bool>> counts;
    int stopAfter = -1;   // stop when asked this many times and once more
    int asked = 0;
};

TEST(ExchangesTest, CommandFramedAndItsReplyReturned) {
    struct Case {
        std::string_view word;
        std::string received;
        std::string reply;
        std::string read;
    };
    const std::string block(256, 'b');
    const Case cases[] = {
        {kVersionQuery, "KAVLO-01 FIRMWARE V1.2\r", "KAVLO-01 FIRMWARE V1.2\r", "read"},
        // GETPAR is read as a block, and only the reply itself is kept.
        {kGetParameters, "AT\r\x01" + block + "\rAT\r", "\x01" + block + "\r", "read block 266 100"},
        {kResetCommand, "", "", "read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word));
        ScriptedLine line;
        line.replies.push_back(c.received);
        const CommandResult result = SendCommand(line, c.word);
        EXPECT_EQ(line.calls, (std::vector<std::string>{"begin", "purge", "write", c.read}));
        EXPECT_EQ(line.writes, std::vector<std::string>{CommandFrame(c.word)});
        EXPECT_EQ(result.written, static_cast<int>(c.word.size()) + 2);
        EXPECT_EQ(result.reply, c.reply);
        EXPECT_EQ(result.fault, ExchangeFault::None);
    }
}

TEST(ExchangesTest, FailedWriteStillReadsAndSaysSo) {
    ScriptedLine line;
    line.failWrite = 0;
    line.replies.push_back("AT\r");
    const CommandResult result = SendCommand(line, kVersionQuery);
    EXPECT_EQ(result.fault, ExchangeFault::WriteFailed);
    EXPECT_EQ(result.written, 0);
    EXPECT_EQ(result.reply, "AT\r") << "what came is kept";
}

TEST(ExchangesTest, OnlyAnEmptyFirstReplyEarnsASecondAttempt) {
    struct Case {
        const char* what;
        std::vector<std::string> replies;
        bool goOn;   // what the caller says after each attempt
        int attempts;
        std::string last;
    };
    const Case cases[] = {
        {"answered at once", {"R\r", "X\r"}, true, 1, "R\r"},
        {"answered the second time", {"", "R\r"}, true, 2, "R\r"},
        {"silent twice", {"", ""}, true, 2, ""},
        {"the caller stops after the first", {"", "R\r"}, false, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedLine line;
        line.replies.assign(c.replies.begin(), c.replies.end());
        std::vector<std::string> seen;
        const CommandResult result = SendCommandTwice(line, kResetCommand, [&](const CommandResult& each) {
            seen.push_back(each.reply);
            return c.goOn;
        });
        EXPECT_EQ(static_cast<int>(line.writes.size()), c.attempts);
        EXPECT_EQ(static_cast<int>(seen.size()), c.attempts) << "every attempt is seen";
        EXPECT_EQ(result.reply, c.last);
    }
}

TEST(ExchangesTest, UploadSendsTheWordWholeThenEachByteApart) {
    ScriptedLine line;
    RecordingUpload upload;
    const std::string block = "a\rb";
    const UploadResult result = UploadParameters(line, block, upload);
    EXPECT_EQ(result.fault, ExchangeFault::None);
    EXPECT_EQ(result.written, 9 + 4);
    EXPECT_EQ(line.writes, (std::vector<std::string>{"\x01STOREPAR", "a", "\r", "b", "\r"}));
    EXPECT_EQ(upload.counts, (std::vector<std::pair<int, bool>>{
                                 {0, false}, {9, false}, {10, true}, {11, true}, {12, true}, {13, true}}));
    // The gaps are the line's own waits (the program's precise one), one after every byte
    // of the block: no byte follows another without one.
    EXPECT_EQ(line.calls, (std::vector<std::string>{"begin", "purge", "write", "write", "wait", "write", "wait",
                                                    "write", "wait", "write", "wait"}));
    // The module needs 15 ms between two bytes, counted from the end of the write.
    ASSERT_EQ(line.waits.size(), 4u);
    for (const Clock::duration wait : line.waits) EXPECT_GE(wait, std::chrono::milliseconds(15));
}

TEST(ExchangesTest, UploadEndsEarly) {
    struct Case {
        const char* what;
        int failWrite;
        int stopAfter;
        bool withBlock;
        ExchangeFault fault;
        int written;
        std::vector<std::string> writes;
    };
    const Case cases[] = {
        {"the word cannot be written", 0, -1, true, ExchangeFault::WriteFailed, 0, {}},
        {"a byte cannot be written", 3, -1, true, ExchangeFault::WriteFailed, 11, {"\x01STOREPAR", "x", "y"}},
        {"stopped after the second byte", -1, 1, true, ExchangeFault::Stopped, 11, {"\x01STOREPAR", "x", "y"}},
        {"no block: the word alone", -1, -1, false, ExchangeFault::None, 9, {"\x01STOREPAR"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedLine line;
        line.failWrite = c.failWrite;
        RecordingUpload upload;
        upload.stopAfter = c.stopAfter;
        const UploadResult result =
            UploadParameters(line, c.withBlock ? std::optional<std::string_view>("xyz") : std::nullopt, upload);
        EXPECT_EQ(result.fault, c.fault);
        EXPECT_EQ(result.written, c.written);
        EXPECT_EQ(line.writes, c.writes);
    }
}

}  // namespace
}  // namespace kavlo::protocol
