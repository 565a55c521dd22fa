// SPDX-License-Identifier: MIT
// The search for the module over COM1 to COM4, as the window searches at its start.
#pragma once

namespace kavlo::cli {

// The first COM number on which the module answered, or -1.
int FindModulePort();

}  // namespace kavlo::cli
