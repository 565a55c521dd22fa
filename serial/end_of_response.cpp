#include "serial/end_of_response.h"

namespace kavlo {

namespace {

// Converts a pending number text; false when it is empty or not a decimal integer.
bool ConvertNumber(const QByteArray& digits, QByteArray& endText) {
    // The conversion reads a C string: it would stop at a zero byte and take "9\0x" for 9.
    if (digits.isEmpty() || digits.contains('\0')) return false;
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
