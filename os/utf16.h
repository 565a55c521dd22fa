// SPDX-License-Identifier: MIT
// UTF-8 and UTF-16, for the Windows calls that take and give wide text (through
// os/win32/wide_text.h). A lone surrogate (Windows allows one in a file name) goes over as
// its three-byte form and comes back, so a name survives the round trip; a byte that is no
// UTF-8 comes back as U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace kavlo {

std::string Utf8FromUtf16(std::u16string_view text);
std::u16string Utf16FromUtf8(std::string_view text);

}  // namespace kavlo
