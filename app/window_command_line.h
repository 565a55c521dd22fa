// SPDX-License-Identifier: MIT
// The window's command line: --help, --version and a configuration file to open, as a
// file manager passes it.
#pragma once

#include <QString>
#include <QStringList>

namespace kavlo {

// Ends the program after --help or --version, or with the reason on an unknown option.
// Otherwise returns the file named on the command line, or an empty text.
// `arguments`: the program's, its own name first.
QString ProcessWindowCommandLine(const QStringList& arguments);

}  // namespace kavlo
