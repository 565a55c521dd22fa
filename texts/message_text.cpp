// SPDX-License-Identifier: MIT
#include "texts/message_text.h"

#include "texts/utf8.h"

namespace kavlo::texts {

// Copies a message while dropping the carriage return after a line feed, so "a\n\rb" becomes
// "a\nb"; MessageLine then trims that result.
std::string MessageDisplayText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        shown += text[i];
        // A '\r' without a '\n' before it is kept.
        if (text[i] == '\n' && i + 1 < text.size() && text[i + 1] == '\r') ++i;
    }
    return shown;
}

std::string MessageLine(std::string_view text) { return Trimmed(MessageDisplayText(text)); }

}  // namespace kavlo::texts
