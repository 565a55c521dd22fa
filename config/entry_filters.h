// SPDX-License-Identifier: MIT
// The text rules of the panels' edit boxes, on Windows-1250 bytes and free of widgets,
// so the window only has to move the text and the caret.
#pragma once

#include <string>

namespace kavlo {

struct FilterResult {
    bool changed = false;    // false: leave the box alone, text and caret
    std::string text;        // the new text when changed
    int caret = 0;           // the new caret position when changed
};

// Number boxes: the first 20 characters, digits only; the caret goes where the first
// removed character stood.
FilterResult FilterNumberText(const std::string& text);

// Message boxes: the first 22 characters with Č Ć Š Ž Đ č ć š ž đ made plain; the caret
// goes right after the first occurrence of the last letter of that list that was present.
FilterResult FilterMessageText(const std::string& text);

// What the two filters make of all of `text`, however long: its digits; its letters made
// plain. A paste longer than its box is filtered so before it is cut to fit.
std::string DigitsOf(const std::string& text);
std::string WithPlainLetters(std::string text);

// A GSM number counts as entered from 11 characters on.
bool IsGsmNumberEntered(const std::string& text);

bool HasFourCharacters(const std::string& text);

// What the window offers: ring counts 1 to 10 in its list, call minutes 1 to 15 on its
// up-down control. A block may hold other values; the window only shows them.
constexpr int kFirstRingCount = 1;
constexpr int kLastRingCount = 10;
constexpr int kFirstCallMinutes = 1;
constexpr int kLastCallMinutes = 15;

}  // namespace kavlo
