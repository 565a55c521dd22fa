// SPDX-License-Identifier: MIT
// A field in which two configurations differ, as "verify", "diff" and a dry run list it.
#pragma once

#include <QString>

#include "cli/fields.h"

namespace kavlo::cli {

// "ringCount (Število zvonenj): datoteka 3, KAVLO-01 5": `first` and `second` name
// where the difference's two values come from.
QString DifferenceLine(const Difference& difference, const QString& first, const QString& second);

}  // namespace kavlo::cli
