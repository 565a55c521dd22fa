// SPDX-License-Identifier: MIT
// How the program says why a serial device could not be opened. Needs nothing but
// QtCore.
#pragma once

#include <QString>

#include "os/open_failure.h"

namespace kavlo {

// The reason in Slovenian: no permission (with the owning group and the command that adds
// the user to it), in use by another program, no device, or the system's error text.
QString DescribeOpenFailure(const OpenFailure& failure);

// A path or port as one word of a shell command (in a reason, or a command to copy), quoted
// where it needs to be: a lock file may be named after a link with any characters.
QString ShellWord(const QString& word);

// True when the device exists but could not be opened: the failures worth telling the
// user about (a COM number without a device is not one).
bool DeviceExistsButFailed(const OpenFailure& failure);

// "COM1 (/dev/ttyUSB0): " followed by DescribeOpenFailure.
QString DescribePortFailure(int port, const OpenFailure& failure);

}  // namespace kavlo
