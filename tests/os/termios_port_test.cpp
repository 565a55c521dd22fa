// SPDX-License-Identifier: MIT
// The termios port: the line settings as flags (a table, no device needed), and what
// opening, reading and closing do on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "os/posix/termios_port.h"
#include "os/posix/uucp_lock.h"
#include "serial/tqccom32.h"
#include "tests/support/other_user.h"
#include "tests/support/pty_pair.h"

namespace kavlo {
namespace {

using namespace std::chrono_literals;

// A terminal as a login shell leaves it: cooked, echoing, 7E2 with flow control.
termios CookedTerminal() {
    termios tio{};
    tio.c_iflag = ICRNL | IXON | IXOFF | IXANY | INPCK | ISTRIP | BRKINT | IGNCR;
    tio.c_oflag = OPOST | ONLCR;
    tio.c_cflag = CS7 | PARENB | PARODD | CSTOPB | HUPCL | CRTSCTS | CREAD;
    tio.c_lflag = ICANON | ECHO | ECHOE | ISIG | IEXTEN;
    tio.c_cc[VMIN] = 5;
    tio.c_cc[VTIME] = 7;
    tio.c_cc[VSTART] = 0x11;
    tio.c_cc[VSTOP] = 0x13;
    cfsetispeed(&tio, B2400);
    cfsetospeed(&tio, B2400);
    return tio;
}

TEST(LineSettingsTest, RawEightNoneOneAtTheRequestedRate) {
    struct Case {
        int baud;
        bool hardwareFlow;
        speed_t speed;
    };
    const Case cases[] = {
        {19200, false, B19200}, {19200, true, B19200}, {9600, false, B9600},
        {115200, true, B115200}, {300, false, B300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.baud << (c.hardwareFlow ? " hardware" : " none"));
        termios tio = CookedTerminal();
        ASSERT_TRUE(ApplyLineSettings(tio, {c.baud, c.hardwareFlow}));
        EXPECT_EQ(cfgetispeed(&tio), c.speed);
        EXPECT_EQ(cfgetospeed(&tio), c.speed);
        EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ(tio.c_cflag & (PARENB | PARODD | CSTOPB), 0u);
        EXPECT_EQ(tio.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
        EXPECT_EQ(tio.c_cflag & HUPCL, 0u) << "DTR must not follow the descriptor's close";
        EXPECT_EQ((tio.c_cflag & CRTSCTS) != 0, c.hardwareFlow);
        EXPECT_EQ(tio.c_iflag & (ICRNL | IXON | IXOFF | IXANY | INPCK | ISTRIP | BRKINT | IGNCR), 0u);
        EXPECT_EQ(tio.c_oflag & OPOST, 0u);
        EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
        EXPECT_EQ(tio.c_cc[VMIN], 0) << "reads take only what is waiting";
        EXPECT_EQ(tio.c_cc[VTIME], 0);
        EXPECT_EQ(tio.c_cc[VSTART], 0x11) << "characters not ours to set stay as read";
        EXPECT_EQ(tio.c_cc[VSTOP], 0x13);
    }
}

TEST(LineSettingsTest, RateWithoutConstantLeavesSettingsAsRead) {
    for (const int baud : {0, -1, 12345, 19201}) {
        SCOPED_TRACE(baud);
        const termios before = CookedTerminal();
        termios tio = before;
        EXPECT_FALSE(ApplyLineSettings(tio, {baud, false}));
        EXPECT_EQ(BaudConstant(baud), static_cast<unsigned>(B0));
        EXPECT_EQ(tio.c_cflag, before.c_cflag);
        EXPECT_EQ(tio.c_lflag, before.c_lflag);
        EXPECT_EQ(cfgetospeed(&tio), B2400);
    }
}

TEST(LineSettingsTest, ModemLinesDropped) {
    EXPECT_EQ(ModemLinesToDrop({19200, false}), TIOCM_DTR | TIOCM_RTS);
    // With flow control the driver raises RTS when it can take bytes; DTR stays off.
    EXPECT_EQ(ModemLinesToDrop({19200, true}), TIOCM_DTR);
}

class TermiosPortTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(pty.ok()); }
    // Why an open of the device fails now; Reason::None when it opens.
    OpenFailure::Reason openFailure() {
        OpenFailure failure;
        TermiosPort::Open(pty.path(), {}, &failure);
        return failure.reason;
    }
    // TIOCGEXCL of the device, as any program sees it; -1 when it cannot be read.
    int exclusiveMode() {
        int exclusive = -1;
        return ::ioctl(pty.slave(), TIOCGEXCL, &exclusive) == 0 ? exclusive : -1;
    }
    bool waitSlaveReadable() {
        pollfd p{pty.slave(), POLLIN, 0};
        return ::poll(&p, 1, 2000) == 1;
    }
    test::PtyPair pty;
};

TEST_F(TermiosPortTest, OpensRawAtTheRequestedRate) {
    auto port = TermiosPort::Open(pty.path(), {19200, false});
    ASSERT_TRUE(port);
    termios tio{};
    ASSERT_EQ(tcgetattr(pty.slave(), &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), B19200);
    EXPECT_EQ(tio.c_lflag & ICANON, 0u);
    EXPECT_EQ(tio.c_cflag & HUPCL, 0u);
}

TEST_F(TermiosPortTest, MissingDeviceCannotBeOpened) {
    OpenFailure failure;
    EXPECT_FALSE(TermiosPort::Open("/dev/kavlo-no-such-device", {}, &failure));
    EXPECT_EQ(failure.reason, OpenFailure::Reason::NoDevice);
    EXPECT_FALSE(TermiosPort::Open("", {}, &failure));
    EXPECT_EQ(failure.reason, OpenFailure::Reason::NoDevice);
}

TEST_F(TermiosPortTest, PortHeldElsewhereIsBusyAndFreedOnClose) {
    {
        auto first = TermiosPort::Open(pty.path(), {});
        ASSERT_TRUE(first);
        EXPECT_EQ(openFailure(), OpenFailure::Reason::InUse);
        EXPECT_EQ(exclusiveMode(), 1);
    }
    // The device side's own descriptor keeps the tty alive: it must not stay exclusive.
    EXPECT_EQ(exclusiveMode(), 0);
    EXPECT_EQ(openFailure(), OpenFailure::Reason::None);

    // Another program's lock.
    ASSERT_EQ(::flock(pty.slave(), LOCK_EX | LOCK_NB), 0);
    OpenFailure failure;
    EXPECT_FALSE(TermiosPort::Open(pty.path(), {}, &failure));
    EXPECT_EQ(failure.reason, OpenFailure::Reason::InUse);
    EXPECT_FALSE(failure.exclusiveOnly);
    ::flock(pty.slave(), LOCK_UN);
    EXPECT_EQ(openFailure(), OpenFailure::Reason::None);
}

// Another program set TIOCEXCL, which does not stop root: the port is in use all the same,
// and its exclusive mode stays as that program set it.
TEST_F(TermiosPortTest, AnotherProgramsExclusiveModeMeansInUse) {
    ASSERT_EQ(::ioctl(pty.slave(), TIOCEXCL), 0);
    OpenFailure failure;
    EXPECT_FALSE(TermiosPort::Open(pty.path(), {}, &failure));
    EXPECT_EQ(failure.reason, OpenFailure::Reason::InUse);
    EXPECT_TRUE(failure.exclusiveOnly) << "no lock names its owner";
    EXPECT_EQ(exclusiveMode(), 1);
    ASSERT_EQ(::ioctl(pty.slave(), TIOCNXCL), 0);
    EXPECT_EQ(openFailure(), OpenFailure::Reason::None);
}

// A program started without standard output (or input, or error) must not take the port
// for it: what it prints would go to the module.
TEST_F(TermiosPortTest, StandardDescriptorNumberIsNeverAPort) {
    for (const int fd : {0, 1, 2}) {
        SCOPED_TRACE(fd);
        std::fflush(nullptr);
        const int saved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
        ASSERT_GE(saved, 3);
        ::close(fd);
        OpenFailure failure;
        const bool opened = TermiosPort::Open(pty.path(), {}, &failure) != nullptr;
        const bool numberFree = ::fcntl(fd, F_GETFD) == -1;
        ::dup2(saved, fd);
        ::close(saved);
        EXPECT_FALSE(opened);
        EXPECT_EQ(failure.error, EBADF);
        EXPECT_TRUE(numberFree) << "the refused descriptor is closed again";
        EXPECT_EQ(openFailure(), OpenFailure::Reason::None) << "nothing of it stays locked";
    }
}

// The lock file that other serial programs honour: made while the port is open, and a
// port whose file names a live process is in use.
TEST_F(TermiosPortTest, UucpLockFileMadeAndHonoured) {
    if (::access(kLockDirectory, W_OK) != 0) GTEST_SKIP() << kLockDirectory << " cannot be written here";
    const std::string file = UucpLock::FileFor(pty.path(), kLockDirectory);
    {
        auto port = TermiosPort::Open(pty.path(), {});
        ASSERT_TRUE(port);
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        char expected[16];
        std::snprintf(expected, sizeof expected, "%10d\n", static_cast<int>(::getpid()));
        EXPECT_EQ(text, expected);
    }
    EXPECT_NE(::access(file.c_str(), F_OK), 0) << "removed on closing";

    {
        std::ofstream(file) << "         1\n";   // init never ends
    }
    termios before{};
    ASSERT_EQ(tcgetattr(pty.slave(), &before), 0);
    EXPECT_EQ(openFailure(), OpenFailure::Reason::InUse);
    termios after{};
    ASSERT_EQ(tcgetattr(pty.slave(), &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag) << "the device is not touched";
    EXPECT_EQ(::access(file.c_str(), F_OK), 0) << "another's lock stays";
    ::unlink(file.c_str());
}

// A module that answers at once may have answered before the port is opened to read:
// opening keeps it; only purge() throws input away.
TEST_F(TermiosPortTest, KeepsWhatArrivedBeforeOpeningUntilPurged) {
    // Raw, as a module's line is kept: a cooked one would turn the CR into a newline.
    termios raw{};
    ASSERT_EQ(tcgetattr(pty.slave(), &raw), 0);
    cfmakeraw(&raw);
    ASSERT_EQ(tcsetattr(pty.slave(), TCSANOW, &raw), 0);
    ASSERT_TRUE(pty.send("early\r"));
    ASSERT_TRUE(waitSlaveReadable());
    {
        auto port = TermiosPort::Open(pty.path(), {});
        ASSERT_TRUE(port);
        std::string got;
        port->readAvailable(got);
        EXPECT_EQ(got, "early\r");
    }
    ASSERT_TRUE(pty.send("old\r"));
    ASSERT_TRUE(waitSlaveReadable());
    auto port = TermiosPort::Open(pty.path(), {});
    ASSERT_TRUE(port);
    port->purge();
    std::string got;
    EXPECT_EQ(port->readAvailable(got), 0);
    ASSERT_TRUE(pty.send("new\r"));
    ASSERT_TRUE(port->waitReadable(2000ms));
    port->readAvailable(got);
    EXPECT_EQ(got, "new\r");
    EXPECT_TRUE(port->alive());
}

// Probing a terminal (the search, the port picker, a listing of ports) opens and closes
// it: a cooked terminal stays cooked, with every setting it had.
TEST_F(TermiosPortTest, SettingsFoundAtOpeningComeBackAtClosing) {
    termios cooked = CookedTerminal();
    ASSERT_EQ(tcsetattr(pty.slave(), TCSANOW, &cooked), 0);
    termios before{};
    ASSERT_EQ(tcgetattr(pty.slave(), &before), 0);
    for (const int baud : {19200, 9600}) {
        SCOPED_TRACE(baud);
        {
            auto port = TermiosPort::Open(pty.path(), {baud, false});
            ASSERT_TRUE(port);
            termios raw{};
            ASSERT_EQ(tcgetattr(pty.slave(), &raw), 0);
            ASSERT_EQ(raw.c_lflag & ICANON, 0u) << "raw while open";
        }
        termios after{};
        ASSERT_EQ(tcgetattr(pty.slave(), &after), 0);
        EXPECT_EQ(after.c_iflag, before.c_iflag);
        EXPECT_EQ(after.c_oflag, before.c_oflag);
        EXPECT_EQ(after.c_cflag, before.c_cflag);
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
        EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
        EXPECT_EQ(after.c_cc[VTIME], before.c_cc[VTIME]);
    }
}

// Only a terminal is a port: a file, a folder, /dev/null or a disk is refused before a
// byte reaches it, and no lock is made for it.
TEST(NotATerminalTest, RefusedAndNeverWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    const std::string file = folder + "/victim.kavlo";
    const std::string content = "KAVLO-01 configuration, not a port";
    std::ofstream(file) << content;
    const std::string link = folder + "/link-to-file";
    ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
    std::vector<std::string> paths = {file, link, folder, "/dev/null"};
    // A disk's node (a loop device number), where root may make one.
    const std::string disk = folder + "/disk";
    if (::mknod(disk.c_str(), S_IFBLK | 0600, makedev(7, 250)) == 0) paths.push_back(disk);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        OpenFailure failure;
        EXPECT_FALSE(TermiosPort::Open(path, {}, &failure));
        EXPECT_EQ(failure.reason, OpenFailure::Reason::NotTerminal);
        EXPECT_EQ(DescribeOpenFailure(failure), QStringLiteral("ni serijska naprava"));
        EXPECT_NE(::access(UucpLock::FileFor(path, kLockDirectory).c_str(), F_OK), 0) << "no lock file";

        TQCCom32 com;
        com.SetShowErrors(false);
        com.SetDevice(path);
        EXPECT_FALSE(com.WriteText("\x01GETPAR\r"));
        EXPECT_EQ(com.LastOpenFailure().reason, OpenFailure::Reason::NotTerminal);
    }
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), content);
}

