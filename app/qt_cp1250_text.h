// SPDX-License-Identifier: MIT
// The window's text to and from the Windows-1250 bytes the module and the configuration
// files keep, by the core's table (config/cp1250.h).
#pragma once

#include <QString>

#include <string>

namespace kavlo {

// Characters Windows-1250 cannot hold become '?'.
std::string ToCp1250(const QString& text);

// Every byte has a character, so the bytes come back unchanged through ToCp1250; the five
// bytes Windows-1250 leaves unassigned (0x81 0x83 0x88 0x90 0x98) become U+0081 and so on.
QString FromCp1250(const std::string& bytes);

bool IsCp1250Representable(const QString& text);
bool IsCp1250Representable(QChar character);

}  // namespace kavlo
