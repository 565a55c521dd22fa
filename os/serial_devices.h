// SPDX-License-Identifier: MIT
// The serial devices the system has, as its backend lists them.
#pragma once

#include <string>
#include <vector>

namespace kavlo {

// Every serial device that exists ("/dev/ttyUSB0", ...), in COM order, however many:
// adapters first, then the on-board ports the system reports as present.
std::vector<std::string> SerialDevices();

}  // namespace kavlo
