// SPDX-License-Identifier: MIT
#include "cli/difference_lines.h"

namespace kavlo::cli {

QString DifferenceLine(const Difference& d, const QString& first, const QString& second) {
    return d.what + QStringLiteral(": ") + first + QLatin1Char(' ') + d.first + QStringLiteral(", ") + second +
           QLatin1Char(' ') + d.second;
}

}  // namespace kavlo::cli
