// SPDX-License-Identifier: MIT
#include "cli/difference_lines.h"

namespace kavlo::cli {

// Joins a field's name and its two values, each after its source's name, without a line feed.
std::string DifferenceLine(const Difference& d, std::string_view first, std::string_view second) {
    return d.what + ": " + std::string(first) + ' ' + d.first + ", " + std::string(second) + ' ' + d.second;
}

}  // namespace kavlo::cli
