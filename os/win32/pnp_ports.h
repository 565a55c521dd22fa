// SPDX-License-Identifier: MIT
// What Windows' device manager knows of the port behind a COM name.
#pragma once

#include <optional>
#include <string>

namespace kavlo {

struct PnpPort {
    std::string instanceId;     // "FTDIBUS\VID_0403+PID_6001+A50285BIA\0000"
    std::string friendlyName;   // "USB Serial Port (COM5)", "" where the driver gives none
};

// The present port whose PortName is `portName` ("COM5"), none where SetupAPI knows no
// such port (wine's ports, for one).
std::optional<PnpPort> FindPnpPort(const std::wstring& portName);

}  // namespace kavlo
