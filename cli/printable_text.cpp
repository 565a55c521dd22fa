// SPDX-License-Identifier: MIT
#include "cli/printable_text.h"

#include "app/cp1250_text.h"

namespace kavlo::cli {

QString Printable(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        if (ch.category() == QChar::Other_Control)
            out += QStringLiteral("\\x%1").arg(ch.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += ch;
    }
    return out;
}

QString PrintableCp1250(const std::string& bytes) { return Printable(FromCp1250(bytes)); }

}  // namespace kavlo::cli
