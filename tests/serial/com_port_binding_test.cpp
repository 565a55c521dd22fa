// SPDX-License-Identifier: MIT
// The binding of COM numbers to devices: once bound, an open of a number reaches the
// device it was bound to or nothing, whatever the COM map or a symbolic link says later.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <termios.h>

#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "serial/com_port_binding.h"
#include "serial/tqccom32.h"
#include "serial/uucp_lock.h"
#include "tests/serial/pty_pair.h"
#include "tests/support/sim_process.h"

namespace kavlo {
namespace {

QString PathOf(const test::PtyPair& pty) { return QString::fromStdString(pty.path()); }

TEST(ComPortBindingTest, OpensHoldToTheBoundDevice) {
    test::PtyPair first, second;
    ASSERT_TRUE(first.ok() && second.ok());
    QTemporaryDir dir;
    const QString link = dir.filePath("by-id-adapter");   // as /dev/serial/by-id/...
    const QString later = dir.filePath("plugged-in-later");
    ASSERT_TRUE(QFile::link(PathOf(first), link));
    test::SetComPorts({link, QString(), later});

    TQCCom32 com;
    com.SetShowErrors(false);
    com.SetPortBinding(BindComPorts());
    ASSERT_TRUE(com.PortBinding());
    EXPECT_EQ(com.PortBinding()->device(1).path, link.toStdString());
    EXPECT_TRUE(com.PortBinding()->device(1).identity);
    EXPECT_EQ(com.PortBinding()->device(2).path, "");
    EXPECT_EQ(com.PortBinding()->device(3).path, "") << "nothing there when bound";
    EXPECT_EQ(com.DevicePath(1), link);

    // The map changes: COM1 is still the device bound.
    test::SetComPorts({PathOf(second)});
    EXPECT_EQ(com.WriteTextCount("A"), 1);
    EXPECT_EQ(first.received(), "A");

    // The link now leads to another device: COM1 cannot be opened, and the other device
    // is left as it was.
    termios before{};
    ASSERT_EQ(tcgetattr(second.slave(), &before), 0);
    ASSERT_TRUE(QFile::remove(link) && QFile::link(PathOf(second), link));
    com.SetPort(1);
    EXPECT_EQ(com.WriteTextCount("B"), 0);
    EXPECT_EQ(com.LastOpenFailure().reason, OpenFailure::Reason::NoDevice);
    EXPECT_EQ(com.LastOpenFailure().error, ENODEV);
    EXPECT_EQ(second.received(), "");
    termios after{};
    ASSERT_EQ(tcgetattr(second.slave(), &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag) << "its settings untouched";
    EXPECT_EQ(first.received(), "");

    // A device that appears under a number bound to none stays unused.
    ASSERT_TRUE(QFile::link(PathOf(first), later));
    com.SetPort(3);
    EXPECT_EQ(com.WriteTextCount("C"), 0);
    EXPECT_EQ(com.LastOpenFailure().reason, OpenFailure::Reason::NoDevice);
    EXPECT_EQ(first.received(), "");

    // Binding again takes what the map names now.
    com.SetPortBinding(BindComPorts());
    com.SetPort(1);
    EXPECT_EQ(com.WriteTextCount("D"), 1);
    EXPECT_EQ(second.received(), "D");
}

// The bound device is looked for before anything is done to what the path leads to now:
// not even the other device's lock file is looked at, so its being in use does not hide
// that the bound device has gone.
TEST(ComPortBindingTest, OtherDeviceBehindTheBoundPathIsNeverOpened) {
    if (::access(kLockDirectory, W_OK) != 0) GTEST_SKIP() << kLockDirectory << " cannot be written here";
    test::PtyPair first, second;
    ASSERT_TRUE(first.ok() && second.ok());
    QTemporaryDir dir;
    const QString link = dir.filePath("by-id-adapter");
    ASSERT_TRUE(QFile::link(PathOf(first), link));
    test::SetComPorts({link});
    TQCCom32 com;
    com.SetShowErrors(false);
    com.SetPortBinding(BindComPorts());

    ASSERT_TRUE(QFile::remove(link) && QFile::link(PathOf(second), link));
    const std::string lock = UucpLock::FileFor(second.path(), kLockDirectory);
    { std::ofstream(lock) << "         1\n"; }   // another program holds the other device
    com.SetPort(1);
    EXPECT_EQ(com.WriteTextCount("B"), 0);
    EXPECT_EQ(com.LastOpenFailure().reason, OpenFailure::Reason::NoDevice);
    EXPECT_EQ(second.received(), "");
    ::unlink(lock.c_str());
}

}  // namespace
}  // namespace kavlo
