// SPDX-License-Identifier: MIT
// A path or port as one word of a command the user may copy into a shell: in a reason
// why a port did not open, or in the command that writes a backup back.
#pragma once

#include <string>

#include "os/terminal.h"

namespace kavlo::texts {

// For a POSIX shell, given as the system's bytes, standing for exactly those bytes: bare
// when plain, in single quotes when printable UTF-8, otherwise in $'...' with \xNN for
// each other byte. A lock file may be named after a link with any characters, a backup
// after a file from a FAT stick.
std::string ShellWord(const std::string& bytes);

// For cmd.exe and PowerShell, given as UTF-8: bare when plain (a Windows path's
// backslashes and letters included), otherwise in double quotes, which both shells take
// and no Windows name holds. Neither shell has a quoting that keeps "%" from cmd and "$"
// from PowerShell at once: a name with those may need editing before it runs.
std::string WindowsShellWord(const std::string& utf8);

// The word for the shell the user has.
std::string CommandWord(ShellSyntax shell, const std::string& text);

}  // namespace kavlo::texts
