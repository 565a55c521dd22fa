// SPDX-License-Identifier: MIT
// The serial devices the system has, as its backend lists them.
#pragma once

#include <string>
#include <vector>

namespace kavlo {

// Every serial device that exists ("/dev/ttyUSB0", ...), in COM order, however many:
// adapters first, then the on-board ports the system reports as present.
std::vector<std::string> SerialDevices();

// The name the system gives the port `device` leads to: on Windows the friendly name its
// driver registers ("USB Serial Port (COM5)"). Empty where the system gives none; Linux
// has no such name (sysfs tells of the adapter instead).
std::string SystemDeviceName(const std::string& device);

// How the system names its serial ports, which the programs' words follow: device paths
// (/dev/ttyUSB0) on POSIX, COM numbers of any size, as Device Manager shows them, on Windows.
enum class PortNaming { DevicePaths, ComNumbers };
PortNaming SystemPortNaming();

}  // namespace kavlo
