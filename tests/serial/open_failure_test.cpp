// SPDX-License-Identifier: MIT
// Why a port did not open: the reason TQCCom32 keeps for the port, the Slovenian text the
// window shows, and the log lines of failed opens, writes and hang-ups.
#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QTemporaryDir>

#include <grp.h>
#include <sys/types.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <vector>

#include "os/posix/termios_port.h"
#include "serial/qt_open_failure.h"
#include "serial/qt_serial_log.h"
#include "serial/tqccom32.h"
#include "tests/support/pty_pair.h"
#include "tests/support/sim_process.h"

namespace kavlo {
namespace {

using Reason = OpenFailure::Reason;

// Makes opens fail for real where it can, on pseudo-terminals, a folder and a missing path, then
// follows each failure from the record filled by the open to the text and log line made from it.
// Two guard classes set up the conditions: one takes access to a node away, the other collects log
// messages, and both put the process back when they go out of scope. They change state of the
// whole process (effective user, message handler, logging rules), so their scopes are kept narrow.
// The tests that need a group's name skip themselves when it has none.
std::string GroupOf(const std::string& path) {
    struct stat node {};
    if (::stat(path.c_str(), &node) != 0) return {};
    const group* g = ::getgrgid(node.st_gid);
    return g ? g->gr_name : std::string();
}

// While it lives, `path` cannot be opened for lack of permission: root becomes the
// unprivileged user for the time; anyone else takes the permissions off his own node.
class WithoutPermission {
public:
    explicit WithoutPermission(const std::string& path) : path_(path) {
        // Root passes permission checks whatever the mode bits say, so clearing them would not
        // stop it; it has to give up its effective user instead.
        if (::geteuid() == 0) {
            asNobody_ = ::seteuid(65534) == 0;
        } else {
            struct stat node {};
            ::stat(path.c_str(), &node);
            // The mask keeps the permission and special bits and drops the file type, so the value
            // can go back to chmod as it is.
            mode_ = node.st_mode & 07777;
            ::chmod(path.c_str(), 0);
        }
    }
    ~WithoutPermission() {
        // The way back to root works because seteuid leaves the saved user ID at 0. If the switch
        // failed, asNobody_ is false and mode_ is still -1, so nothing is undone.
        if (asNobody_)
            ::seteuid(0);
        else if (mode_ >= 0)
            ::chmod(path_.c_str(), static_cast<mode_t>(mode_));
    }

private:
    std::string path_;
    bool asNobody_ = false;
    // -1 means no mode was taken; 0 would not do as the mark, being a valid mode.
    int mode_ = -1;
};

// Every message of the serial log category while it lives.
class SerialLog {
public:
    SerialLog() {
        // Set before the handler is installed, because the handler reads it. The handler must
        // convert to a plain function pointer and so cannot capture this, which is why the pointer
        // is static and only one SerialLog may live at a time.
        current_ = this;
        QLoggingCategory::setFilterRules(QStringLiteral("kavlo.serial.debug=true"));
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
            if (QByteArray(context.category) == "kavlo.serial") current_->lines << text;
        });
    }
    ~SerialLog() {
        // The old handler comes back first, so no message can reach the lambda once current_ is
        // null.
        qInstallMessageHandler(previous_);
        QLoggingCategory::setFilterRules(QString());
        current_ = nullptr;
    }
    QStringList lines;

private:
    static inline SerialLog* current_ = nullptr;
    QtMessageHandler previous_;
};

