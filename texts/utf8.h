// SPDX-License-Identifier: MIT
// UTF-8, the program's text inside and on the terminal, taken apart and put together by
// hand where bytes from outside (a file name, a module's reply) may not be UTF-8 at all.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavlo::texts {

// The length of the valid UTF-8 sequence that `s` begins with; 0 when it begins with none
// (no overlong forms, no surrogates, nothing beyond U+10FFFF).
std::size_t Utf8SequenceLength(std::string_view s);

// The character of a valid sequence of `length` bytes at the start of `s`.
char32_t DecodeUtf8(std::string_view s, std::size_t length);

void AppendUtf8(std::string& out, char32_t character);

// True when `s` is valid UTF-8 throughout.
bool IsUtf8(std::string_view s);

// The length as the window's text counts it: UTF-16 units, one for a byte that is no UTF-8.
std::size_t Utf8Length(std::string_view s);

// The first `length` units of `s` (Utf8Length), never a character cut in two.
std::string Utf8Left(std::string_view s, std::size_t length);

// `s` followed by blanks up to `width` units; a longer `s` stays whole.
std::string LeftJustified(std::string_view s, std::size_t width);

// `s` with every byte that is no part of valid UTF-8 as U+FFFD: what a terminal gets.
std::string ValidUtf8(std::string_view s);

// Without the ASCII blanks and line breaks it begins and ends with.
std::string Trimmed(std::string_view s);

// A C0 or C1 control character, or DEL: what could drive a terminal.
constexpr bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace kavlo::texts
