// SPDX-License-Identifier: MIT
// The seam speaks UTF-8; Windows' own calls take UTF-16. Text is converted here, at the
// boundary, and nowhere above it.
#pragma once

#include <windows.h>

#include <string>

namespace kavlo {

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& wide);
// The system's words for `error` (GetLastError's code), in UTF-8 without the line break.
std::string SystemText(DWORD error);

}  // namespace kavlo
