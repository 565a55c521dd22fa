// SPDX-License-Identifier: MIT
#include "os/program_arguments.h"

#include <windows.h>
#include <shellapi.h>

#include "os/win32/program_arguments_win32.h"
#include "os/win32/wide_text.h"

namespace kavlo {

std::vector<std::string> ArgumentsFromCommandLine(const wchar_t* commandLine) {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(commandLine, &count);
    if (!wide) return {};
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(Narrow(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    std::vector<std::string> arguments = ArgumentsFromCommandLine(::GetCommandLineW());
    // Without the wide command line, the code page's text is all there is.
    return arguments.empty() ? std::vector<std::string>(argv, argv + argc) : arguments;
}

}  // namespace kavlo
