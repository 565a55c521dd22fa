// SPDX-License-Identifier: MIT
// The command line of kavlo01-cli: its commands, options and help.
#pragma once

namespace kavlo::cli {

// Parses the command line, runs the command and returns the exit code (2 for a usage error).
int RunCommandLine(int argc, char** argv);

}  // namespace kavlo::cli
