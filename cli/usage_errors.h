// SPDX-License-Identifier: MIT
// The argument parser's complaints in the program's language: CLI11 words them in
// English, so each kind the command lines can meet is said again here.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace kavlo::cli {

// "manjka --port", "nepričakovan argument: x", ... The parts CLI11 takes from the command
// line (an option's name, the arguments it did not expect) are kept. `firstWord` is the
// command line's first argument that is not an option: when CLI11 found no command, it
// is the one it did not know.
std::string UsageErrorText(const CLI::ParseError& error, const std::string& firstWord);

}  // namespace kavlo::cli
