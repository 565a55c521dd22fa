// SPDX-License-Identifier: MIT
// A COM port's identity: its name, and the device instance ID of the port of that name
// from SetupAPI where the system gives one.
#include <cerrno>

#include "os/device_identity.h"
#include "os/win32/com_names.h"
#include "os/win32/pnp_ports.h"
#include "os/win32/wide_text.h"

namespace kavlo {

bool DeviceIdentity::sameDevice(const DeviceIdentity& other) const {
    return SameComName(Widen(portName), Widen(other.portName)) && instanceId == other.instanceId;
}

std::optional<DeviceIdentity> IdentityOfPath(const std::string& path, int* error) {
    const std::wstring name = ComNameOf(path);
    if (name.empty() || !DosDeviceExists(name)) {
        if (error) *error = ENOENT;
        return std::nullopt;
    }
    DeviceIdentity identity;
    identity.characterDevice = true;
    // A COM port's device number is its COM number: two names of one port share it, two
    // ports never do.
    identity.rdev = static_cast<std::uint64_t>(ComNumberOf(name));
    identity.portName = Narrow(name);
    if (const auto port = FindPnpPort(name)) identity.instanceId = port->instanceId;
    return identity;
}

}  // namespace kavlo