TEST_F(TermiosPortTest, WritesReachTheDevice) {
    auto port = TermiosPort::Open(pty.path(), {});
    ASSERT_TRUE(port);
    const std::string frame("\x01VER?\r\x00\x0D", 8);
    EXPECT_EQ(port->writeAll(frame.data(), static_cast<int>(frame.size()), 1000ms), 8);
    port.reset();
    EXPECT_EQ(pty.received(), frame);
}

TEST_F(TermiosPortTest, VanishedDeviceEndsReadsAndWrites) {
    auto port = TermiosPort::Open(pty.path(), {});
    ASSERT_TRUE(port);
    ASSERT_TRUE(pty.send("AB"));
    ASSERT_TRUE(port->waitReadable(2000ms));
    std::string got;
    port->readAvailable(got);
    pty.closeMaster();
    // The hang-up is noticed within a few slices, not at some time-out.
    for (int i = 0; i < 100 && port->alive(); ++i) {
        port->waitReadable(10ms);
        port->readAvailable(got);
    }
    EXPECT_FALSE(port->alive());
    EXPECT_EQ(got, "AB");
    EXPECT_EQ(port->writeAll("x", 1, 100ms), 0);
    EXPECT_EQ(port->bytesWaiting(), 0);
}

// A USB adapter pulled out or a modem line dropped hangs the terminal up: reads then end
// with end of file, not with an error as on a pseudo-terminal whose other side closed.
TEST_F(TermiosPortTest, HungUpTerminalIsGone) {
    auto port = TermiosPort::Open(pty.path(), {});
    ASSERT_TRUE(port);
    if (::ioctl(pty.slave(), TIOCVHANGUP) != 0) GTEST_SKIP() << "no right to hang a terminal up here";
    std::string got;
    for (int i = 0; i < 100 && port->alive(); ++i) {
        port->waitReadable(10ms);
        port->readAvailable(got);
    }
    EXPECT_FALSE(port->alive());
    EXPECT_EQ(got, "");
}

// Most users are not root: for them another program's TIOCEXCL makes the open itself
// fail (EBUSY), which is "in use" and not the system's text.
TEST_F(TermiosPortTest, ExclusivePortIsInUseForAUserWhoIsNotRoot) {
    ASSERT_EQ(::chmod(pty.path().c_str(), 0666), 0);
    ASSERT_EQ(::ioctl(pty.slave(), TIOCEXCL), 0);
    const std::string path = pty.path();
    const int reason = test::RunAsOtherUser([&] {
        OpenFailure failure;
        if (TermiosPort::Open(path, {}, &failure)) return 100;
        return failure.error == EBUSY && failure.exclusiveOnly ? static_cast<int>(failure.reason) : 101;
    });
    if (reason == test::kNoOtherUser)
        GTEST_SKIP() << "no user to run as who cannot signal PID 1 here (root could not become nobody, or "
                        "nobody owns PID 1, as in some containers)";
    EXPECT_EQ(reason, static_cast<int>(OpenFailure::Reason::InUse)) << "100: opened, 101: not EBUSY in exclusive mode";
    EXPECT_EQ(exclusiveMode(), 1);
}

}  // namespace
}  // namespace kavlo
