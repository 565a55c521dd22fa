// SPDX-License-Identifier: MIT
// Why a serial device could not be opened, and how the program says so. Needs nothing
// but QtCore.
#pragma once

#include <QString>

#include <string>

namespace kavlo {

struct OpenFailure {
    enum class Reason { None, NoDevice, Permission, InUse, NotTerminal, Other };
    Reason reason = Reason::None;
    std::string device;
    std::string group;   // with Permission: the group owning the device node, when the
                         // user is not in it and it is not root's (the one to join)
    int error = 0;       // errno
    // With InUse: a lock file whose process is gone but which we may not remove.
    std::string staleLockFile;
    long staleLockPid = 0;
};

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
