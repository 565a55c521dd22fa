// SPDX-License-Identifier: MIT
#include "app/message_text.h"

namespace kavlo {

// Only the exact pair changes: "a\n\rb" becomes "a\nb", a lone "\r" stays.
QString MessageDisplayText(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    return shown;
}

}  // namespace kavlo
