// SPDX-License-Identifier: MIT
// The program's arguments as UTF-8, whatever the system's code page.
#pragma once

#include <string>
#include <vector>

namespace kavlo {

// POSIX: argv as given (the system's bytes). Windows: the command line as the system keeps
// it (UTF-16), split as the C runtime splits it and converted to UTF-8, so "šč.kavlo" stays
// itself under any code page; argc and argv are not looked at.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace kavlo
