// SPDX-License-Identifier: MIT
#include "serial/end_of_response.h"

#include <algorithm>

namespace kavlo {

namespace {

// Converts a pending number text; false when it is empty or not decimal digits alone.
bool ConvertNumber(const QByteArray& digits, QByteArray& endText) {
    // The conversion alone would take blanks around the number, a sign, or "9" of "9\0x".
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    bool ok = false;
    const int value = digits.toInt(&ok, 10);
    if (!ok) return false;
    endText.append(static_cast<char>(value & 0xFF));
    return true;
}

}  // namespace

QByteArray DecodeEndOfResponse(const QByteArray& endOfResponse) {
    QByteArray endText;
    QByteArray number;
    bool numberMode = false;
    for (const char c : endOfResponse) {
        if (c == '#') {
            if (numberMode) {
                if (!ConvertNumber(number, endText)) return endOfResponse;
                number.clear();
            }
            numberMode = true;
        } else if (numberMode) {
            number.append(c);
        } else {
            endText.append(c);
        }
    }
    if (!number.isEmpty() && !ConvertNumber(number, endText)) return endOfResponse;
    return endText;
}

}  // namespace kavlo
