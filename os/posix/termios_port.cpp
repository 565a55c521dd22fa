// SPDX-License-Identifier: MIT
#include "os/posix/termios_port.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "os/posix/device_identity_posix.h"
#include "os/posix/port_lock_backend.h"
#include "os/serial_log.h"

namespace kavlo {

namespace {

struct BaudEntry {
    int baud;
    speed_t constant;
};

constexpr BaudEntry kBaudTable[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},
    {150, B150},       {200, B200},       {300, B300},       {600, B600},
    {1200, B1200},     {1800, B1800},     {2400, B2400},     {4800, B4800},
    {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
    {115200, B115200}, {230400, B230400}, {460800, B460800}, {500000, B500000},
    {576000, B576000}, {921600, B921600}, {1000000, B1000000},
};

int RetryOnEintr(auto call) {
    int result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

// True when the user is in group `gid`: in this process's groups, or in the group list
// the system keeps for him (joined, but not logged in again since).
bool UserInGroup(gid_t gid) {
    if (::getegid() == gid) return true;
    std::vector<gid_t> groups(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)));
    if (::getgroups(static_cast<int>(groups.size()), groups.data()) >= 0 &&
        std::find(groups.begin(), groups.end(), gid) != groups.end())
        return true;
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return false;
    int count = 64;
    std::vector<gid_t> listed(static_cast<size_t>(count));
    if (::getgrouplist(found->pw_name, found->pw_gid, listed.data(), &count) < 0) {
        listed.resize(static_cast<size_t>(count));
        if (::getgrouplist(found->pw_name, found->pw_gid, listed.data(), &count) < 0) return false;
    }
    listed.resize(static_cast<size_t>(count));
    return std::find(listed.begin(), listed.end(), gid) != listed.end();
}

// The name of the group that owns the device node, when joining it is the advice to give:
// "" when it cannot be told, when the user is in it already, or when it is root's.
std::string GroupToJoin(const std::string& path) {
    struct stat node {};
    if (::stat(path.c_str(), &node) != 0 || node.st_gid == 0 || UserInGroup(node.st_gid)) return {};
    group entry{};
    group* found = nullptr;
    std::vector<char> buffer(4096);
    while (::getgrgid_r(node.st_gid, &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    return found ? found->gr_name : std::to_string(node.st_gid);
}

OpenFailure::Reason ReasonOfOpenError(int error) {
    switch (error) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
    case ENOTDIR:
        return OpenFailure::Reason::NoDevice;
    case EACCES:
    case EPERM:
        return OpenFailure::Reason::Permission;
    case EBUSY:
        return OpenFailure::Reason::InUse;
    default:
        return OpenFailure::Reason::Other;
    }
}

int ToPollMs(std::chrono::milliseconds timeout) {
    return static_cast<int>(std::clamp<long long>(timeout.count(), 0, 60'000));
}

}  // namespace

unsigned BaudConstant(int baud) {
    for (const auto& entry : kBaudTable)
        if (entry.baud == baud) return entry.constant;
    return B0;
}

bool ApplyLineSettings(termios& tio, const LineSettings& settings) {
    const speed_t speed = BaudConstant(settings.baud);
    if (speed == B0) return false;
    termios changed = tio;
    cfmakeraw(&changed);
    changed.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
    changed.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | HUPCL | CRTSCTS);
    changed.c_cflag |= CS8 | CLOCAL | CREAD;
    if (settings.hardwareFlow) changed.c_cflag |= CRTSCTS;
    changed.c_cc[VMIN] = 0;
    changed.c_cc[VTIME] = 0;
    if (cfsetispeed(&changed, speed) != 0 || cfsetospeed(&changed, speed) != 0) return false;
    tio = changed;
    return true;
}

int ModemLinesToDrop(const LineSettings& settings) {
    return settings.hardwareFlow ? TIOCM_DTR : TIOCM_DTR | TIOCM_RTS;
}

std::unique_ptr<TermiosPort> TermiosPort::Open(const std::string& path, const LineSettings& settings,
                                               OpenFailure* failure, const DeviceIdentity* expected,
                                               const UucpLock* held) {
    OpenFailure local;
    OpenFailure& why = failure ? *failure : local;
    why = OpenFailure{};
    why.device = path;
    auto fail = [&](OpenFailure::Reason reason, int error) {
        why.reason = reason;
        why.error = error;
        if (error != 0) why.systemText = std::strerror(error);
        if (reason == OpenFailure::Reason::Permission) why.group = GroupToJoin(path);
        LogSerial("open %s: %s", path.empty() ? "(no device)" : path.c_str(),
                error != 0 ? std::strerror(error) : "no device");
        return std::unique_ptr<TermiosPort>();
    };
    if (path.empty()) return fail(OpenFailure::Reason::NoDevice, 0);
    // A rate the driver has no constant for is a setting error: the device is not touched.
    if (BaudConstant(settings.baud) == B0) return fail(OpenFailure::Reason::Other, EINVAL);
    if (expected) {
        int error = 0;
        const auto found = IdentityOfPath(path, &error);
        if (!found) return fail(ReasonOfOpenError(error), error);
        if (!found->sameDevice(*expected)) return fail(OpenFailure::Reason::NoDevice, ENODEV);
    }

    // A file, a disk or a directory is not opened at all: opening alone is harmless, but
    // nothing is to be locked, flushed or written there.
    if (struct stat node {}; ::stat(path.c_str(), &node) == 0 && !S_ISCHR(node.st_mode))
        return fail(OpenFailure::Reason::NotTerminal, ENOTTY);

    UucpLock lock;
    // A device command may hold the lock over its opens already.
    if (LockOwner owner; !(held && held->covers(path)) && !lock.take(path, kLockDirectory, &owner, held)) {
        LogSerial("open %s: lock file %s names process %d%s", path.c_str(), owner.file.c_str(),
                static_cast<int>(owner.pid), owner.stale ? ", which is gone" : "");
        (owner.stale ? why.staleLockFile : why.lockFile) = owner.file;
        (owner.stale ? why.staleLockPid : why.lockPid) = owner.pid;
        return fail(OpenFailure::Reason::InUse, EBUSY);
    }

    const int fd = RetryOnEintr(
        [&] { return ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC); });
    if (fd < 0) {
        const int error = errno;
        // A terminal refuses a second open in another program's exclusive mode; the lock
        // file, which no one else holds, does not say whose.
        why.exclusiveOnly = error == EBUSY;
        return fail(ReasonOfOpenError(error), error);
    }
    // Descriptors 0 to 2 are standard input, output and error, which the program was
    // started without: what it prints would go to the module.
    if (fd <= 2) {
        ::close(fd);
        return fail(OpenFailure::Reason::Other, EBADF);
    }
    std::unique_ptr<TermiosPort> port(new TermiosPort(fd, path, std::move(lock)));
    port->baud_ = settings.baud;
    // The path may have been pointed elsewhere since it was looked at.
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISCHR(opened.st_mode)) return fail(OpenFailure::Reason::NotTerminal, ENOTTY);
    if (expected && !IdentityOfNode(opened).sameDevice(*expected))
        return fail(OpenFailure::Reason::NoDevice, ENODEV);

