// SPDX-License-Identifier: MIT
#include "serial/device_identity.h"

#include <cerrno>

namespace kavlo {

DeviceIdentity DeviceIdentity::Of(const struct stat& node) {
    DeviceIdentity identity;
    identity.characterDevice = S_ISCHR(node.st_mode);
    if (identity.characterDevice) {
        // dev and ino stay 0 here: two nodes with the same number compare equal, whatever their
        // paths or inodes.
        identity.rdev = node.st_rdev;
    } else {
        identity.dev = node.st_dev;
        identity.ino = node.st_ino;
    }
    return identity;
}

bool DeviceIdentity::SameDevice(const DeviceIdentity& other) const {
    if (characterDevice != other.characterDevice) return false;
    // An inode number is unique only within its file system, so a file must match in both.
    return characterDevice ? rdev == other.rdev : dev == other.dev && ino == other.ino;
}

std::optional<DeviceIdentity> IdentityOfPath(const std::string& path, int* error) {
    struct stat node {};
    if (::stat(path.c_str(), &node) != 0) {
        // Set on failure only; after a success `*error` keeps its old value.
        if (error) *error = errno;
        return std::nullopt;
    }
    return DeviceIdentity::Of(node);
}

}  // namespace kavlo
