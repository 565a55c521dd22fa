// SPDX-License-Identifier: MIT
#include "os/terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace kavlo {

bool IsTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

TerminalSize TerminalSizeOf(std::FILE* stream) {
    winsize size{};
    if (::ioctl(::fileno(stream), TIOCGWINSZ, &size) != 0) return {};
    return {size.ws_col, size.ws_row};
}

void KeepStandardDescriptorsTaken() {
    for (const int fd : {0, 1, 2}) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number: `fd` itself, as the ones below it are open by now.
        const int taken = ::open("/dev/null", (fd == 0 ? O_WRONLY : O_RDONLY) | O_NOCTTY);
        if (taken != fd && taken >= 0) ::close(taken);
    }
}

// A POSIX terminal takes UTF-8 and escape sequences as it is.
void PrepareConsole() {}

ShellSyntax UserShellSyntax() { return ShellSyntax::Posix; }

}  // namespace kavlo