TEST(OpenFailureTest, ReasonKeptPerPortAndLogged) {
    // Must come before the SerialLog below, which switches this category's debug output on.
    EXPECT_FALSE(lcSerial().isDebugEnabled()) << "off unless asked for";

    test::PtyPair denied, held, free;
    ASSERT_TRUE(denied.ok() && held.ok() && free.ok());
    // A flock belongs to the open file description, so this one conflicts with a lock tried
    // through another open of the same path, even in the same process.
    ASSERT_EQ(::flock(held.slave(), LOCK_EX | LOCK_NB), 0);
    QTemporaryDir dir;   // a folder is no serial device
    const std::string folder = dir.path().toStdString();
    const std::string missing = "/dev/kavlo-no-such-device";
    // The position in this list is the COM number, counted from 1: denied is COM1 and free is
    // COM5. The port numbers in the rows below rely on this order.
    test::SetComPorts({QString::fromStdString(denied.path()), QString::fromStdString(held.path()),
                       dir.path(), QString::fromStdString(missing), QString::fromStdString(free.path())});

    struct Case {
        std::int32_t port;
        std::string device;
        Reason reason;
        int error;
        std::string group;
        QString text;
    };
    // Owned by a group other than root's, which the user is not in: joining it is advised.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(denied.path().c_str(), 0, 5), 0);
    }
    // Looked up after the chown, so that it names the group the failed open will find on the node.
    const std::string group = GroupOf(denied.path());
    if (group.empty()) GTEST_SKIP() << "the group of " << denied.path() << " has no name on this machine (/etc/group)";
    const Case cases[] = {
        {1, denied.path(), Reason::Permission, EACCES, group,
         QStringLiteral("ni dovoljenja za dostop (naprava pripada skupini %1): dodajte se v skupino z ukazom "
                        "sudo usermod -aG %1 $USER in se znova prijavite")
             .arg(QString::fromStdString(group))},
        {2, held.path(), Reason::InUse, EWOULDBLOCK, "", QStringLiteral("vrata uporablja drug program")},
        {3, folder, Reason::NotTerminal, ENOTTY, "", QStringLiteral("ni serijska naprava")},
        {4, missing, Reason::NoDevice, ENOENT, "", QStringLiteral("naprava ne obstaja")},
    };
    TQCCom32 com;
    com.SetShowErrors(false);
    SerialLog log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        com.SetPort(c.port);
        {
            // Only the permission row loses its rights; the others must fail for their own reason.
            // The inner scope gives the rights back before the checks run.
            std::optional<WithoutPermission> without;
            if (c.reason == Reason::Permission) without.emplace(c.device);
            EXPECT_FALSE(com.OpenPort());
        }
        const OpenFailure failure = com.LastOpenFailure();
        EXPECT_EQ(failure.reason, c.reason);
        EXPECT_EQ(failure.device, c.device);
        EXPECT_EQ(failure.error, c.error);
        EXPECT_EQ(failure.group, c.group);
        EXPECT_EQ(DescribeOpenFailure(failure), c.text);
        EXPECT_EQ(DeviceExistsButFailed(failure), c.reason != Reason::NoDevice);
        EXPECT_EQ(com.LastOpenFailure(c.port).reason, c.reason) << "kept for the port";
        // Stops the test here because back() on an empty list is undefined.
        ASSERT_FALSE(log.lines.isEmpty());
        EXPECT_EQ(log.lines.back(),
                  QStringLiteral("open %1: %2")
                      .arg(QString::fromStdString(c.device), QString::fromLocal8Bit(std::strerror(c.error))));
    }
    // A port that opens clears its reason; the others keep theirs.
    com.SetPort(5);
    EXPECT_TRUE(com.OpenPort());
    EXPECT_EQ(com.LastOpenFailure().reason, Reason::None);
    EXPECT_EQ(com.LastOpenFailure(5).reason, Reason::None);
    EXPECT_EQ(com.LastOpenFailure(2).reason, Reason::InUse);
    EXPECT_EQ(com.LastOpenFailure(6).reason, Reason::None) << "never tried";
    EXPECT_EQ(DescribePortFailure(2, com.LastOpenFailure(2)),
              QStringLiteral("COM2 (%1): vrata uporablja drug program").arg(QString::fromStdString(held.path())));
}

// Joining the owning group is advised only where it helps: not for a group the user is in
// already, nor for root's.
TEST(OpenFailureTest, GroupAdvisedOnlyWhenJoiningHelps) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to own the node and to change the groups";
    test::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    const gid_t ttyGroup = 5;
    // getgrgid may reuse its result on the next call, so the name is copied into the advice text
    // before anything else looks up a group.
    const group* named = ::getgrgid(ttyGroup);
    if (!named) GTEST_SKIP() << "group " << ttyGroup << " (tty) has no name on this machine (/etc/group)";
    const QString advice = QStringLiteral("ni dovoljenja za dostop (naprava pripada skupini %1): dodajte se v skupino "
                                          "z ukazom sudo usermod -aG %1 $USER in se znova prijavite")
                               .arg(QString::fromLocal8Bit(named->gr_name));
    const QString plain = QStringLiteral("ni dovoljenja za dostop (%1)").arg(QString::fromLocal8Bit(std::strerror(EACCES)));
    struct Case {
        const char* what;
        gid_t owner;
        std::vector<gid_t> ourGroups;
        QString text;
    };
    const Case cases[] = {
        {"a group the user is not in", ttyGroup, {0}, advice},
        {"root's group", 0, {0}, plain},
        {"a group the user is in already", ttyGroup, {0, ttyGroup}, plain},
    };
    // The first call, with size 0, only returns the number of groups; the second fills the list,
    // which is put back after each case.
    std::vector<gid_t> saved(static_cast<size_t>(::getgroups(0, nullptr)));
    ASSERT_GE(::getgroups(static_cast<int>(saved.size()), saved.data()), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::chown(pty.path().c_str(), 0, c.owner), 0);
        // Mode 0600 shuts out the group as well, so the user in the third row is refused although
        // already a member, and only the text differs.
        ASSERT_EQ(::chmod(pty.path().c_str(), 0600), 0);
        ASSERT_EQ(::setgroups(c.ourGroups.size(), c.ourGroups.data()), 0);
        OpenFailure failure;
        // Changing groups and ownership needs root, so both are done before this switch, and the
        // groups are restored only after the return to user 0.
        ASSERT_EQ(::seteuid(65534), 0);
        TermiosPort::Open(pty.path(), {}, &failure);
        ASSERT_EQ(::seteuid(0), 0);
        ASSERT_EQ(::setgroups(saved.size(), saved.data()), 0);
        EXPECT_EQ(failure.reason, Reason::Permission);
        EXPECT_EQ(DescribeOpenFailure(failure), c.text);
    }
}

