// SPDX-License-Identifier: MIT
// The window's command line: --help, --version and a configuration file to open, as a
// file manager passes it.
#pragma once

#include <QString>

class QCoreApplication;

namespace kavlo {

// Ends the program after --help or --version, or with the reason on an unknown option.
// Otherwise returns the file named on the command line, or an empty text.
QString ProcessWindowCommandLine(const QCoreApplication& app);

}  // namespace kavlo
