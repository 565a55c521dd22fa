// SPDX-License-Identifier: MIT
// How the system's message texts are shown in Qt's message boxes.
#pragma once

#include <QString>

namespace kavlo {

// The system breaks its lines with "\n\r" (line feed, then carriage return); a box shows
// each pair as one line break.
QString MessageDisplayText(const QString& text);

}  // namespace kavlo
