// SPDX-License-Identifier: MIT
#include "os/program_arguments.h"

#include <windows.h>
#include <shellapi.h>

#include "os/win32/wide_text.h"

namespace kavlo {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    // Without the wide command line, the code page's text is all there is.
    if (!wide) return {argv, argv + argc};
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(Narrow(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

}  // namespace kavlo
