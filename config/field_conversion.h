// SPDX-License-Identifier: MIT
// Turning the panels' number texts into the record's values. Every failure is a
// ConversionError whose what() names the field and the text (UTF-8, for the user).
#pragma once

#include <stdexcept>
#include <string>

namespace kavlo {

class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A whole number: optional leading blanks, an optional sign, decimal digits, nothing
// after them, within the range of int.
int ParseWholeNumber(const std::string& text, const std::string& fieldName);

// A whole number that must fit one byte of the block (0 to 255): a ring count or a
// call duration outside that range would be stored as its low eight bits otherwise.
int ParseByteNumber(const std::string& text, const std::string& fieldName);

// A delay text such as "1s" or "10s": the whole number before the first "s", divided by
// 10, is the long-delay bit; a quotient other than 0 or 1 does not fit that bit.
bool ParseDelayText(const std::string& text, const std::string& fieldName);

}  // namespace kavlo
