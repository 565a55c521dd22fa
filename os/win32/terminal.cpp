// SPDX-License-Identifier: MIT
#include "os/terminal.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <initializer_list>

namespace kavlo {
namespace {

// The console behind a stream; nullptr for a file, a pipe or the NUL device.
HANDLE ConsoleOf(std::FILE* stream) {
    const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) ? handle : nullptr;
}

}  // namespace

// _isatty also says yes for NUL, which is no console.
bool IsTerminal(std::FILE* stream) { return ConsoleOf(stream) != nullptr; }

TerminalSize TerminalSizeOf(std::FILE* stream) {
    const HANDLE console = ConsoleOf(stream);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!console || !::GetConsoleScreenBufferInfo(console, &info)) return {};
    return {info.srWindow.Right - info.srWindow.Left + 1, info.srWindow.Bottom - info.srWindow.Top + 1};
}

void KeepStandardDescriptorsTaken() {}

void PrepareConsole() {
    // A block read from standard input or a document written to standard output keeps
    // every byte: no CR put in front of a line feed, no Ctrl+Z taken for the end.
    ::_setmode(::_fileno(stdin), _O_BINARY);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    ::SetConsoleOutputCP(CP_UTF8);
    for (std::FILE* stream : {stdout, stderr}) {
        const HANDLE console = ConsoleOf(stream);
        DWORD mode = 0;
        if (console && ::GetConsoleMode(console, &mode))
            ::SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    }
}

ShellSyntax UserShellSyntax() { return ShellSyntax::Windows; }

}  // namespace kavlo
