// SPDX-License-Identifier: MIT
#include "cli/printable_text.h"

#include "app/cp1250_text.h"

#include <string_view>

#include "texts/utf8.h"

namespace kavlo::cli {
namespace {

QString Escaped(unsigned char byte) { return QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0')); }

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
        const std::size_t length = texts::Utf8SequenceLength(rest);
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
