// SPDX-License-Identifier: MIT
#include "os/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace kavlo {

bool IsTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

TerminalSize TerminalSizeOf(std::FILE* stream) {
    winsize size{};
    if (::ioctl(::fileno(stream), TIOCGWINSZ, &size) != 0) return {};
    return {size.ws_col, size.ws_row};
}

// A POSIX terminal takes UTF-8 and escape sequences as it is.
void PrepareConsole() {}

ShellSyntax UserShellSyntax() { return ShellSyntax::Posix; }

}  // namespace kavlo