    // Only a terminal is a serial port: anything else is never written, nor locked.
    port->found_ = std::make_unique<termios>();
    if (::tcgetattr(fd, port->found_.get()) != 0) {
        const int error = errno;
        return fail(error == ENOTTY || error == EINVAL ? OpenFailure::Reason::NotTerminal
                                                       : ReasonOfOpenError(error),
                    error);
    }

    // A lock held by another program (or another descriptor of ours) means the port is
    // taken, even for root, whom TIOCEXCL does not stop.
    if (RetryOnEintr([fd] { return ::flock(fd, LOCK_EX | LOCK_NB); }) != 0)
        return fail(OpenFailure::Reason::InUse, errno);
    // So does another program's TIOCEXCL, which root gets past; it stays that program's.
    if (int exclusive = 0; ::ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0) {
        why.exclusiveOnly = true;
        return fail(OpenFailure::Reason::InUse, EBUSY);
    }
    if (::ioctl(fd, TIOCEXCL) == 0) port->exclusive_ = true;

    termios tio = *port->found_;
    if (!ApplyLineSettings(tio, settings)) return fail(OpenFailure::Reason::Other, EINVAL);
    if (RetryOnEintr([&] { return ::tcsetattr(fd, TCSANOW, &tio); }) != 0) {
        const int error = errno;
        return fail(ReasonOfOpenError(error), error);
    }
    port->restore_ = true;
    // After tcsetattr, which may have raised them. A pseudo-terminal has no lines.
    int lines = ModemLinesToDrop(settings);
    ::ioctl(fd, TIOCMBIC, &lines);
    // The input is kept: a module that answers at once may have answered already. Only
    // purge() discards it.
    return port;
}

