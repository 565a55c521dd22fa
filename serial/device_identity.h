// SPDX-License-Identifier: MIT
// Which device a path leads to, so that a later open can tell whether it still reaches the
// same one: a character device by its device number (st_rdev, which stays the same when
// the node is made again), anything else by its file.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>

namespace kavlo {

struct DeviceIdentity {
    bool characterDevice = false;
    dev_t rdev = 0;   // of a character device
    dev_t dev = 0;    // of anything else: its file system and inode
    ino_t ino = 0;

    static DeviceIdentity Of(const struct stat& node);
    bool SameDevice(const DeviceIdentity& other) const;
};

// The identity of the node `path` leads to (symbolic links followed), or none when it
// cannot be looked at; `error` then holds errno.
std::optional<DeviceIdentity> IdentityOfPath(const std::string& path, int* error = nullptr);

}  // namespace kavlo
