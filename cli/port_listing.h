// SPDX-License-Identifier: MIT
// What stands behind a serial device, for the "ports" command.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kavlo::cli {

// What sysfs tells of the USB adapter behind a tty; a member it does not tell is empty.
struct UsbAdapter {
    std::string manufacturer;   // "FTDI"
    std::string product;        // "FT232R USB UART"
    std::string vendorId;       // "0403"
    std::string productId;      // "6001"
    std::string serial;         // "A50285BI"
};

// The USB adapter behind `device` (a link to it too), none when it is no USB device.
std::optional<UsbAdapter> FindUsbAdapter(const std::string& device, const std::string& sysRoot = "/sys");

// The name the system gives the port where it gives one (Windows' friendly name, "USB
// Serial Port (COM5)"); for a USB adapter its maker, product, USB vendor:product and
// serial number from sysfs ("FTDI FT232R USB UART, USB 0403:6001, serijska številka
// A50285BI"); otherwise what kind of device it is. `sysRoot` is where sysfs is mounted.
std::string DescribeAdapter(const std::string& device, const std::string& sysRoot = "/sys");

// The name under /dev/serial/by-id that links to `device` ("usb-FTDI_FT232R_A50285BI-if00-port0"),
// empty when none does. `devRoot` is where the device nodes are.
std::string ByIdName(const std::string& device, const std::string& devRoot = "/dev");

// The tty devices ("/dev/ttyUSB0") whose USB adapter has the serial number `serial`.
std::vector<std::string> DevicesWithUsbSerial(const std::string& serial, const std::string& sysRoot = "/sys");

}  // namespace kavlo::cli
