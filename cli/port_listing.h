// SPDX-License-Identifier: MIT
// What stands behind a serial device, for the "ports" command.
#pragma once

#include <QString>

#include <string>

namespace kavlo::cli {

// For a USB adapter its maker, product, USB vendor:product and serial number from sysfs
// ("FTDI FT232R USB UART, USB 0403:6001, serijska številka A50285BI"); otherwise what
// kind of device it is. `sysRoot` is where sysfs is mounted.
QString DescribeAdapter(const std::string& device, const std::string& sysRoot = "/sys");

}  // namespace kavlo::cli
