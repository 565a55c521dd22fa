// SPDX-License-Identifier: MIT
// A field in which two configurations differ, as "verify", "diff" and a dry run list it.
#pragma once

#include <string>
#include <string_view>

#include "cli/fields.h"

namespace kavlo::cli {

// "ringCount (Število zvonenj): datoteka 3, KAVLO-01 5": `first` and `second` name
// where the difference's two values come from.
std::string DifferenceLine(const Difference& difference, std::string_view first, std::string_view second);

}  // namespace kavlo::cli
