// SPDX-License-Identifier: MIT
// The binding of COM numbers to devices: once bound, an open of a number reaches the
// device it was bound to or nothing, whatever the COM map or a symbolic link says later.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "os/com_port_binding.h"
#include "os/posix/device_identity_posix.h"
#include "os/posix/uucp_lock.h"
#include "serial/tqccom32.h"
#include "tests/support/pty_pair.h"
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

// A node made again on the same device number (what a re-plugged device gets) is another
// device until a new search binds it. The node is the pseudo-terminal multiplexer's
// number, a terminal that opens anywhere in /dev.
TEST(ComPortBindingTest, NodeMadeAgainIsAnotherDevice) {
    if (::geteuid() != 0) GTEST_SKIP() << "making device nodes needs root";
    // In /dev: a temporary folder may be on a file system that ignores device nodes.
    const std::string node = "/dev/ttyKAVLO" + std::to_string(::getpid());
    const std::string fresh = node + "-fresh";
    struct Remove {
        std::string path;
        ~Remove() { ::unlink(path.c_str()); }
    } removeNode{node};
    const dev_t multiplexer = makedev(5, 2);
    ASSERT_EQ(::mknod(node.c_str(), S_IFCHR | 0600, multiplexer), 0);
    test::SetComPorts({QString::fromStdString(node)});

    TQCCom32 com;
    com.SetShowErrors(false);
    com.SetPortBinding(BindComPorts());
    EXPECT_EQ(com.WriteTextCount("A"), 1);

    // Made while the old one still stands, so it cannot get the old inode back.
    ASSERT_EQ(::mknod(fresh.c_str(), S_IFCHR | 0600, multiplexer), 0);
    ASSERT_EQ(::rename(fresh.c_str(), node.c_str()), 0);
    EXPECT_EQ(com.WriteTextCount("B"), 0);
    EXPECT_EQ(com.LastOpenFailure().reason, OpenFailure::Reason::NoDevice);

    com.SetPortBinding(BindComPorts());
    EXPECT_EQ(com.WriteTextCount("C"), 1);
}

// A USB adapter is told by where it sits on the bus and its serial number, which stay when
// it is plugged in again (its node is made anew); another adapter on the same device
// number differs in them. A sysfs of the test's own stands for /sys.
TEST(DeviceIdentityTest, UsbAdapterByBusPlaceAndSerial) {
    QTemporaryDir sys;
    ASSERT_TRUE(sys.isValid());
    const auto makeAdapter = [&](const QString& place, const QByteArray& serial) {
        const QString usb = sys.filePath("devices/pci0/usb1/" + place);
        const QString tty = usb + "/" + place + ":1.0/ttyUSB0/tty/ttyUSB0";
        QDir().mkpath(tty);
        QFile vendor(usb + "/idVendor");
        vendor.open(QIODevice::WriteOnly);
        vendor.write("0403\n");
        if (!serial.isEmpty()) {
            QFile file(usb + "/serial");
            file.open(QIODevice::WriteOnly);
            file.write(serial + "\n");
        }
        QDir().mkpath(sys.filePath("dev/char"));
        QFile::remove(sys.filePath("dev/char/188:0"));
        return QFile::link(tty, sys.filePath("dev/char/188:0"));
    };
    const auto identity = [&](ino_t inode) {
        struct stat node {};
        node.st_mode = S_IFCHR | 0660;
        node.st_rdev = makedev(188, 0);
        node.st_ino = inode;
        return IdentityOfNode(node, sys.path().toStdString());
    };
    ASSERT_TRUE(makeAdapter("1-2", "A10K5XYZ"));
    const DeviceIdentity bound = identity(100);
    EXPECT_EQ(bound.usbDevice, "devices/pci0/usb1/1-2");
    EXPECT_EQ(bound.usbSerial, "A10K5XYZ");

    struct Case {
        const char* what;
        QString place;
        QByteArray serial;
        bool same;
    };
    const Case cases[] = {
        {"the same adapter plugged in again", "1-2", "A10K5XYZ", true},
        {"another adapter in the same socket", "1-2", "B77Q1ABC", false},
        {"the same serial in another socket", "1-3", "A10K5XYZ", false},
        {"an adapter without a serial number", "1-2", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(sys.filePath("devices")).removeRecursively();
        ASSERT_TRUE(makeAdapter(c.place, c.serial));
        EXPECT_EQ(identity(200).sameDevice(bound), c.same);
    }
}

}  // namespace
}  // namespace kavlo
