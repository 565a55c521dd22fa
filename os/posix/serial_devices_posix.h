// SPDX-License-Identifier: MIT
// The serial devices of Linux: the entries of /dev that are USB and ACM adapters, then the
// on-board UARTs the kernel reports as present.
#pragma once

#include <string>
#include <vector>

#include "os/serial_devices.h"

namespace kavlo {

// `names` are entries of /dev; returns the serial ones in COM order ("ttyUSB0" before
// "ttyUSB10", adapters before "ttyS*"); `present` says whether an on-board UART is real.
std::vector<std::string> OrderSerialDevices(const std::vector<std::string>& names,
                                            bool (*present)(const std::string& name));

}  // namespace kavlo
