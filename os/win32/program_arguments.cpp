// SPDX-License-Identifier: MIT
#include "os/program_arguments.h"

#include <windows.h>
#include <shellapi.h>

#include "os/utf16.h"

namespace kavlo {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    // Without the wide command line, the code page's text is all there is.
    if (!wide) return {argv, argv + argc};
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(Utf8FromUtf16(reinterpret_cast<const char16_t*>(wide[i])));
    ::LocalFree(wide);
    return arguments;
}

}  // namespace kavlo
