// SPDX-License-Identifier: MIT
// Windows-1250, the code page of the module's texts and of the configuration files, from
// the program's own table: one character for each byte and back.
#pragma once

#include <optional>

namespace kavlo {

// The character of a byte. Every byte has one: the five bytes Windows-1250 leaves
// unassigned (0x81 0x83 0x88 0x90 0x98) stand for U+0081 and so on, so any block's
// bytes come back unchanged.
char16_t Cp1250ToUnicode(unsigned char byte);

// The byte of a character, if Windows-1250 holds it.
std::optional<unsigned char> UnicodeToCp1250(char32_t character);

}  // namespace kavlo
