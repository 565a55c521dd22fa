// SPDX-License-Identifier: MIT
#include "os/com_port_binding.h"

#include <cerrno>

#include "os/com_port_map.h"

namespace kavlo {

ComPortBinding ComPortBinding::Of(const std::vector<std::string>& paths) {
    ComPortBinding binding;
    for (const std::string& path : paths) {
        BoundDevice device;
        int error = 0;
        if (!path.empty()) device.identity = IdentityOfPath(path, &error);
        // A path that leads nowhere binds no device; one that cannot be looked at keeps
        // its path, so that the open says why.
        if (device.identity || (error != ENOENT && error != ENOTDIR && error != 0)) device.path = path;
        binding.devices_.push_back(std::move(device));
    }
    return binding;
}

BoundDevice ComPortBinding::device(int number) const {
    if (number < 1 || static_cast<size_t>(number) > devices_.size()) return {};
    return devices_[number - 1];
}

ComPortBinding BindComPorts() { return ComPortBinding::Of(ComPortDevices()); }

}  // namespace kavlo
