// SPDX-License-Identifier: MIT
// The lock file that Linux serial programs share (minicom, picocom, cu, ModemManager, ...):
// LCK..<device> in the lock folder, holding the owner's PID as ten ASCII characters and a
// newline. A file whose process is gone is stale and is removed. Programs name the file
// after different names of one device, so every one of them is honoured.
#pragma once

#include <string>
#include <vector>

#include "os/port_lock.h"

namespace kavlo {

inline constexpr char kLockDirectory[] = "/var/lock";

class UucpLock {
public:
    UucpLock() = default;
    ~UucpLock() { release(); }
    UucpLock(UucpLock&& other) noexcept : files_(std::move(other.files_)), device_(std::move(other.device_)) {
        other.files_.clear();
        other.device_.clear();
    }
    UucpLock& operator=(UucpLock&& other) noexcept;
    UucpLock(const UucpLock&) = delete;
    UucpLock& operator=(const UucpLock&) = delete;

    // The lock file of the device `devicePath` leads to: /dev/ttyUSB0 -> <dir>/LCK..ttyUSB0,
    // /dev/pts/3 -> <dir>/LCK..pts_3.
    static std::string FileFor(const std::string& devicePath, const std::string& dir);
    // Every lock file another program may have made for the device `devicePath` leads
    // to: under the last part of the path as given (a link's name), of the device it
    // resolves to ("3" of /dev/pts/3), and of either one's path after "/dev/" with "/"
    // made "_" ("pts_3"). FileFor's comes first.
    static std::vector<std::string> FilesHonoured(const std::string& devicePath, const std::string& dir);

    // Takes the device's lock: refused while any of FilesHonoured names a live process,
    // or a gone one whose file we cannot remove (`owner` says which). Made under
    // FileFor's name and, when `devicePath` is a link, under the link's name too. In a
    // folder that cannot be written it takes nothing, but still honours a live lock.
    // The files of `beside`, a lock this process holds for another device (a link that
    // led there), neither stop it nor are made again.
    bool take(const std::string& devicePath, const std::string& dir = kLockDirectory, LockOwner* owner = nullptr,
              const UucpLock* beside = nullptr);
    // Removes the files this lock made, if any.
    void release();
    // The file this lock made under the device's name, "" when it holds none.
    std::string file() const { return files_.empty() ? std::string() : files_.front(); }
    const std::vector<std::string>& files() const { return files_; }
    // True when this lock is held for the device `devicePath` leads to.
    bool covers(const std::string& devicePath) const;

private:
    // Makes `file` ours. False when another holds it (`owner` says who).
    bool takeFile(const std::string& file, LockOwner* owner);

    std::vector<std::string> files_;
    std::string device_;   // the resolved device the files are for
};

}  // namespace kavlo
