// SPDX-License-Identifier: MIT
// The search after its delay, and the manual choice of a port: the link label's texts and
// tones, the ports that could not be opened, and the commands each outcome opens.
#include <gtest/gtest.h>

#include "tests/form/form_fixture.h"

namespace kavlo::form {
namespace {

using Lines = std::vector<std::string>;

// The group ends up in the text shown to the user: "dialout" here becomes "(skupina dialout)" in
// the status line.
OpenFailure NoPermission(const std::string& device) {
    OpenFailure failure;
    failure.reason = OpenFailure::Reason::Permission;
    failure.device = device;
    failure.group = "dialout";
    return failure;
}

TEST_F(FormTest, TheSearchWaitsForItsTimerThenFindsTheModuleAndItsVersion) {
    // Ports are numbered from 1, while the device names here count from 0, so port 2 appears as
    // COM2 and /dev/ttyS1.
    port.modulePort = 2;
    form.command(Command::Search);
    EXPECT_EQ(face.lines().front(), "setLabel PortReasons \"\" plain");
    EXPECT_EQ(face.lines().at(1), "setLabel Port \"iščem KAVLO-01 ...\" plain");
    // The timer is started last, when the labels already show the search. Until its tick no port
    // is touched, so the scan count is still 0.
    EXPECT_EQ(face.lines().back(), "startTimer Search 1000");
    EXPECT_TRUE(form.busy());
    EXPECT_EQ(port.scans, 0);

    // The tests fire the tick themselves, so none of them waits for the delay.
    form.timerTick(Timer::Search);
    EXPECT_EQ(port.scans, 1);
    EXPECT_EQ(port.bindings, 1);
    // The space after Port keeps the "setLabel PortReasons" lines out of this list.
    EXPECT_EQ(face.linesStartingWith("setLabel Port "),
              (Lines{"setLabel Port \"iščem KAVLO-01 ...\" plain",
                     "setLabel Port \"KAVLO-01 je priključen na COM2\" navy tooltip \"/dev/ttyS1\""}));
    EXPECT_EQ(face.linesStartingWith("setLabel Title"),
              Lines{"setLabel Title \"Konfiguriranje parametrov KAVLO-01 v2.3\" plain"});
    EXPECT_EQ(port.frames, Lines{"VER?"});
    EXPECT_FALSE(form.busy());
    EXPECT_TRUE(form.commandEnabled(Command::Write));
    EXPECT_EQ(face.linesStartingWith("setBusy").back(), "setBusy 0");
}

TEST_F(FormTest, TheScanRepaintsButTakesNoUserInput) {
    bool ran = false;
    form.command(Command::Search);
    face.onNextPump([&] { ran = true; });
    // Counted after Search has been given, so only repaints made during the scan are included.
    const int before = face.paintOnlyPumps();
    port.silent = true;
    form.timerTick(Timer::Search);
    EXPECT_GE(face.paintOnlyPumps() - before, 4);
    // Unlike a write, whose read-back accepts input, the scan offers the queued click no chance to
    // run.
    EXPECT_FALSE(ran);
}

TEST_F(FormTest, ASearchWithoutTheModuleTellsThePortsThatDidNotOpen) {
    // No port has the number 0, so the scan goes through without finding a module. The failures
    // are keyed by port number, hence COM3 below.
    port.modulePort = 0;
    port.failures[3] = NoPermission("/dev/ttyUSB0");
    form.command(Command::Search);
    form.timerTick(Timer::Search);
    EXPECT_EQ(face.linesStartingWith("setLabel Port ").back(), "setLabel Port \"KAVLO-01 ni priključen\" red");
    const Lines status = face.linesStartingWith("setStatus");
    ASSERT_EQ(status.size(), 1u);
    // The status line carries a shortened text that points to the tooltip; the PortReasons label
    // checked below holds the reasons themselves.
    EXPECT_NE(status[0].find("shortened \"COM3 (/dev/ttyUSB0): ni dovoljenja za dostop (skupina dialout) (več v namigu)\""),
              std::string::npos)
        << status[0];
    EXPECT_EQ(face.linesStartingWith("setLabel PortReasons").back().rfind("setLabel PortReasons \"COM3 (/dev/ttyUSB0): ", 0),
              0u);
    EXPECT_FALSE(form.commandEnabled(Command::Write));
    EXPECT_TRUE(form.commandEnabled(Command::Search));
}

// The second command must neither clear the busy state nor add a scan: one tick serves both and
// then releases the window.
TEST_F(FormTest, ASecondSearchBeforeTheTimerKeepsTheWindowBusyUntilItsScan) {
    form.command(Command::Search);
    form.command(Command::Search);
    EXPECT_TRUE(form.busy());
    form.timerTick(Timer::Search);
    EXPECT_FALSE(form.busy());
    EXPECT_EQ(port.scans, 1);
}

TEST_F(FormTest, TheManualChoiceListsThePortsAndFindsTheModuleOnTheOneChosen) {
    port.modulePort = 4;
    port.failures[2] = NoPermission("/dev/ttyS1");
    face.pickPortAnswer(4);
    form.command(Command::ChoosePort);
    // Asserted before use, because the next line dereferences the recorded request.
    ASSERT_TRUE(face.lastPortPick());
    const std::vector<PortEntry>& listed = face.lastPortPick()->ports;
    ASSERT_EQ(listed.size(), 4u);
    // Port 2 stands after 3 and 4, so a position in the list does not give the port number; the
    // entry's own number has to be used.
    EXPECT_EQ(listed.back().number, 2);   // the port that did not open comes last
    EXPECT_FALSE(listed.back().unavailable.empty());
    // Green marks a module found by manual choice; the search shows the same text in navy.
    EXPECT_EQ(face.linesStartingWith("setLabel Port ").back(),
              "setLabel Port \"KAVLO-01 je priključen na COM4\" green tooltip \"/dev/ttyS3\"");
    EXPECT_TRUE(form.commandEnabled(Command::Write));
    EXPECT_EQ(port.port(), 4);
}

TEST_F(FormTest, ACancelledOrEmptyChoiceLeavesTheModuleCommandsClosed) {
    // Starts with Write enabled, so the check after the cancelled dialog shows that the earlier
    // link was given up.
    findModule();
    face.pickPortAnswer(std::nullopt);
    form.command(Command::ChoosePort);
    EXPECT_FALSE(form.commandEnabled(Command::Write));
    EXPECT_TRUE(form.commandEnabled(Command::ChoosePort));

    // The module sits on port 1 and the user picks 3: the choice tries the picked port and does
    // not go looking on the others.
    port.modulePort = 1;
    face.pickPortAnswer(3);
    form.command(Command::ChoosePort);
    EXPECT_EQ(face.linesStartingWith("setLabel Port ").back(), "setLabel Port \"KAVLO-01 ni priključen\" red");
    EXPECT_FALSE(form.commandEnabled(Command::Write));
    EXPECT_FALSE(form.busy());
}

}  // namespace
}  // namespace kavlo::form
