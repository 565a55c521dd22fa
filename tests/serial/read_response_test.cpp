// SPDX-License-Identifier: MIT
// ReadResponse: where a reply ends, the time-out, the refused second read and a device
// that goes away while a read waits.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <map>
#include <poll.h>

#include "serial/tqccom32.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/sim_process.h"

namespace kavlo {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

class ReadResponseTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        test::SetComPorts({QString::fromStdString(pty.path())});
        com.SetShowErrors(false);
        com.SetEndOfResponse("#13");
        com.SetResponseTime(5000);
        com.SetDialogs(&dialogs);
        com.SetWaitTick([this] {
            ++ticks;
            if (auto it = script.find(ticks); it != script.end()) pty.send(it->second);
        });
    }
    // Bytes the device sends at the given tick of the waiting read.
    std::map<int, std::string> script;
    int ticks = 0;
    test::PtyPair pty;
    test::ScriptedDialogs dialogs;
    TQCCom32 com;
    QByteArray reply;
};

TEST_F(ReadResponseTest, EndsAtTheEndTextWithTheRestOfItsChunk) {
    struct Case {
        QByteArray endOfResponse;
        std::map<int, std::string> script;
        QByteArray reply;
    };
    const Case cases[] = {
        {"#13", {{1, "VER\rTAIL"}}, "VER\rTAIL"},
        {"#13", {{1, "KAV"}, {4, "LO"}, {8, "\r"}, {12, "late\r"}}, "KAVLO\r"},
        // Carriage return then line feed, across two chunks; a CR alone does not end it.
        {"#13#10", {{1, "AB\r"}, {5, "\nX"}, {9, "late"}}, "AB\r\nX"},
        {"#x", {{1, "a\r"}, {3, "b#x."}}, "a\rb#x."},
        {"OK#13", {{1, "O"}, {3, "K\rY"}}, "OK\rY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endOfResponse.toStdString());
        com.SetEndOfResponse(c.endOfResponse);
        script = c.script;
        ticks = 0;
        com.ReadResponse(reply);
        EXPECT_EQ(reply, c.reply);
        EXPECT_FALSE(com.TimedOut());
        EXPECT_FALSE(com.Opened()) << "a read closes the port";
        EXPECT_FALSE(com.InUse());
        EXPECT_EQ(pty.received(), "") << "a read writes nothing";
    }
}

TEST_F(ReadResponseTest, EmptyEndTextReadsOnceWithoutWaiting) {
    com.SetEndOfResponse("");
    ASSERT_TRUE(com.OpenPort());
    ASSERT_TRUE(pty.send("XYZ"));
    for (int i = 0; i < 200 && com.InCount() < 3; ++i) ::poll(nullptr, 0, 5);
    ASSERT_EQ(com.InCount(), 3);
    reply = "stale";
    com.ReadResponse(reply);
    EXPECT_EQ(reply, "XYZ");
    EXPECT_FALSE(com.Opened());

    com.SetResponseTime(60'000);
    com.ReadResponse(reply);   // opens the port afresh: nothing there, and no wait
    EXPECT_EQ(reply, "");
    EXPECT_EQ(ticks, 0) << "no waiting slice ran";
    EXPECT_FALSE(com.TimedOut());
}

TEST_F(ReadResponseTest, SilentLineTimesOutAfterTheResponseTime) {
    com.SetResponseTime(300);
    int timeouts = 0;
    com.SetOnTimeout([&](TQCCom32* sender) {
        EXPECT_EQ(sender, &com);
        EXPECT_TRUE(sender->TimedOut());
        EXPECT_TRUE(sender->InUse());
        ++timeouts;
    });
    script = {{2, "AT"}};   // no CR: never complete
    const auto start = Clock::now();
    com.ReadResponse(reply);
    EXPECT_GE(Clock::now() - start, milliseconds(300));
    EXPECT_TRUE(com.TimedOut());
    EXPECT_EQ(timeouts, 1);
    EXPECT_EQ(reply, "AT") << "what arrived is kept";
    EXPECT_GT(ticks, 3) << "the wait is sliced";
    EXPECT_TRUE(dialogs.messages.empty()) << "errors are not shown";
    EXPECT_FALSE(com.Opened());

    // The next waiting read starts with TimedOut cleared.
    script = {{1, "OK\r"}};
    ticks = 0;
    com.SetOnTimeout({});
    com.ReadResponse(reply);
    EXPECT_EQ(reply, "OK\r");
    EXPECT_FALSE(com.TimedOut());
}

TEST_F(ReadResponseTest, TimeoutQuestionRetriesForAnotherResponseTime) {
    com.SetShowErrors(true);
    com.SetResponseTime(200);
    int timeouts = 0;
    com.SetOnTimeout([&](TQCCom32*) { ++timeouts; });
    dialogs.answers = {DialogButton::Retry, DialogButton::Abort};
    const auto start = Clock::now();
    com.ReadResponse(reply);
    EXPECT_GE(Clock::now() - start, milliseconds(400));
    EXPECT_EQ(timeouts, 2);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    for (const auto& m : dialogs.messages) {
        EXPECT_EQ(m.kind, MessageKind::Warning);
        EXPECT_EQ(m.text, "Timeout waiting for response.");
        EXPECT_EQ(m.buttons, DialogButton::Abort | DialogButton::Retry);
    }
    EXPECT_TRUE(com.TimedOut());

    // A reply that comes during the retry completes the read.
    dialogs.clear();
    dialogs.answers = {DialogButton::Retry};
    dialogs.onMessage = [this](const test::ShownMessage&) { script = {{ticks + 2, "READY\r"}}; };
    com.ReadResponse(reply);
    EXPECT_EQ(reply, "READY\r");
    EXPECT_FALSE(com.TimedOut());
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST_F(ReadResponseTest, SecondReadWhileOneWaitsIsRefused) {
    com.SetAllowEvents(true);
    com.SetShowErrors(true);
    QByteArray inner = "stale";
    bool innerRan = false;
    bool busyDuringInner = false;
    QTimer::singleShot(0, &com, [&] {
        innerRan = true;
        busyDuringInner = com.InUse();
        com.ReadResponse(inner);
        pty.send("VER\r");
    });
    com.ReadResponse(reply);
    EXPECT_TRUE(innerRan) << "events are processed while the read waits";
    EXPECT_TRUE(busyDuringInner);
    EXPECT_EQ(inner, "");
    EXPECT_EQ(reply, "VER\r") << "the first read goes on";
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, MessageKind::Plain);
    EXPECT_EQ(dialogs.messages[0].text, "Port is in use -- operation aborted");
    EXPECT_EQ(dialogs.messages[0].buttons, DialogButtons(DialogButton::Ok));

    // Refused silently when errors are not shown.
    dialogs.clear();
    com.SetShowErrors(false);
    inner = "stale";
    QTimer::singleShot(0, &com, [&] {
        com.ReadResponse(inner);
        pty.send("AT\r");
    });
    com.ReadResponse(reply);
    EXPECT_EQ(inner, "");
    EXPECT_EQ(reply, "AT\r");
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ReadResponseTest, EventsWaitWhenNotAllowed) {
    bool ran = false;
    QTimer::singleShot(0, &com, [&] { ran = true; });
    script = {{3, "AT\r"}};
    com.ReadResponse(reply);
    EXPECT_EQ(reply, "AT\r");
    EXPECT_FALSE(ran);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

TEST_F(ReadResponseTest, PortThatDoesNotOpenGivesEmptyReply) {
    test::SetComPorts({});
    com.SetShowErrors(true);
    dialogs.answers = {DialogButton::Abort};
    reply = "stale";
    com.ReadResponse(reply);
    EXPECT_EQ(reply, "");
    EXPECT_FALSE(com.TimedOut());
    EXPECT_FALSE(com.InUse());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Error opening COM1: ");
    EXPECT_EQ(ticks, 0);
}

TEST_F(ReadResponseTest, DeviceGoneMidReadEndsTheRead) {
    com.SetResponseTime(20'000);
    com.SetWaitTick([this] {
        if (++ticks == 2) pty.send("AT");
        if (ticks == 5) pty.closeMaster();
    });
    const auto start = Clock::now();
    com.ReadResponse(reply);
    EXPECT_LT(Clock::now() - start, milliseconds(10'000)) << "must not wait for the response time";
    EXPECT_EQ(reply, "AT");
    EXPECT_FALSE(com.TimedOut());
    EXPECT_FALSE(com.Opened());
    EXPECT_FALSE(com.InUse());
}

// The read for a reply carrying a block: a CR inside it does not end the read.
TEST_F(ReadResponseTest, BlockReadEndsByLengthOrQuietAfterCr) {
    struct Case {
        const char* what;
        std::map<int, std::string> script;
        int fullLength;
        QByteArray reply;
        bool timedOut;
    };
    const Case cases[] = {
        // Leading SOH and CRs early on: it goes on until the full length.
        {"full length", {{1, "\x01GET\r"}, {4, "\rA"}, {7, "BCD"}, {9, "late\r"}}, 10, "\x01GET\r\rABCD", false},
        {"full length in one chunk", {{1, "\x01\r\r\r\r\r\r\r\r\r"}}, 10, "\x01\r\r\r\r\r\r\r\r\r", false},
        // Shorter: complete once the line stays quiet after a CR.
        {"quiet after CR", {{1, "\x01" "ab\r"}, {4, "cd"}, {7, "\r"}}, 266, "\x01" "ab\rcd\r", false},
        {"no CR at all", {{1, "\x01" "abc"}}, 266, "\x01" "abc", true},
        // A flood of noise that reaches the full length without a CR is no block.
        {"full length without CR", {{1, "0123456789"}, {4, "more"}}, 10, "0123456789more", true},
        // The module's presence line before its answer is no answer: the quiet line after
        // its CR does not end the read, nor does the full length counted from its start.
        {"presence line first", {{1, "AT+CMGF=1\r"}, {120, "\x01" "ab\r"}}, 266, "AT+CMGF=1\r\x01" "ab\r", false},
        {"length counts from the SOH", {{1, "AT+CMGF=1\r\x01" "abc"}, {5, "defghi\r"}}, 10,
         "AT+CMGF=1\r\x01" "abcdefghi\r", false},
        {"presence lines only", {{1, "AT\r"}, {5, "AT+CMGF=1\r"}}, 266, "AT\rAT+CMGF=1\r", true},
    };
    // Room for a reply that comes 1.2 s into the wait and its quiet second after.
    com.SetResponseTime(3500);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        script = c.script;
        ticks = 0;
        // A long quiet time, so that a slow machine cannot make a pause out of a gap.
        com.ReadBlockResponse(reply, c.fullLength, 1000);
        EXPECT_EQ(reply, c.reply);
        EXPECT_EQ(com.TimedOut(), c.timedOut);
        EXPECT_FALSE(com.Opened());
        EXPECT_FALSE(com.InUse());
    }
}

TEST_F(ReadResponseTest, ComponentDestroyedByAnEventHandlerMidRead) {
    auto* owned = new TQCCom32;
    owned->SetShowErrors(false);
    owned->SetEndOfResponse("#13");
    owned->SetResponseTime(5000);
    owned->SetAllowEvents(true);
    QTimer::singleShot(20, [owned] { delete owned; });
    QByteArray got = "stale";
    owned->ReadResponse(got);
    EXPECT_EQ(got, "");
    EXPECT_TRUE(com.OpenPort()) << "the port was let go";
}

TEST(ReadResponseSimTest, SimulatedModuleKilledMidRead) {
    test::SimProcess sim({"--silent"});
    ASSERT_TRUE(sim.started());
    test::SetComPorts({sim.path()});
    TQCCom32 com;
    com.SetShowErrors(false);
    com.SetEndOfResponse("#13");
    com.SetResponseTime(20'000);
    int ticks = 0;
    com.SetWaitTick([&] {
        if (++ticks == 5) sim.kill();
    });
    QByteArray reply = "stale";
    const auto start = Clock::now();
    com.ReadResponse(reply);
    EXPECT_LT(Clock::now() - start, milliseconds(10'000));
    EXPECT_EQ(reply, "");
    EXPECT_FALSE(com.TimedOut());

    // Everything afterwards finds no port.
    EXPECT_EQ(com.WriteTextCount("\x01VER?\r"), 0);
    com.ReadResponse(reply);
    EXPECT_EQ(reply, "");
    EXPECT_FALSE(com.Opened());
}

}  // namespace
}  // namespace kavlo
