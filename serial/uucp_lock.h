// SPDX-License-Identifier: MIT
// The lock file that Linux serial programs share (minicom, picocom, ModemManager, ...):
// LCK..<device> in the lock folder, holding the owner's PID as ten ASCII characters and a
// newline. A file whose process is gone is stale and is removed.
#pragma once

#include <sys/types.h>

#include <string>

namespace kavlo {

inline constexpr char kLockDirectory[] = "/var/lock";

class UucpLock {
public:
    UucpLock() = default;
    ~UucpLock() { release(); }
    UucpLock(UucpLock&& other) noexcept : file_(std::move(other.file_)) { other.file_.clear(); }
    UucpLock& operator=(UucpLock&& other) noexcept;
    UucpLock(const UucpLock&) = delete;
    UucpLock& operator=(const UucpLock&) = delete;

    // The lock file of the device `devicePath` leads to: /dev/ttyUSB0 -> <dir>/LCK..ttyUSB0,
    // /dev/pts/3 -> <dir>/LCK..pts_3.
    static std::string FileFor(const std::string& devicePath, const std::string& dir);

    // Takes the device's lock. False when a live process holds it (its PID in `owner`).
    // In a folder that cannot be written it takes nothing, but still honours a live lock.
    bool take(const std::string& devicePath, const std::string& dir = kLockDirectory, pid_t* owner = nullptr);
    // Removes the file this lock made, if any.
    void release();
    // The file this lock made, "" when it holds none.
    const std::string& file() const { return file_; }

private:
    std::string file_;
};

}  // namespace kavlo
