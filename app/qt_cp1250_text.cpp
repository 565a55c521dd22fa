// SPDX-License-Identifier: MIT
#include "app/qt_cp1250_text.h"

#include "config/cp1250.h"

namespace kavlo {

std::string ToCp1250(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    for (QChar c : text) {
        const auto byte = UnicodeToCp1250(c.unicode());
        bytes.push_back(byte ? static_cast<char>(*byte) : '?');
    }
    return bytes;
}

QString FromCp1250(const std::string& bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    // Without the cast a signed char would turn byte 0xE8 into -24.
    for (char b : bytes) text.append(QChar(Cp1250ToUnicode(static_cast<unsigned char>(b))));
    return text;
}

bool IsCp1250Representable(QChar character) { return UnicodeToCp1250(character.unicode()).has_value(); }

bool IsCp1250Representable(const QString& text) {
    for (QChar c : text)
        if (!IsCp1250Representable(c)) return false;
    return true;
}

}  // namespace kavlo
