// SPDX-License-Identifier: MIT
#include "serial/uucp_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace kavlo {

namespace {

// The PID a lock file holds, or 0 when it holds none that can be read.
pid_t PidIn(const std::string& file) {
    std::ifstream in(file);
    long pid = 0;
    if (!(in >> pid) || pid <= 0 || pid > INT_MAX) return 0;
    return static_cast<pid_t>(pid);
}

bool ProcessLives(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Writes our PID into a file of its own next to `file`; its path, or "" when the folder
// cannot be written.
std::string WriteOwnFile(const std::string& file) {
    const std::string own = file + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(own.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return {};
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(::getpid()));
    const bool written = ::write(fd, text, static_cast<size_t>(length)) == length;
    ::close(fd);
    if (!written) {
        ::unlink(own.c_str());
        return {};
    }
    return own;
}

}  // namespace

UucpLock& UucpLock::operator=(UucpLock&& other) noexcept {
    if (this != &other) {
        release();
        file_ = std::move(other.file_);
        other.file_.clear();
    }
    return *this;
}

std::string UucpLock::FileFor(const std::string& devicePath, const std::string& dir) {
    char* real = ::realpath(devicePath.c_str(), nullptr);
    std::string name = real ? real : devicePath;
    std::free(real);
    if (name.rfind("/dev/", 0) == 0)
        name.erase(0, 5);
    else if (const auto slash = name.rfind('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    for (char& c : name)
        if (c == '/') c = '_';
    return dir + "/LCK.." + name;
}

bool UucpLock::take(const std::string& devicePath, const std::string& dir, pid_t* owner) {
    release();
    const std::string file = FileFor(devicePath, dir);
    // Twice: a stale file removed, or another program's file gone between the looks.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (::access(file.c_str(), F_OK) == 0) {
            const pid_t pid = PidIn(file);
            if (pid != 0 && ProcessLives(pid)) {
                if (owner) *owner = pid;
                return false;
            }
            ::unlink(file.c_str());   // stale, or unreadable: nobody holds it
        }
        const std::string own = WriteOwnFile(file);
        if (own.empty()) return true;   // a folder we cannot write: no lock of ours
        // link() makes the lock whole or not at all, and fails if another came first.
        const bool linked = ::link(own.c_str(), file.c_str()) == 0;
        const int error = errno;
        ::unlink(own.c_str());
        if (linked) {
            file_ = file;
            return true;
        }
        if (error != EEXIST) return true;   // a folder without links: no lock of ours
    }
    if (owner) *owner = PidIn(file);
    return false;
}

void UucpLock::release() {
    if (file_.empty()) return;
    // Only our own file: another program may have replaced a stale one meanwhile.
    if (PidIn(file_) == ::getpid()) ::unlink(file_.c_str());
    file_.clear();
}

}  // namespace kavlo
