// SPDX-License-Identifier: MIT
// The console the program writes to: whether a stream is a terminal, its size, and the
// console made ready for UTF-8 text and the escape sequences of live lines.
#pragma once

#include <cstdio>

namespace kavlo {

bool IsTerminal(std::FILE* stream);

// Columns and rows of the terminal behind a stream; 0 where it does not say.
struct TerminalSize {
    int columns = 0;
    int rows = 0;
};
TerminalSize TerminalSizeOf(std::FILE* stream);

// First of all, before any file or port is opened: descriptors 0, 1 and 2 that the
// program was started without are taken by /dev/null, so no port or file opened later
// gets one of those numbers and receives what the program prints. Each is opened the
// other way round from its use (standard input for writing only, output and error for
// reading only): what is printed to a closed standard output still fails, as it would
// have. Windows: nothing to do, its ports are handles of their own.
void KeepStandardDescriptorsTaken();

// Once, before anything is printed or read. Windows: standard input and output pass bytes
// as they are (no CR added or taken), the consoles show UTF-8 and take escape sequences.
// POSIX: nothing to do.
void PrepareConsole();

// How the shell the user copies a command into quotes a word: a POSIX shell, or Windows'
// cmd.exe and PowerShell.
enum class ShellSyntax { Posix, Windows };
ShellSyntax UserShellSyntax();

}  // namespace kavlo
