// SPDX-License-Identifier: MIT
// The POSIX backup folder from the environment's values, for the tests.
#pragma once

#include <string>

namespace kavlo {

// `stateHome` and `home` as getenv gives them (nullptr when not set).
std::string BackupFolderFrom(const char* stateHome, const char* home);

}  // namespace kavlo
