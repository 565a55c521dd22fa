// SPDX-License-Identifier: MIT
#include "config/entry_filters.h"

#include <algorithm>
#include <array>
#include <utility>

#include "config/parameter_block.h"

namespace kavlo {
namespace {

// Cleans edit box text by looking only at the first characters a box may hold and reporting the
// new text with a caret position. Both filters return a default result when nothing in that window
// needs replacing, so the caller can leave the box alone. The digit and letter helpers do the
// actual rewriting and take text of any length.
constexpr std::size_t kNumberWindow = 20;

// Windows-1250 codes, in the order in which they are replaced.
constexpr std::array<std::pair<unsigned char, char>, 10> kPlainLetters = {{
    {0xC8, 'C'}, {0xC6, 'C'}, {0x8A, 'S'}, {0x8E, 'Z'}, {0xD0, 'D'},
    {0xE8, 'c'}, {0xE6, 'c'}, {0x9A, 's'}, {0x9E, 'z'}, {0xF0, 'd'},
}};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string DigitsOf(const std::string& text) {
    std::string digits;
    std::copy_if(text.begin(), text.end(), std::back_inserter(digits), IsDigit);
    return digits;
}

std::string WithPlainLetters(std::string text) {
    for (char& c : text) {
        for (const auto& [letter, plain] : kPlainLetters)
            if (static_cast<unsigned char>(c) == letter) c = plain;
    }
    return text;
}

FilterResult FilterNumberText(const std::string& text) {
    const std::string window = text.substr(0, kNumberWindow);
    const auto firstRemoved = std::find_if_not(window.begin(), window.end(), IsDigit);
    // Digits past the window don't count as a change: 25 digits in a row leave changed false.
    if (firstRemoved == window.end()) return FilterResult{};
    // "04a1" gives "041" with the caret at 2, where the "a" stood.
    return {true, DigitsOf(window), static_cast<int>(firstRemoved - window.begin())};
}

FilterResult FilterMessageText(const std::string& text) {
    const std::string window = text.substr(0, kMessageLength);
    FilterResult result;
    // The caret follows the first occurrence of the last letter of the table present.
    for (const auto& [letter, plain] : kPlainLetters) {
        // The search runs on the untouched window, so earlier replacements can't hide a letter.
        // Bytes E8 61 9A match 0xE8 at 0, then 0x9A at 2, which leaves the caret at 3.
        const std::size_t first = window.find(static_cast<char>(letter));
        if (first == std::string::npos) continue;
        result.changed = true;
        result.caret = static_cast<int>(first) + 1;
    }
    if (!result.changed) return FilterResult{};
    result.text = WithPlainLetters(window);
    return result;
}

bool IsGsmNumberEntered(const std::string& text) { return text.size() >= 11; }

bool HasFourCharacters(const std::string& text) { return text.size() == kCodeLength; }

}  // namespace kavlo
