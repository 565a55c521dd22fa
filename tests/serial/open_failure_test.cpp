// SPDX-License-Identifier: MIT
// Why a port did not open: the reason TQCCom32 keeps for the port, the Slovenian text the
// window shows, and the log lines of failed opens, writes and hang-ups.
#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QTemporaryDir>

#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

#include "serial/open_failure.h"
#include "serial/serial_log.h"
#include "serial/termios_port.h"
#include "serial/tqccom32.h"
#include "tests/serial/pty_pair.h"
#include "tests/support/sim_process.h"

namespace kavlo {
namespace {

using Reason = OpenFailure::Reason;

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
        if (::geteuid() == 0) {
            asNobody_ = ::seteuid(65534) == 0;
        } else {
            struct stat node {};
            ::stat(path.c_str(), &node);
            mode_ = node.st_mode & 07777;
            ::chmod(path.c_str(), 0);
        }
    }
    ~WithoutPermission() {
        if (asNobody_)
            ::seteuid(0);
        else if (mode_ >= 0)
            ::chmod(path_.c_str(), static_cast<mode_t>(mode_));
    }

private:
    std::string path_;
    bool asNobody_ = false;
    int mode_ = -1;
};

// Every message of the serial log category while it lives.
class SerialLog {
public:
    SerialLog() {
        current_ = this;
        QLoggingCategory::setFilterRules(QStringLiteral("kavlo.serial.debug=true"));
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
            if (QByteArray(context.category) == "kavlo.serial") current_->lines << text;
        });
    }
    ~SerialLog() {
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
    EXPECT_FALSE(lcSerial().isDebugEnabled()) << "off unless asked for";

    test::PtyPair denied, held, free;
    ASSERT_TRUE(denied.ok() && held.ok() && free.ok());
    ASSERT_EQ(::flock(held.slave(), LOCK_EX | LOCK_NB), 0);
    QTemporaryDir dir;   // a folder is no serial device
    const std::string folder = dir.path().toStdString();
    const std::string missing = "/dev/kavlo-no-such-device";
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
    const std::string group = GroupOf(denied.path());
    ASSERT_FALSE(group.empty());
    const Case cases[] = {
        {1, denied.path(), Reason::Permission, EACCES, group,
         QStringLiteral("ni dovoljenja za dostop (naprava pripada skupini %1): dodajte se v skupino z ukazom "
                        "sudo usermod -aG %1 $USER in se znova prijavite")
             .arg(QString::fromStdString(group))},
        {2, held.path(), Reason::InUse, EWOULDBLOCK, "", QStringLiteral("vrata uporablja drug program")},
        {3, folder, Reason::Other, EISDIR, "", QString::fromLocal8Bit(std::strerror(EISDIR))},
        {4, missing, Reason::NoDevice, ENOENT, "", QStringLiteral("naprava ne obstaja")},
    };
    TQCCom32 com;
    com.SetShowErrors(false);
    SerialLog log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        com.SetPort(c.port);
        {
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

TEST(OpenFailureTest, WriteAndHangUpLogged) {
    using namespace std::chrono_literals;
    SerialLog log;
    test::PtyPair writing, reading;
    ASSERT_TRUE(writing.ok() && reading.ok());
    auto writer = TermiosPort::Open(writing.path(), {});
    auto reader = TermiosPort::Open(reading.path(), {});
    ASSERT_TRUE(writer && reader);
    writing.closeMaster();
    reading.closeMaster();

    EXPECT_EQ(writer->writeAll("AT\r", 3, 500ms), 0);
    std::string got;
    reader->waitReadable(500ms);
    reader->readAvailable(got);
    EXPECT_FALSE(writer->alive());
    EXPECT_FALSE(reader->alive());
    EXPECT_EQ(log.lines, (QStringList{QStringLiteral("write %1: %2").arg(QString::fromStdString(writing.path()),
                                                                         QString::fromLocal8Bit(std::strerror(EIO))),
                                      QStringLiteral("hang-up %1: %2").arg(QString::fromStdString(reading.path()),
                                                                           QString::fromLocal8Bit(std::strerror(EIO)))}));
}

}  // namespace
}  // namespace kavlo
