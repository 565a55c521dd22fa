// SPDX-License-Identifier: MIT
#include "os/posix/device_identity_posix.h"

#include <sys/sysmacros.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace kavlo {

namespace {

namespace fs = std::filesystem;

std::string FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The USB device (the sysfs folder with idVendor) above the character device `rdev`, and
// its serial number; nothing for a device that is not on USB.
void FindUsbDevice(dev_t rdev, const std::string& sysRoot, DeviceIdentity& identity) {
    std::error_code ec;
    const fs::path node = fs::path(sysRoot) / "dev/char" /
                          (std::to_string(major(rdev)) + ":" + std::to_string(minor(rdev)));
    const fs::path root = fs::weakly_canonical(sysRoot, ec);
    for (fs::path folder = fs::canonical(node, ec); !ec && folder != root && folder != folder.root_path();
         folder = folder.parent_path()) {
        if (!fs::exists(folder / "idVendor", ec)) continue;
        identity.usbDevice = folder.lexically_relative(root).string();
        identity.usbSerial = FirstLine(folder / "serial");
        return;
    }
}

}  // namespace

DeviceIdentity IdentityOfNode(const struct stat& node, const std::string& sysRoot) {
    DeviceIdentity identity;
    identity.characterDevice = S_ISCHR(node.st_mode);
    identity.dev = node.st_dev;
    identity.ino = node.st_ino;
    if (identity.characterDevice) {
        identity.rdev = node.st_rdev;
        identity.changedNs = static_cast<long long>(node.st_ctim.tv_sec) * 1'000'000'000 + node.st_ctim.tv_nsec;
        FindUsbDevice(node.st_rdev, sysRoot, identity);
    }
    return identity;
}

bool DeviceIdentity::sameDevice(const DeviceIdentity& other) const {
    if (characterDevice != other.characterDevice) return false;
    if (!characterDevice) return dev == other.dev && ino == other.ino;
    if (rdev != other.rdev || usbDevice != other.usbDevice) return false;
    // A USB adapter plugged in again gets a new node: where it sits and its serial tell.
    if (!usbDevice.empty()) return usbSerial == other.usbSerial;
    return dev == other.dev && ino == other.ino && changedNs == other.changedNs;
}

std::optional<DeviceIdentity> IdentityOfPath(const std::string& path, int* error, const std::string& sysRoot) {
    struct stat node {};
    if (::stat(path.c_str(), &node) != 0) {
        if (error) *error = errno;
        return std::nullopt;
    }
    return IdentityOfNode(node, sysRoot);
}

std::optional<DeviceIdentity> IdentityOfPath(const std::string& path, int* error) {
    return IdentityOfPath(path, error, kSysRoot);
}

}  // namespace kavlo
