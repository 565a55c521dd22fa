// SPDX-License-Identifier: MIT
#include "os/posix/uucp_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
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

// `file` does not stand in the way: it does not exist, or it was stale and is removed
// now. Otherwise `owner` says who holds it.
bool Released(const std::string& file, LockOwner* owner) {
    if (::access(file.c_str(), F_OK) != 0) return true;
    const pid_t pid = PidIn(file);
    if (pid != 0 && ProcessLives(pid)) {
        if (owner) *owner = LockOwner{pid, file, false};
        return false;
    }
    // Stale, or unreadable: nobody holds it. A file we may not remove (another user's
    // in a sticky folder) still stands, and the user is told whose it was.
    if (::unlink(file.c_str()) == 0 || errno == ENOENT) return true;
    if (owner) *owner = LockOwner{pid, file, true};
    return false;
}

std::string ResolvedPath(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    std::string resolved = real ? real : path;
    std::free(real);
    return resolved;
}

std::string LastPart(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path after "/dev/" with "/" made "_"; outside /dev, its last part.
std::string DevName(const std::string& path) {
    if (path.rfind("/dev/", 0) != 0) return LastPart(path);
    std::string name = path.substr(5);
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

}  // namespace

UucpLock& UucpLock::operator=(UucpLock&& other) noexcept {
    if (this != &other) {
        release();
        files_ = std::move(other.files_);
        device_ = std::move(other.device_);
        other.files_.clear();
        other.device_.clear();
    }
    return *this;
}

std::string UucpLock::FileFor(const std::string& devicePath, const std::string& dir) {
    return dir + "/LCK.." + DevName(ResolvedPath(devicePath));
}

std::vector<std::string> UucpLock::FilesHonoured(const std::string& devicePath, const std::string& dir) {
    const std::string resolved = ResolvedPath(devicePath);
    std::vector<std::string> files;
    for (const std::string& name : {DevName(resolved), LastPart(devicePath), LastPart(resolved), DevName(devicePath)}) {
        const std::string file = dir + "/LCK.." + name;
        if (!name.empty() && std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
    }
    return files;
}

bool UucpLock::take(const std::string& devicePath, const std::string& dir, LockOwner* owner,
                    const UucpLock* beside) {
    release();
    const auto ours = [beside](const std::string& file) {
        return beside && std::find(beside->files_.begin(), beside->files_.end(), file) != beside->files_.end();
    };
    // Another program's file under any name stops us before we make one of ours.
    for (const std::string& file : FilesHonoured(devicePath, dir)) {
        if (!ours(file) && !Released(file, owner)) return false;
    }
    std::vector<std::string> mine = {FileFor(devicePath, dir)};
    // Opened through a link, also under the link's name, as programs given the link look.
    const std::string linkName = LastPart(devicePath);
    if (const std::string link = dir + "/LCK.." + linkName;
        !linkName.empty() && ResolvedPath(devicePath) != devicePath && link != mine.front())
        mine.push_back(link);
    for (const std::string& file : mine) {
        if (ours(file)) continue;
        if (!takeFile(file, owner)) {
            release();
            return false;
        }
    }
    if (!files_.empty()) device_ = ResolvedPath(devicePath);
    return true;
}

bool UucpLock::covers(const std::string& devicePath) const {
    return !files_.empty() && ResolvedPath(devicePath) == device_;
}

bool UucpLock::takeFile(const std::string& file, LockOwner* owner) {
    // Twice: a stale file removed, or another program's file gone between the looks.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!Released(file, owner)) return false;
        const std::string own = WriteOwnFile(file);
        if (own.empty()) return true;   // a folder we cannot write: no lock of ours
        // link() makes the lock whole or not at all, and fails if another came first.
        const bool linked = ::link(own.c_str(), file.c_str()) == 0;
        const int error = errno;
        ::unlink(own.c_str());
        if (linked) {
            files_.push_back(file);
            return true;
        }
        if (error != EEXIST) return true;   // a folder without links: no lock of ours
    }
    if (owner) *owner = LockOwner{PidIn(file), file, false};
    return false;
}

void UucpLock::release() {
    // Only our own files: another program may have replaced a stale one meanwhile.
    for (const std::string& file : files_)
        if (PidIn(file) == ::getpid()) ::unlink(file.c_str());
    files_.clear();
    device_.clear();
}

}  // namespace kavlo
