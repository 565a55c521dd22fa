// SPDX-License-Identifier: MIT
// Where the program keeps what belongs to the user.
#pragma once

#include <string>

namespace kavlo {

// The folder for the backups made before a write (it may not exist yet), as the system's
// bytes (UTF-8 on Windows). POSIX: $XDG_STATE_HOME/kavlo01/backups, or
// ~/.local/state/kavlo01/backups when that is not set to an absolute path. Windows:
// %LOCALAPPDATA%\kavlo01\backups.
std::string BackupFolder();

}  // namespace kavlo
