// SPDX-License-Identifier: MIT
// The serial layer's log: every failed open, write and hang-up with the device's path and
// the system's text. Lines go to the hook the program sets (the window and the command
// line route them to Qt's category kavlo.serial); without a hook they are dropped.
#pragma once

#include <string>

namespace kavlo {

using SerialLogHook = void (*)(const std::string& line);

void SetSerialLogHook(SerialLogHook hook);

// printf-style; formatted only when a hook is set.
void LogSerial(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace kavlo
