// SPDX-License-Identifier: MIT
// The Windows arguments from a command line as the system keeps it, for the tests.
#pragma once

#include <string>
#include <vector>

namespace kavlo {

// Split as the C runtime splits it (quotes, backslashes), each argument as UTF-8; empty
// when the system cannot split it.
std::vector<std::string> ArgumentsFromCommandLine(const wchar_t* commandLine);

}  // namespace kavlo
