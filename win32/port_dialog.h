// SPDX-License-Identifier: MIT
// The "Select Serial Port" dialog: the COM numbers that could be opened as radio buttons,
// OK and Cancel.
#pragma once

#include <windows.h>

#include <optional>
#include <vector>

namespace kavlo::win32 {

// The port chosen with OK, or nothing (Cancel, Esc, or OK with no port selected).
// `selected` is selected at first when it is among `ports`.
std::optional<int> PickPortDialog(HWND owner, const std::vector<int>& ports, int selected);

}  // namespace kavlo::win32
