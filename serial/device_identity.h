// SPDX-License-Identifier: MIT
// Which device a path leads to, so that a later open can tell whether it still reaches the
// same one. A character device is its device number (st_rdev) and what tells a device
// that re-appears on the same number from the one that was there: a USB adapter by where
// it sits on the bus and its serial number (the same adapter plugged in again is the
// same device); any other by its node's inode and change time, which a node made again
// does not keep. Anything else is its file.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>

namespace kavlo {

inline constexpr char kSysRoot[] = "/sys";

struct DeviceIdentity {
    bool characterDevice = false;
    dev_t rdev = 0;   // of a character device
    dev_t dev = 0;    // the node's (or file's) file system and inode
    ino_t ino = 0;
    long long changedNs = 0;   // the node's change time (st_ctim)
    std::string usbDevice;     // of a USB device: its sysfs folder, below /sys/devices
    std::string usbSerial;     // and its serial number, where it has one

    // `sysRoot` is where sysfs is found ("/sys"; tests give a folder of their own).
    static DeviceIdentity Of(const struct stat& node, const std::string& sysRoot = kSysRoot);
    bool SameDevice(const DeviceIdentity& other) const;
};

// The identity of the node `path` leads to (symbolic links followed), or none when it
// cannot be looked at; `error` then holds errno.
std::optional<DeviceIdentity> IdentityOfPath(const std::string& path, int* error = nullptr,
                                             const std::string& sysRoot = kSysRoot);

}  // namespace kavlo
