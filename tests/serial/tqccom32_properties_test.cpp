// SPDX-License-Identifier: MIT
// TQCCom32's properties: defaults, the end-of-response text, what the setters do to
// an open or a closed port, and the write operations' results.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/stat.h>
#include <termios.h>

#include <cerrno>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "serial/tqccom32.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/sim_process.h"

namespace kavlo {
namespace {

TEST(TQCCom32Test, EndOfResponseKeepsTheTextAndItsDecoding) {
    struct Case {
        QByteArray endOfResponse;
        QByteArray endText;
    };
    const Case cases[] = {
        {"#13", "\r"},
        {"OK#13", "OK\r"},
        {"#13OK", "#13OK"},   // letters in a number: used undecoded
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endOfResponse.toStdString());
        TQCCom32 com;
        com.SetEndOfResponse(c.endOfResponse);
        EXPECT_EQ(com.EndOfResponse(), c.endOfResponse);
        EXPECT_EQ(com.EndText(), c.endText);
    }
}

TEST(TQCCom32Test, ConstructorDefaults) {
    QObject owner;
    auto* com = new TQCCom32(&owner);
    EXPECT_EQ(com->parent(), &owner);
    EXPECT_FALSE(com->AllowEvents());
    EXPECT_EQ(com->Baud(), 9600);
    EXPECT_TRUE(com->EndOfResponse().isEmpty());
    EXPECT_TRUE(com->EndText().isEmpty());
    EXPECT_EQ(com->Handshaking(), hsNone);
    EXPECT_EQ(com->InCount(), 0);
    EXPECT_FALSE(com->InUse());
    EXPECT_EQ(com->ResponseTime(), 1000u);
    EXPECT_FALSE(com->OnTimeout());
    EXPECT_FALSE(com->Opened());
    EXPECT_EQ(com->Port(), 1);
    EXPECT_TRUE(com->ShowErrors());
    EXPECT_FALSE(com->TimedOut());
    EXPECT_EQ(com->Version(), "1.4.0");
}

class OpenPortTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        ASSERT_TRUE(other.ok());
        test::SetComPorts({QString::fromStdString(pty.path()), QString(), QString::fromStdString(other.path())});
        com.SetShowErrors(false);
    }
    // Puts bytes into the open port's input and waits until the driver has them.
    void arrive(const std::string& bytes) {
        ASSERT_TRUE(pty.send(bytes));
        for (int i = 0; i < 200 && com.InCount() < static_cast<int>(bytes.size()); ++i) ::poll(nullptr, 0, 5);
        ASSERT_EQ(com.InCount(), static_cast<int>(bytes.size()));
    }
    test::PtyPair pty;
    test::PtyPair other;
    TQCCom32 com;
};

// A reopened port has its settings written afresh: a mark the test leaves in them shows
// whether the port was reopened.
TEST_F(OpenPortTest, SettersReopenOnlyAnOpenPortAndOnlyOnChange) {
    const auto mark = [this] {
        termios tio{};
        ASSERT_EQ(tcgetattr(pty.slave(), &tio), 0);
        tio.c_cc[VMIN] = 5;
        ASSERT_EQ(tcsetattr(pty.slave(), TCSANOW, &tio), 0);
    };
    const auto marked = [this] {
        termios tio{};
        return tcgetattr(pty.slave(), &tio) == 0 && tio.c_cc[VMIN] == 5;
    };
    ASSERT_TRUE(com.OpenPort());
    mark();
    com.SetBaud(com.Baud());
    com.SetHandshaking(hsNone);
    com.SetPort(1);
    EXPECT_TRUE(marked()) << "an unchanged value must not touch the port";

    com.SetBaud(19200);
    EXPECT_TRUE(com.Opened());
    EXPECT_FALSE(marked()) << "a new rate applies by reopening";
    mark();
    com.SetHandshaking(hsHardware);
    EXPECT_TRUE(com.Opened());
    EXPECT_FALSE(marked());

    com.SetPort(3);
    EXPECT_TRUE(com.Opened());
    ASSERT_TRUE(other.send("x"));
    pollfd p{other.slave(), POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 2000), 1);
    for (int i = 0; i < 200 && com.InCount() == 0; ++i) ::poll(nullptr, 0, 5);
    EXPECT_EQ(com.InCount(), 1) << "the port now reads COM3's device";

    com.SetPort(2);   // no device: the port closes and stays closed
    EXPECT_FALSE(com.Opened());
    EXPECT_EQ(com.InCount(), 0);

    com.SetBaud(4800);
    com.SetPort(1);
    EXPECT_FALSE(com.Opened()) << "a closed port only stores the values";
    EXPECT_EQ(com.Baud(), 4800);
    EXPECT_EQ(com.Port(), 1);
}

TEST_F(OpenPortTest, WriteCountsAndClosesAfterwards) {
    EXPECT_EQ(com.WriteTextCount("\x01STOREPAR"), 9);
    EXPECT_FALSE(com.Opened());
    EXPECT_TRUE(com.WriteText("\x01VER?\r"));
    EXPECT_FALSE(com.Opened());
    EXPECT_EQ(pty.received(), "\x01STOREPAR\x01VER?\r");
    EXPECT_EQ(com.WriteTextCount(""), 0);
    EXPECT_TRUE(com.WriteText(""));

    com.SetPort(2);
    EXPECT_EQ(com.WriteTextCount("\x01STOREPAR"), 0);
    EXPECT_FALSE(com.WriteText("\x01VER?\r"));
    EXPECT_FALSE(com.Opened());
}

