// SPDX-License-Identifier: MIT
// Texts from a file or a module on their way to a terminal: a control character in a
// message (ESC, a C1 control from an unassigned Windows-1250 byte, ...) could clear or
// retitle the terminal, so it is shown escaped instead.
#pragma once

#include <QString>

#include <string>

namespace kavlo::cli {

// Control characters as "\xNN"; everything else as it is.
QString Printable(const QString& text);
// The same for Windows-1250 bytes.
QString PrintableCp1250(const std::string& bytes);

}  // namespace kavlo::cli
