// SPDX-License-Identifier: MIT
#include "config/field_conversion.h"

#include <climits>

namespace kavlo {
namespace {

// Parses user text into numbers and flags, with each failure going through one helper that throws,
// so a function that returns has a usable value. The byte and delay parsers build on the
// whole-number parser and add their own range check. The text is quoted in the error as it was
// passed in.
[[noreturn]] void Fail(const std::string& text, const std::string& fieldName,
                       const std::string& why) {
    throw ConversionError("'" + text + "' " + why + " (" + fieldName + ").");
}

}  // namespace

int ParseWholeNumber(const std::string& text, const std::string& fieldName) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t digitsStart = i;
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') Fail(text, fieldName, "ni veljavno celo število");
        value = value * 10 + (c - '0');
        // One more than INT_MAX is let through because the sign is applied later and -2147483648
        // is a valid int. Checking at each digit also keeps value far from overflowing long long.
        if (value > static_cast<long long>(INT_MAX) + 1) Fail(text, fieldName, "je preveliko število");
    }
    // Catches empty text, blanks alone and a lone sign, which the digit loop passes without
    // complaint.
    if (i == digitsStart) Fail(text, fieldName, "ni veljavno celo število");
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) Fail(text, fieldName, "je preveliko število");
    return static_cast<int>(value);
}

int ParseByteNumber(const std::string& text, const std::string& fieldName) {
    const int value = ParseWholeNumber(text, fieldName);
    if (value < 0 || value > 255) Fail(text, fieldName, "ni število med 0 in 255");
    return value;
}

bool ParseDelayText(const std::string& text, const std::string& fieldName) {
    const std::size_t s = text.find('s');
    if (s == std::string::npos) Fail(text, fieldName, "ni veljavna zakasnitev (npr. 1s ali 10s)");
    // Integer division drops the remainder: "1s" gives 0, "10s" gives 1, and "20s" gives 2, which
    // is refused.
    const int quotient = ParseWholeNumber(text.substr(0, s), fieldName) / 10;
    if (quotient != 0 && quotient != 1) Fail(text, fieldName, "ni veljavna zakasnitev (1s ali 10s)");
    return quotient == 1;
}

}  // namespace kavlo
