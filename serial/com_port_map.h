// SPDX-License-Identifier: MIT
// Which device "COM" n is. KAVLO01_PORTS (device paths separated by ':', COM1 first; an
// empty entry leaves that number without a device) decides when it is set; otherwise
// COM1 to COM4 are the first four serial devices that exist: USB and ACM adapters
// first, then the on-board UARTs the kernel reports as present.
#pragma once

#include <string>
#include <vector>

namespace kavlo {

constexpr int kComPortCount = 4;

// The device of "COM" `number`, or "" when it has none. Looked up afresh on every call.
std::string ComPortDevice(int number);

// The devices of COM1, COM2, ... as the environment or the detection gives them.
std::vector<std::string> ComPortDevices();

// Every serial device that exists ("/dev/ttyUSB0", ...), in COM order, however many.
std::vector<std::string> SerialDevices();

// The parts of the lookup, for tests.
std::vector<std::string> ParsePortList(const std::string& list);
// `names` are entries of /dev; returns the serial ones in COM order ("ttyUSB0" before
// "ttyUSB10", adapters before "ttyS*"); `present` says whether an on-board UART is real.
std::vector<std::string> OrderSerialDevices(const std::vector<std::string>& names,
                                            bool (*present)(const std::string& name));

}  // namespace kavlo
