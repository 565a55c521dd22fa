// SPDX-License-Identifier: MIT
// Any text as the end of response. Checked against the text split at its "#" signs:
// a text without "#" comes back unchanged; with all numbers plain decimal digits it
// decodes to the part before the first "#" followed by one byte per number (its low 8
// bits; a last empty number adds nothing); an empty number before a "#", or any character
// in a number that is not a decimal digit (a blank, a sign), gives the text back undecoded.
#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QList>

#include "serial/qt_end_of_response.h"
#include "tests/fuzz/require.h"

namespace {

bool AllDigits(const QByteArray& text) {
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QByteArray decoded = kavlo::DecodeEndOfResponse(text);

    const qsizetype firstHash = text.indexOf('#');
    if (firstHash < 0) {
        Require(decoded == text);
        return 0;
    }
    // Never longer: every byte made costs a "#" and at least one digit.
    Require(decoded.size() <= text.size());

    const QByteArray literal = text.left(firstHash);
    const QList<QByteArray> numbers = text.mid(firstHash + 1).split('#');
    bool emptyBeforeHash = false;
    bool foreign = false;
    bool plain = true;
    qsizetype made = 0;   // bytes the numbers make when they all convert
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        const bool last = i + 1 == numbers.size();
        if (numbers[i].isEmpty() && !last) emptyBeforeHash = true;
        if (!numbers[i].isEmpty()) ++made;
        if (!AllDigits(numbers[i])) foreign = true;
        // Up to 9 digits always fit an int.
        if (numbers[i].size() > 9) plain = false;
    }

    if (emptyBeforeHash || foreign) {
        Require(decoded == text);
    } else if (plain) {
        QByteArray expected = literal;
        for (const QByteArray& number : numbers)
            if (!number.isEmpty()) expected.append(static_cast<char>(number.toInt() & 0xFF));
        Require(decoded == expected);
    } else {
        // Long numbers: decoded as a whole or not at all.
        Require(decoded == text || (decoded.startsWith(literal) && decoded.size() == literal.size() + made));
    }
    return 0;
}
