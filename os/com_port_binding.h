// SPDX-License-Identifier: MIT
// The devices behind COM1, COM2, ... as the search or the manual choice found them. Each
// COM number keeps its path and the identity of the device the path led to then (through
// a symbolic link such as /dev/serial/by-id/...). Every later open of the number must find
// that same device; another one, or none, is a port that cannot be opened, so the bytes
// meant for an unplugged adapter never go to another one. Needs nothing but the C++
// library, so every program of the system binds its ports the same way.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "os/device_identity.h"

namespace kavlo {

struct BoundDevice {
    std::string path;                        // "" when the number had no device
    std::optional<DeviceIdentity> identity;  // what the path led to when it was bound
};

class ComPortBinding {
public:
    // COM1, COM2, ... bound to `paths` in that order; an empty path, or one that leads
    // nowhere now, binds its number to no device.
    static ComPortBinding Of(const std::vector<std::string>& paths);

    // The device of "COM" `number`; an empty one for a number without a device.
    BoundDevice device(int number) const;

private:
    std::vector<BoundDevice> devices_;
};

// Binds the COM numbers to the devices the COM map names now (KAVLO01_PORTS as given, or
// the detected devices).
ComPortBinding BindComPorts();

}  // namespace kavlo