std::unique_ptr<SerialPort> OpenSerialPort(const std::string& path, const LineSettings& settings,
                                           OpenFailure* failure, const DeviceIdentity* expected,
                                           const PortLock* held) {
    return TermiosPort::Open(path, settings, failure, expected, held ? &held->backend().lock : nullptr);
}

bool TermiosPort::drainOutput() {
    int queued = 0;
    if (!alive_ || ::ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued <= 0) return true;
    const auto wire = std::chrono::milliseconds(
        static_cast<long long>(queued) * 10 * 1000 * 2 / std::max(baud_, 50) + 20);
    const auto until = Clock::now() + std::min<std::chrono::milliseconds>(wire, std::chrono::seconds(2));
    while (Clock::now() < until && ::ioctl(fd_, TIOCOUTQ, &queued) == 0 && queued > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return queued <= 0;
}

TermiosPort::TermiosPort(int fd, std::string path, UucpLock lock)
    : fd_(fd), path_(std::move(path)), lock_(std::move(lock)) {}

TermiosPort::~TermiosPort() {
    if (fd_ < 0) return;
    // Drop what is still queued after its time, so that close() cannot block on a line
    // held by flow control. Output that has drained is not flushed: on a pseudo-terminal
    // that would discard what the other end has not read yet.
    if (!drainOutput()) ::tcflush(fd_, TCOFLUSH);
    // The settings go back as they were found: probing a terminal changes nothing.
    if (restore_) RetryOnEintr([this] { return ::tcsetattr(fd_, TCSANOW, found_.get()); });
    // The other end (a simulated module) may keep its own descriptor of this tty, which
    // would otherwise stay exclusive after we let go.
    if (exclusive_) ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
}

void TermiosPort::markGone(const char* what, int error) {
    if (alive_) LogSerial("%s %s: %s", what, path_.c_str(), std::strerror(error));
    alive_ = false;
}

int TermiosPort::bytesWaiting() const {
    int count = 0;
    if (!alive_ || ::ioctl(fd_, FIONREAD, &count) != 0) return 0;
    return count;
}

void TermiosPort::purge() {
    if (alive_) ::tcflush(fd_, TCIOFLUSH);
}

int TermiosPort::readAvailable(std::string& out) {
    if (!alive_) return 0;
    const bool expected = readable_;
    const bool hungUp = hungUp_;
    readable_ = false;
    int total = 0;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<size_t>(n));
            total += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) break;
        // read() == 0: nothing waiting (a raw tty with VMIN 0 says so), or end of file
        // when poll() had just reported something to read.
        if (n < 0) markGone("hang-up", errno);
        else if (total == 0 && expected) markGone("hang-up", EIO);
        break;
    }
    if (hungUp && total == 0) markGone("hang-up", EIO);
    return total;
}

bool TermiosPort::waitReadable(std::chrono::milliseconds timeout) {
    if (!alive_) return true;
    pollfd p{fd_, POLLIN, 0};
    const int result = ::poll(&p, 1, ToPollMs(timeout));
    if (result <= 0) return false;   // time-out, or a signal: the caller checks its deadline
    if (p.revents & POLLIN) readable_ = true;
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) hungUp_ = true;
    return true;
}

int TermiosPort::writeAll(const char* data, int size, std::chrono::milliseconds limit) {
    if (!alive_) return 0;
    const auto deadline = Clock::now() + limit;
    int written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd_, data + written, static_cast<size_t>(size - written));
        if (n > 0) {
            written += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                LogSerial("write %s: %d of %d bytes taken in %lld ms", path_.c_str(), written, size,
                        static_cast<long long>(limit.count()));
                break;
            }
            pollfd p{fd_, POLLOUT, 0};
            if (::poll(&p, 1, ToPollMs(left)) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
                markGone("write (hang-up)", EIO);
                break;
            }
            continue;
        }
        if (n < 0) {
            markGone("write", errno);   // EIO and the like: the device has gone
        } else {
            LogSerial("write %s: nothing taken", path_.c_str());   // give up
        }
        break;
    }
    return written;
}

}  // namespace kavlo
