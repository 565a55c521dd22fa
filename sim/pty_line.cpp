// SPDX-License-Identifier: MIT
#include "sim/pty_line.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace kavlo::sim {

PtyLine::~PtyLine() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
}

std::string PtyLine::Open() {
    termios raw{};
    ::cfmakeraw(&raw);
    raw.c_cflag |= CLOCAL | CREAD;
    ::cfsetispeed(&raw, B19200);
    ::cfsetospeed(&raw, B19200);
    char name[256] = {};
    if (::openpty(&master_, &slave_, name, &raw, nullptr) != 0)
        return std::string("openpty failed: ") + std::strerror(errno);
    slavePath_ = name;
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    return {};
}

long PtyLine::Read(std::uint8_t* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(master_, buffer, size);
        if (n > 0) return n;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
        return -1;
    }
}

void PtyLine::Write(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return;
        }
    }
}

void PtyLine::WaitUntilTaken(int limitMs) {
    // The bytes reach the slave's input queue through the kernel's flip buffer, later
    // on a busy machine: first wait until they are seen there, then until the reader
    // has taken them. A reader quick enough to take them between two looks leaves
    // nothing to see; after kArrivalMs they are taken for read.
    constexpr int kStepMs = 1;
    constexpr int kArrivalMs = 1000;
    bool arrived = false;
    for (int waited = 0; waited < limitMs && (arrived || waited < kArrivalMs); waited += kStepMs) {
        int pending = 0;
        if (::ioctl(slave_, FIONREAD, &pending) != 0) return;
        if (pending > 0) arrived = true;
        else if (arrived) return;
        ::usleep(kStepMs * 1000);
    }
}

}  // namespace kavlo::sim
