// SPDX-License-Identifier: MIT
#include "texts/shell_words.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "texts/utf8.h"

namespace kavlo::texts {
namespace {

// Printable UTF-8: valid throughout and holding no control character.
bool IsPrintableUtf8(std::string_view s) {
    while (!s.empty()) {
        const std::size_t length = Utf8SequenceLength(s);
        // The length is tested first, since DecodeUtf8 needs a valid sequence.
        if (length == 0 || IsControl(DecodeUtf8(s, length))) return false;
        s.remove_prefix(length);
    }
    return true;
}

// Written as ranges so that the answer does not hang on the locale, and a negative char is simply
// false.
bool IsAsciiAlphanumeric(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsBareShellCharacter(char c) {
    constexpr std::string_view kPlain = "+-./:=@_%,";
    return IsAsciiAlphanumeric(c) || kPlain.find(c) != std::string_view::npos;
}

// Letters beyond ASCII (š, Ž) need no quotes in either Windows shell.
bool IsBareWindowsCharacter(char c) {
    // Unlike the POSIX set, this one holds the backslash and leaves out '=', '@' and '%'.
    constexpr std::string_view kPlain = "+-./:\\_,";
    return IsAsciiAlphanumeric(c) || static_cast<unsigned char>(c) >= 0x80 || kPlain.find(c) != std::string_view::npos;
}

}  // namespace

std::string ShellWord(const std::string& bytes) {
    if (IsPrintableUtf8(bytes)) {
        // all_of is true for an empty string, which printed bare would vanish from the command; it
        // becomes '' instead.
        if (!bytes.empty() && std::all_of(bytes.begin(), bytes.end(), IsBareShellCharacter)) return bytes;
        std::string quoted = "'";
        // Nothing can be escaped inside single quotes, so a quote closes them, adds \' and opens
        // them again: it's becomes 'it'\''s'.
        for (const char c : bytes) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return quoted + '\'';
    }
    std::string quoted = "$'";
    for (const unsigned char b : bytes) {
        // Adds just the backslash; the character itself follows through the printable branch
        // below.
        if (b == '\'' || b == '\\') quoted += '\\';
        if (b >= 0x20 && b < 0x7F) {
            quoted += static_cast<char>(b);
        } else {
            // Room for a backslash, 'x', two digits and the terminating zero.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", b);
            quoted += escaped;
        }
    }
    return quoted + '\'';
}

std::string WindowsShellWord(const std::string& utf8) {
    // An empty word is quoted here too, as "", to remain an argument.
    if (!utf8.empty() && std::all_of(utf8.begin(), utf8.end(), IsBareWindowsCharacter)) return utf8;
    return '"' + utf8 + '"';
}

std::string CommandWord(ShellSyntax shell, const std::string& text) {
    return shell == ShellSyntax::Windows ? WindowsShellWord(text) : ShellWord(text);
}

}  // namespace kavlo::texts
