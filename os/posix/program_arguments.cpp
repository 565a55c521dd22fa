// SPDX-License-Identifier: MIT
#include "os/program_arguments.h"

namespace kavlo {

std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv, argv + argc}; }

}  // namespace kavlo
