// SPDX-License-Identifier: MIT
#include "cli/printable_text.h"

#include "app/cp1250_text.h"

#include <string_view>

namespace kavlo::cli {
namespace {

QString Escaped(unsigned char byte) { return QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0')); }

// The length of the valid UTF-8 sequence that `s` begins with; 0 when it begins with none.
std::size_t Utf8SequenceLength(std::string_view s) {
    const auto at = [&s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;   // the second byte's range: no overlong forms, no surrogates
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (s.size() < length || at(1) < low || at(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (at(i) < 0x80 || at(i) > 0xBF) return 0;
    return length;
}

}  // namespace

QString Printable(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        if (ch.category() == QChar::Other_Control)
            out += Escaped(static_cast<unsigned char>(ch.unicode()));
        else
            out += ch;
    }
    return out;
}

QString PrintableCp1250(const std::string& bytes) { return Printable(FromCp1250(bytes)); }

QString PrintableFileName(const std::string& bytes) {
    QString out;
    std::string_view rest = bytes;
    while (!rest.empty()) {
        const std::size_t length = Utf8SequenceLength(rest);
        if (length == 0) {
            out += Escaped(static_cast<unsigned char>(rest.front()));
            rest.remove_prefix(1);
        } else {
            out += Printable(QString::fromUtf8(rest.data(), static_cast<qsizetype>(length)));
            rest.remove_prefix(length);
        }
    }
    return out;
}

}  // namespace kavlo::cli
