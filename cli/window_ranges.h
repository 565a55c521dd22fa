// SPDX-License-Identifier: MIT
// Values a block can hold but the window cannot enter: a ring count outside its list or
// call minutes outside its up-down control. They go to a module only when asked for.
#pragma once

#include <string>
#include <vector>

#include "config/parameter_block.h"

namespace kavlo::cli {

// One line per such value ("ringCount 12: okno ponuja 1 do 10"); empty when none.
std::vector<std::string> OutsideWindowRanges(const Configuration& configuration);

// Before a write: refuses such values with CommandError (BadInput) naming `file`, or
// with `force` lets them through and warns on standard error (as what a dry run would write).
void CheckWindowRanges(const Configuration& configuration, const std::string& file, bool force, bool dryRun);

}  // namespace kavlo::cli
