// SPDX-License-Identifier: MIT
// The identity of a node as Linux gives it: from its stat() and what sysfs tells of the USB
// device above it.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

#include "os/device_identity.h"

namespace kavlo {

inline constexpr char kSysRoot[] = "/sys";

// `sysRoot` is where sysfs is found ("/sys"; tests give a folder of their own).
DeviceIdentity IdentityOfNode(const struct stat& node, const std::string& sysRoot = kSysRoot);
std::optional<DeviceIdentity> IdentityOfPath(const std::string& path, int* error, const std::string& sysRoot);

}  // namespace kavlo