// A lock file left by a process that is gone, which we may not remove: the reason names
// the file, the process and the command that removes it, as one shell word.
TEST(OpenFailureTest, StaleLockNamedWithItsRemoval) {
    struct Case {
        std::string file;
        QString command;
    };
    // Three forms of quoting are expected. A plain name stays bare. A space or a quote puts it in
    // single quotes, where modem's becomes modem'\''s: close, escaped quote, reopen. A lone byte
    // E8 or an escape character needs the $'...' form, while C4 8D is valid UTF-8 for U+010D and
    // stays readable in single quotes.
    const Case cases[] = {
        {"/run/lock/LCK..ttyUSB0", QStringLiteral("sudo rm /run/lock/LCK..ttyUSB0")},
        {"/run/lock/LCK..my modem's", QStringLiteral("sudo rm '/run/lock/LCK..my modem'\\''s'")},
        {"/run/lock/LCK..modem \xC4\x8D", QStringLiteral("sudo rm '/run/lock/LCK..modem \u010D'")},
        // A byte that is no UTF-8, or a control character: the word still stands for exactly
        // the file's bytes when pasted into a shell.
        {"/run/lock/LCK..usb\xE8", QStringLiteral("sudo rm $'/run/lock/LCK..usb\\xe8'")},
        {"/run/lock/LCK..a'\x1b\\", QStringLiteral("sudo rm $'/run/lock/LCK..a\\'\\x1b\\\\'")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Filled in by hand, so no lock file or process 4242 has to exist.
        OpenFailure failure;
        failure.reason = Reason::InUse;
        failure.staleLockFile = c.file;
        failure.staleLockPid = 4242;
        // In the displayed name fromStdString turns the lone byte E8 into a replacement character;
        // only the command still carries the exact byte, as \xe8.
        EXPECT_EQ(DescribeOpenFailure(failure).toStdString(),
                  QStringLiteral("vrata so zaklenjena z datoteko %1 procesa 4242, ki ne teče več: odstranite jo "
                                 "z ukazom %2")
                      .arg(QString::fromStdString(c.file), c.command)
                      .toStdString());
    }
}

TEST(OpenFailureTest, WriteAndHangUpLogged) {
    using namespace std::chrono_literals;
    SerialLog log;
    test::PtyPair writing, reading;
    ASSERT_TRUE(writing.ok() && reading.ok());
    auto writer = TermiosPort::Open(writing.path(), {});
    auto reader = TermiosPort::Open(reading.path(), {});
    ASSERT_TRUE(writer && reader);
    // Closing the master end is the hang-up. It comes after both opens, which need a live pair.
    writing.closeMaster();
    reading.closeMaster();

    // Nothing is written, so the count is 0. Writing before reading also fixes the order of the
    // two log lines compared below.
    EXPECT_EQ(writer->writeAll("AT\r", 3, 500ms), 0);
    std::string got;
    reader->waitReadable(500ms);
    reader->readAvailable(got);
    EXPECT_FALSE(writer->alive());
    EXPECT_FALSE(reader->alive());
    // The whole list is compared: each port logs its failure once, and neither the successful
    // opens nor the alive() calls add a line.
    EXPECT_EQ(log.lines, (QStringList{QStringLiteral("write %1: %2").arg(QString::fromStdString(writing.path()),
                                                                         QString::fromLocal8Bit(std::strerror(EIO))),
                                      QStringLiteral("hang-up %1: %2").arg(QString::fromStdString(reading.path()),
                                                                           QString::fromLocal8Bit(std::strerror(EIO)))}));
}

}  // namespace
}  // namespace kavlo
