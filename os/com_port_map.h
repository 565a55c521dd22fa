// SPDX-License-Identifier: MIT
// Which device "COM" n is. KAVLO01_PORTS (device paths separated by ':', COM1 first; an
// empty entry leaves that number without a device) decides when it is set; otherwise the
// system's backend does: on Linux COM1 to COM4 are the first four serial devices that
// exist (SerialDevices' order), on Windows COMn is the port of that name, for any n.
#pragma once

#include <string>
#include <vector>

#include "os/serial_devices.h"

namespace kavlo {

constexpr int kComPortCount = 4;

// The device of "COM" `number`, or "" when it has none. Looked up afresh on every call.
std::string ComPortDevice(int number);

// The devices of COM1, COM2, ... as the environment or the detection gives them.
std::vector<std::string> ComPortDevices();

// The system's own answers, without KAVLO01_PORTS (each backend defines them).
std::string SystemComPortDevice(int number);
std::vector<std::string> SystemComPortDevices();

// The list of KAVLO01_PORTS split into its paths, for tests.
std::vector<std::string> ParsePortList(const std::string& list);

}  // namespace kavlo
