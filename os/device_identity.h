// SPDX-License-Identifier: MIT
// Which device a path leads to, so that a later open can tell whether it still reaches the
// same one. The system's backend fills it and compares. On Linux a character device is
// its device number and what tells a device that re-appears on the same number from the
// one that was there: a USB adapter by where it sits on the bus and its serial number
// (the same adapter plugged in again is the same device); any other by its node's inode
// and change time, which a node made again does not keep. Anything else is its file.
// On Windows a COM port is its name and, where the system's device manager knows it, the
// device instance ID of what stands behind the name (an adapter's carries its serial
// number).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kavlo {

struct DeviceIdentity {
    bool characterDevice = false;
    std::uint64_t rdev = 0;   // of a character device: its device number (on Windows the COM number)
    std::uint64_t dev = 0;    // the node's (or file's) file system and inode
    std::uint64_t ino = 0;
    long long changedNs = 0;   // the node's change time
    std::string usbDevice;     // of a USB device: where it sits (on Linux its sysfs folder)
    std::string usbSerial;     // and its serial number, where it has one
    std::string portName;      // on Windows: "COM5"
    std::string instanceId;    // on Windows: the device instance ID, "" where none is given

    bool sameDevice(const DeviceIdentity& other) const;
};

// The identity of the device `path` leads to (links followed), or none when it cannot be
// looked at; `error` then holds an errno code (ENOENT when nothing stands under the path).
std::optional<DeviceIdentity> IdentityOfPath(const std::string& path, int* error = nullptr);

}  // namespace kavlo
