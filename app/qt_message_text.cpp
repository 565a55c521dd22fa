// SPDX-License-Identifier: MIT
#include "app/qt_message_text.h"

#include "texts/message_text.h"

namespace kavlo {

// Crosses to UTF-8 and back, because the shared replacement works on std::string.
QString MessageDisplayText(const QString& text) {
    return QString::fromStdString(texts::MessageDisplayText(text.toStdString()));
}

}  // namespace kavlo
