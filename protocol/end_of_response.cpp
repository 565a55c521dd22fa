// SPDX-License-Identifier: MIT
#include "protocol/end_of_response.h"

#include <algorithm>
#include <charconv>

namespace kavlo::protocol {

namespace {

// Converts a pending number text; false when it is empty or not decimal digits alone.
bool ConvertNumber(std::string_view digits, std::string& endText) {
    // A conversion alone would take blanks around the number, a sign, or "9" of "9\0x".
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return false;
    endText.push_back(static_cast<char>(value & 0xFF));
    return true;
}

}  // namespace

std::string DecodeEndOfResponse(std::string_view endOfResponse) {
    std::string endText;
    std::string number;
    bool numberMode = false;
    for (const char c : endOfResponse) {
        if (c == '#') {
            if (numberMode) {
                if (!ConvertNumber(number, endText)) return std::string(endOfResponse);
                number.clear();
            }
            numberMode = true;
        } else if (numberMode) {
            number.push_back(c);
        } else {
            endText.push_back(c);
        }
    }
    if (!number.empty() && !ConvertNumber(number, endText)) return std::string(endOfResponse);
    return endText;
}

}  // namespace kavlo::protocol
