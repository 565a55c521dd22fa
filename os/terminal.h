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

// Once, before anything is printed or read. Windows: standard input and output pass bytes
// as they are (no CR added or taken), the consoles show UTF-8 and take escape sequences.
// POSIX: nothing to do.
void PrepareConsole();

// How the shell the user copies a command into quotes a word: a POSIX shell, or Windows'
// cmd.exe and PowerShell.
enum class ShellSyntax { Posix, Windows };
ShellSyntax UserShellSyntax();

}  // namespace kavlo
