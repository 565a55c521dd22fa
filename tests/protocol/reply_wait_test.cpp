// SPDX-License-Identifier: MIT
// The wait of a read for the module's reply, without a device: the block reply's rule and
// how the wait ends, on a port whose bytes the test hands out.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <string>

#include "os/serial_port.h"
#include "protocol/reply_wait.h"

namespace kavlo::protocol {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct BlockCase {
    const char* name;
    std::string reply;
    std::chrono::milliseconds quietFor;   // since the last byte came
    bool whole;
};

class BlockReplyRuleTest : public ::testing::TestWithParam<BlockCase> {};

TEST_P(BlockReplyRuleTest, WholeOnlyFromItsSohWithItsEndText) {
    const BlockCase& c = GetParam();
    const auto start = Clock::now();
    BlockReplyRule rule("\r", 8, 50ms, start);
    // The bytes arrive at `start`; the rule is asked again once the line has been quiet.
    EXPECT_EQ(rule.complete(c.reply, start), c.whole && c.quietFor == 0ms);
    EXPECT_EQ(rule.complete(c.reply, start + c.quietFor), c.whole);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlockReplyRuleTest,
    ::testing::Values(
        BlockCase{"FullLengthAtOnce", std::string("\x01" "ab\rcdef", 8), 0ms, true},
        BlockCase{"ShortButQuiet", std::string("\x01" "ab\rc"), 50ms, true},
        BlockCase{"ShortAndStillComing", std::string("\x01" "ab\rc"), 49ms, false},
        BlockCase{"PresenceLineOnly", std::string("KAVLO-01\r"), 1000ms, false},
        BlockCase{"EndTextOnlyBeforeSoh", std::string("KAVLO-01\r\x01" "abc"), 1000ms, false},
        BlockCase{"NoiseWithoutEndText", std::string("\x01" "xxxxxxxxxxxx"), 1000ms, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A port that hands out one prepared chunk per read and never blocks.
class ScriptedPort final : public SerialPort {
public:
    std::deque<std::string> chunks;
    bool isAlive = true;
    const std::string& path() const override { return path_; }
    bool alive() const override { return isAlive; }
    int bytesWaiting() const override { return 0; }
    void purge() override {}
    int readAvailable(std::string& out) override {
        if (chunks.empty()) return 0;
        out += chunks.front();
        chunks.pop_front();
        return static_cast<int>(out.size());
    }
    bool waitReadable(std::chrono::milliseconds) override { return !chunks.empty(); }
    int writeAll(const char*, int size, std::chrono::milliseconds) override { return size; }
    bool drainOutput() override { return true; }

private:
    std::string path_ = "/dev/scripted";
};

// `closeAfter` / `goneAfter`: the pump that closes the port or loses the component.
class Waiter final : public ReplyWaiter {
public:
    explicit Waiter(ScriptedPort& port) : port_(&port) {}
    int pumps = 0;
    bool lastTimedOut = false;
    int closeAfter = -1;
    int goneAfter = -1;
    SerialPort* port() override { return port_; }
    bool pump(bool timedOut) override {
        ++pumps;
        lastTimedOut = timedOut;
        if (pumps == closeAfter) port_ = nullptr;
        return pumps != goneAfter;
    }

private:
    ScriptedPort* port_;
};

auto EndsInCr = [](std::string_view bytes) { return HasEndText(bytes, "\r"); };

TEST(WaitForReplyTest, GathersChunksUntilTheReplyIsWhole) {
    ScriptedPort port;
    port.chunks = {"KAV", "", "LO-01", "\r"};
    Waiter waiter(port);
    std::string reply;
    EXPECT_EQ(WaitForReply(waiter, reply, 1000ms, EndsInCr), WaitEnd::Complete);
    EXPECT_EQ(reply, "KAVLO-01\r");
    EXPECT_EQ(waiter.pumps, 3) << "one pump between two looks";
}

TEST(WaitForReplyTest, EndsWhenTheLineIsGoneOrTheComponentIs) {
    {
        ScriptedPort port;
        port.isAlive = false;
        port.chunks = {"AT"};
        Waiter waiter(port);
        std::string reply;
        EXPECT_EQ(WaitForReply(waiter, reply, 1000ms, EndsInCr), WaitEnd::LineGone);
        EXPECT_EQ(reply, "AT") << "what came before keeps";
    }
    // An event handler closes the port at the second pump, or destroys the component at the third.
    struct Case {
        int closeAfter, goneAfter;
        WaitEnd end;
        int pumps;
    };
    for (const Case& c : {Case{2, -1, WaitEnd::LineGone, 2}, Case{-1, 3, WaitEnd::Abandoned, 3}}) {
        ScriptedPort port;
        Waiter waiter(port);
        waiter.closeAfter = c.closeAfter;
        waiter.goneAfter = c.goneAfter;
        std::string reply;
        EXPECT_EQ(WaitForReply(waiter, reply, 1000ms, EndsInCr), c.end);
        EXPECT_EQ(waiter.pumps, c.pumps);
    }
}

TEST(WaitForReplyTest, TimesOutAfterTheResponseTimeWithOneLastPump) {
    ScriptedPort port;
    port.chunks = {"AT"};
    Waiter waiter(port);
    std::string reply;
    const auto start = Clock::now();
    EXPECT_EQ(WaitForReply(waiter, reply, 30ms, EndsInCr), WaitEnd::TimedOut);
    EXPECT_GE(Clock::now() - start, 30ms);
    EXPECT_TRUE(waiter.lastTimedOut) << "the last pump knows the time is up";
    EXPECT_EQ(reply, "AT");
}

}  // namespace
}  // namespace kavlo::protocol
