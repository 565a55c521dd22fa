// SPDX-License-Identifier: MIT
// A port as named on the command line and the device it stands for.
#pragma once

#include <string>

namespace kavlo::cli {

struct PortName {
    std::string given;    // as on the command line: "COM2", "/dev/ttyUSB0"
    std::string device;   // the device it stands for; "" when the COM number has none

    // "COM2 (/dev/ttyUSB0)" or "/dev/ttyUSB0": a port is always shown with its device,
    // control characters escaped as in a file name.
    std::string Shown() const;
};

// The ports -p takes, in the system's words: on Windows COM numbers as Device Manager
// shows them; elsewhere COM1 to COM4, device paths and usb:SERIAL.
std::string PortsAccepted();

// COM1 to COM4 (any capitals; on Windows any COM number) through the COM map, KAVLO01_PORTS included, looked up
// once here; anything beginning with "/" is a device path (a /dev/serial/by-id name
// too); "usb:SERIAL" is the tty of the USB adapter with that serial number, found in
// `sysRoot`. Throws CommandError: BadInput for anything else, CannotOpen when no adapter
// or more than one has the serial number.
PortName ParsePortName(const std::string& argument, const std::string& sysRoot = "/sys");

// A name of `device` that still leads to it after an unplug or a change of
// KAVLO01_PORTS: its /dev/serial/by-id path, else "usb:SERIAL" when its USB adapter's
// serial number is its own, else the device path itself.
std::string StableDeviceName(const std::string& device, const std::string& devRoot = "/dev",
                             const std::string& sysRoot = "/sys");

// COM numbers stay four, as in the window: a warning on standard error names the
// KAVLO01_PORTS entries past the fourth, which no COM number reaches.
void WarnAboutExtraComPorts();

// What stays the same for one device under any of its names (a link, a by-id name):
// the device number of a character device, else the path with its links resolved.
std::string DeviceIdentity(const std::string& device);

}  // namespace kavlo::cli
