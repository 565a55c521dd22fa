// SPDX-License-Identifier: MIT
// The window's faces of why a serial device could not be opened (texts/open_failure_text.h).
#pragma once

#include <QString>

#include <string>

#include "os/open_failure.h"

namespace kavlo {

// The reason in Slovenian: no permission (with the owning group and the command that adds
// the user to it), in use by another program, no device, or the system's error text.
QString DescribeOpenFailure(const OpenFailure& failure);

// A path or port, given as the system's bytes, as one word of a shell command that stands
// for exactly those bytes (in a reason, or a command to copy): bare when plain, in single
// quotes when printable UTF-8, otherwise in $'...' with \xNN for each other byte. A lock
// file may be named after a link with any characters, a backup after a file from a FAT stick.
QString ShellWord(const std::string& bytes);

// True when the device exists but could not be opened: the failures worth telling the
// user about (a COM number without a device is not one).
bool DeviceExistsButFailed(const OpenFailure& failure);

// "COM1 (/dev/ttyUSB0): " followed by DescribeOpenFailure.
QString DescribePortFailure(int port, const OpenFailure& failure);

}  // namespace kavlo
