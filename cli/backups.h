// SPDX-License-Identifier: MIT
// What a module held before a write, kept as a ".kavlo" file (file mode, readable by its
// owner only) under the name "<UTC time>-<port>.kavlo".
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "config/parameter_block.h"

namespace kavlo::cli {

// $XDG_STATE_HOME/kavlo01/backups, else ~/.local/state/kavlo01/backups, as the system's bytes.
std::string DefaultBackupDir();

// "20250131T142501Z-COM2.kavlo"; a device path names the port without "/dev/" and with
// "-" for its other slashes ("pts-3").
std::string BackupFileName(std::chrono::system_clock::time_point when, const std::string& port);

// Writes the module's block, exactly as it was, into `dir` (made owner-only where it is
// missing). Never replaces a file: a second backup of the port within the same second
// gets "-2", "-3", ... before the extension. Returns the file's absolute path (bytes, as
// `dir`); throws CommandError (FileError).
std::filesystem::path SaveBackup(const std::filesystem::path& dir, const std::string& port,
                                 const ParameterBlock& deviceBlock,
                                 std::chrono::system_clock::time_point when = std::chrono::system_clock::now());

// A GETPAR reply that is no whole, intact block, kept as it came beside the backups under
// "<UTC time>-<port>-poskodovan-odgovor.bin", in the same way. Returns its absolute path.
std::filesystem::path SaveDamagedReply(const std::filesystem::path& dir, const std::string& port,
                                       std::string_view reply,
                                       std::chrono::system_clock::time_point when = std::chrono::system_clock::now());

}  // namespace kavlo::cli