TEST_F(OpenPortTest, OpenFailureAsksAbortOrRetryWhenErrorsShown) {
    test::ScriptedDialogs dialogs;
    dialogs.answers = {DialogButton::Retry, DialogButton::Retry, DialogButton::Abort};
    com.SetDialogs(&dialogs);
    com.SetShowErrors(true);
    com.SetPort(2);
    EXPECT_FALSE(com.OpenPort());
    ASSERT_EQ(dialogs.messages.size(), 3u);
    for (const auto& m : dialogs.messages) {
        EXPECT_EQ(m.kind, MessageKind::Warning);
        EXPECT_EQ(m.text, "Error opening COM2: ");
        EXPECT_EQ(m.buttons, DialogButton::Abort | DialogButton::Retry);
    }
    // Retry succeeds once the device is there.
    dialogs.clear();
    dialogs.answers = {DialogButton::Retry};
    dialogs.onMessage = [this](const test::ShownMessage&) {
        test::SetComPorts({QString(), QString::fromStdString(pty.path())});
    };
    EXPECT_TRUE(com.OpenPort());
    EXPECT_EQ(dialogs.messages.size(), 1u);

    // Without errors shown there is one attempt and no message.
    com.ClosePort();
    test::SetComPorts({});
    dialogs.clear();
    com.SetShowErrors(false);
    EXPECT_FALSE(com.OpenPort());
    EXPECT_TRUE(dialogs.messages.empty());
    // Errors shown but no dialogs installed: taken as Abort.
    com.SetDialogs(nullptr);
    com.SetShowErrors(true);
    EXPECT_FALSE(com.OpenPort());
}

// A rate the driver has no constant for is a setting error, not a port left in whatever
// mode it was: the open fails and the device is not touched.
TEST_F(OpenPortTest, RateWithoutConstantIsRefused) {
    termios before{};
    ASSERT_EQ(tcgetattr(pty.slave(), &before), 0);
    for (const std::int32_t baud : {12345, 0, -9600}) {
        SCOPED_TRACE(baud);
        com.SetBaud(baud);
        EXPECT_FALSE(com.OpenPort());
        EXPECT_EQ(com.LastOpenFailure().reason, OpenFailure::Reason::Other);
        EXPECT_EQ(com.LastOpenFailure().error, EINVAL);
        EXPECT_EQ(com.WriteTextCount("\x01VER?\r"), 0);
        termios after{};
        ASSERT_EQ(tcgetattr(pty.slave(), &after), 0);
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(after.c_cflag, before.c_cflag);
    }
    EXPECT_EQ(pty.received(), "");
    com.SetBaud(19200);
    EXPECT_TRUE(com.OpenPort());
}

TEST_F(OpenPortTest, PurgeDiscardsWaitingInputOfAnOpenPort) {
    com.PurgePort();   // closed: nothing happens
    EXPECT_FALSE(com.Opened());
    ASSERT_TRUE(com.OpenPort());
    arrive("AT\r");
    com.PurgePort();
    EXPECT_EQ(com.InCount(), 0);
    EXPECT_TRUE(com.Opened());
}

TEST_F(OpenPortTest, DestroyingClosesThePort) {
    auto* owned = new TQCCom32;
    owned->SetShowErrors(false);
    ASSERT_TRUE(owned->OpenPort());
    EXPECT_FALSE(com.OpenPort()) << "held by the first instance";
    delete owned;
    EXPECT_TRUE(com.OpenPort());
}

// Over a device command the component holds the port's lock and knows the device it
// found (HoldLock, as the window's commands do): once that device is gone, its path is
// not opened again, even when the kernel has given its pseudo-terminal's number, and so
// its path, to a new device (the lowest free number goes first).
TEST(TQCCom32Test, AHeldCommandNeverReopensItsPathIntoAnotherDevice) {
    auto first = std::make_unique<test::PtyPair>();
    ASSERT_TRUE(first->ok());
    const std::string path = first->path();
    test::SetComPorts({QString::fromStdString(path)});
    TQCCom32 com;
    com.SetShowErrors(false);
    ASSERT_TRUE(com.HoldLock());
    EXPECT_TRUE(com.WriteText("a"));
    EXPECT_EQ(first->received(), "a");
    // A device node is told from one made again under its number by its change time,
    // stamped from the kernel's coarse clock: a node made within the same tick (a device
    // that lived a few milliseconds) looks the same. Ours lives until that clock has moved on.
    struct stat node {};
    ASSERT_EQ(::stat(path.c_str(), &node), 0);
    const auto clockPassed = [&node] {
        timespec now {};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        return now.tv_sec > node.st_ctim.tv_sec ||
               (now.tv_sec == node.st_ctim.tv_sec && now.tv_nsec > node.st_ctim.tv_nsec);
    };
    for (int looks = 0; !clockPassed() && looks < 1000; ++looks) ::poll(nullptr, 0, 1);
    ASSERT_TRUE(clockPassed());
    first.reset();   // both sides closed: the number is free

    const auto numberOf = [](const std::string& device) { return std::stoi(device.substr(device.rfind('/') + 1)); };
    std::vector<std::unique_ptr<test::PtyPair>> others;
    do {
        others.push_back(std::make_unique<test::PtyPair>());
        ASSERT_TRUE(others.back()->ok());
    } while (numberOf(others.back()->path()) < numberOf(path));
    EXPECT_FALSE(com.WriteText("b"));
    EXPECT_EQ(com.LastOpenFailure(1).reason, OpenFailure::Reason::NoDevice);
    for (const auto& other : others) EXPECT_EQ(other->received(), "") << other->path();
    com.ReleaseLock();
}

}  // namespace
}  // namespace kavlo
