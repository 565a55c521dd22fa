// SPDX-License-Identifier: MIT
// ScanPorts: listening for the module's presence text, the probe, which answers count,
// the empty range, a port held by another program, and the settings it puts back.
#include <gtest/gtest.h>

#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "serial/tqccom32.h"
#include "tests/support/pty_pair.h"
#include "tests/support/sim_process.h"

namespace kavlo {
namespace {

const QByteArray kProbe = "\x01LDPEE\r";
constexpr int kWaitTime = 800;   // each silent port costs this much

class ScanPortsTest : public testing::Test {
protected:
    void SetUp() override {
        com.SetEndOfResponse("#13");
        com.SetAllowEvents(true);
        com.SetShowErrors(true);
        com.SetResponseTime(1500);
    }
    std::int32_t scan(std::int32_t first = 1, std::int32_t last = 4) {
        return com.ScanPorts(first, last, kWaitTime, "AT", kProbe, "READY");
    }
    TQCCom32 com;
};

TEST_F(ScanPortsTest, FindsTheModuleBehindTwoSilentPorts) {
    test::SimProcess silent1({"--silent"}), silent2({"--silent"});
    test::SimProcess module({"--presence-ms", "200", "--presence-count", "1"});
    ASSERT_TRUE(silent1.started() && silent2.started() && module.started());
    test::SetComPorts({silent1.path(), silent2.path(), module.path()});

    bool eventsProcessed = false;
    QTimer::singleShot(0, &com, [&] { eventsProcessed = true; });
    EXPECT_EQ(scan(), 3);
    EXPECT_EQ(com.Port(), 3);
    EXPECT_EQ(com.ResponseTime(), static_cast<std::uint32_t>(kWaitTime));
    EXPECT_TRUE(com.ShowErrors()) << "put back";
    EXPECT_TRUE(com.AllowEvents()) << "put back";
    EXPECT_FALSE(com.Opened());
    EXPECT_FALSE(eventsProcessed) << "the scan's reads do not process events";

    // Only the module got the probe; the silent ports were only listened to.
    EXPECT_EQ(module.readStateFile("commands.log").count("LDPEE"), 1);
    EXPECT_EQ(silent1.readStateFile("commands.log"), "");
    EXPECT_EQ(silent2.readStateFile("commands.log"), "");
    EXPECT_EQ(module.readStateFile("violations.log"), "");
}

TEST_F(ScanPortsTest, OnlyTheLastLetterOfTheExpectedReplyCounts) {
    struct Case {
        const char* what;
        QStringList moduleArguments;
        QByteArray probe;
        std::int32_t found;
    };
    const Case cases[] = {
        {"READY", {}, kProbe, 1},
        {"probe answered OK only", {"--no-probe"}, kProbe, -1},
        // "KAVLO-01 FIRMWARE VY9": no "READY" in it, but a "Y".
        {"any Y", {"--version", "Y9"}, "\x01VER?\r", 1},
        {"no Y", {"--version", "2.3"}, "\x01VER?\r", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::SimProcess module(QStringList{"--presence-ms", "150", "--presence-count", "1"} + c.moduleArguments);
        ASSERT_TRUE(module.started());
        test::SetComPorts({module.path()});
        EXPECT_EQ(com.ScanPorts(1, 1, kWaitTime, "AT", c.probe, "READY"), c.found);
        EXPECT_EQ(com.Port(), 1) << "the found port, or the last one tried";
        EXPECT_TRUE(com.ShowErrors());
        EXPECT_TRUE(com.AllowEvents());
    }
}

TEST_F(ScanPortsTest, ProbeRefusedOnOnePortModuleOnTheNext) {
    // The answer to the probe is the first line after it, so a presence line that crosses
    // the probe is taken for the answer (with greetings 150 ms apart, a stall of 150 ms
    // between hearing the module and probing it lost the module). Each module greets
    // once: the greeting the scan heard is the last one, whatever the machine's pace.
    test::SimProcess refusing({"--presence-ms", "150", "--presence-count", "1", "--no-probe"});
    test::SimProcess module({"--presence-ms", "150", "--presence-count", "1"});
    ASSERT_TRUE(refusing.started() && module.started());
    test::SetComPorts({refusing.path(), module.path()});
    EXPECT_EQ(com.ScanPorts(1, 2, 2500, "AT", kProbe, "READY"), 2);
    EXPECT_TRUE(refusing.readStateFile("commands.log").contains("LDPEE"));
}

TEST_F(ScanPortsTest, PortHeldByAnotherProgramIsSkipped) {
    test::SimProcess held({"--presence-ms", "150", "--presence-count", "1"});
    test::SimProcess module({"--presence-ms", "150", "--presence-count", "1"});
    ASSERT_TRUE(held.started() && module.started());
    const int holder = ::open(held.path().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    test::SetComPorts({held.path(), module.path()});
    EXPECT_EQ(scan(), 2);
    EXPECT_EQ(held.readStateFile("commands.log"), "") << "nothing was sent to the held port";
    ::close(holder);
}

TEST_F(ScanPortsTest, NoModuleAnywhere) {
    test::SimProcess silent({"--silent"});
    ASSERT_TRUE(silent.started());
    test::SetComPorts({QString(), silent.path()});   // COM1 has no device
    EXPECT_EQ(scan(1, 2), -1);
    EXPECT_EQ(com.Port(), 2);
    EXPECT_EQ(com.ResponseTime(), static_cast<std::uint32_t>(kWaitTime));

    // No port opens at all: ResponseTime stays as it was.
    test::SetComPorts({});
    com.SetResponseTime(1500);
    EXPECT_EQ(scan(1, 4), -1);
    EXPECT_EQ(com.Port(), 4);
    EXPECT_EQ(com.ResponseTime(), 1500u);
    EXPECT_TRUE(com.ShowErrors());
}

TEST_F(ScanPortsTest, EmptyRangeOpensNothing) {
    // Opening a port discards its waiting input; here the input stays.
    test::PtyPair pty2, pty3;
    ASSERT_TRUE(pty2.ok() && pty3.ok());
    test::SetComPorts({QString(), QString::fromStdString(pty2.path()), QString::fromStdString(pty3.path())});
    ASSERT_TRUE(pty2.send("AT\r"));
    ASSERT_TRUE(pty3.send("AT\r"));
    auto waiting = [](const test::PtyPair& pty) {
        int count = 0;
        for (int i = 0; i < 200 && count < 3; ++i) {
            ::ioctl(pty.slave(), FIONREAD, &count);
            if (count < 3) ::usleep(5000);
        }
        return count;
    };
    ASSERT_EQ(waiting(pty2), 3);
    ASSERT_EQ(waiting(pty3), 3);
    com.SetAllowEvents(false);
    com.SetShowErrors(false);
    EXPECT_EQ(scan(3, 2), -1);
    EXPECT_EQ(waiting(pty2), 3);
    EXPECT_EQ(waiting(pty3), 3);
    EXPECT_EQ(com.Port(), 1);
    EXPECT_EQ(com.ResponseTime(), 1500u);
    EXPECT_FALSE(com.ShowErrors());
    EXPECT_FALSE(com.AllowEvents());
}

}  // namespace
}  // namespace kavlo
