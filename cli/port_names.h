// SPDX-License-Identifier: MIT
// A port as named on the command line and the device it stands for.
#pragma once

#include <QString>

#include <string>

namespace kavlo::cli {

struct PortName {
    QString given;        // as on the command line: "COM2", "/dev/ttyUSB0"
    std::string device;   // the device it stands for; "" when the COM number has none

    // "COM2 (/dev/ttyUSB0)" or "/dev/ttyUSB0": a port is always shown with its device.
    QString Shown() const;
};

// COM1 to COM4 (any capitals) through the COM map, KAVLO01_PORTS included, looked up
// once here; anything beginning with "/" is a device path. Throws CommandError
// (BadInput) for anything else.
PortName ParsePortName(const QString& argument);

}  // namespace kavlo::cli
