// SPDX-License-Identifier: MIT
#include "texts/message_text.h"

namespace kavlo::texts {

std::string MessageDisplayText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        shown += text[i];
        if (text[i] == '\n' && i + 1 < text.size() && text[i + 1] == '\r') ++i;
    }
    return shown;
}

std::string MessageLine(std::string_view text) {
    const std::string shown = MessageDisplayText(text);
    constexpr std::string_view kSpace = " \t\n\r\v\f";
    const auto first = shown.find_first_not_of(kSpace);
    if (first == std::string::npos) return {};
    return shown.substr(first, shown.find_last_not_of(kSpace) - first + 1);
}

}  // namespace kavlo::texts
