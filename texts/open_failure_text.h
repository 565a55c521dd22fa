// SPDX-License-Identifier: MIT
// How the programs say why a serial device could not be opened, in UTF-8.
#pragma once

#include <string>

#include "os/open_failure.h"

namespace kavlo::texts {

// The reason in Slovenian: no permission (with the owning group and the command that adds
// the user to it), in use by another program, no device, or the system's error text.
std::string DescribeOpenFailure(const OpenFailure& failure);

// True when the device exists but could not be opened: the failures worth telling the
// user about (a COM number without a device is not one).
bool DeviceExistsButFailed(const OpenFailure& failure);

// "COM1 (/dev/ttyUSB0): " followed by DescribeOpenFailure.
std::string DescribePortFailure(int port, const OpenFailure& failure);

}  // namespace kavlo::texts
