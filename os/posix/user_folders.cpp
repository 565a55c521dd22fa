// SPDX-License-Identifier: MIT
#include "os/user_folders.h"

#include <cstdlib>

#include "os/posix/user_folders_posix.h"

namespace kavlo {

std::string BackupFolderFrom(const char* stateHome, const char* home) {
    // XDG says a relative path here is to be ignored.
    const std::string base = stateHome && stateHome[0] == '/' ? std::string(stateHome)
                                                              : std::string(home ? home : "") + "/.local/state";
    return base + "/kavlo01/backups";
}

std::string BackupFolder() { return BackupFolderFrom(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")); }

}  // namespace kavlo
