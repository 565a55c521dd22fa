// SPDX-License-Identifier: MIT
// Configuration files as plain bytes under names of plain bytes: read up to a limit, and
// replaced whole so that a failure leaves the old file as it was.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "os/file_system.h"

namespace kavlo::files {

// True when `path` names a regular file that can be opened for reading (a folder, a
// FIFO, a device node, a missing file or one we may not read gives false).
bool CanOpenForReading(const std::filesystem::path& path);

// Up to `limit` bytes from the start of `path`; nullopt when it cannot be opened or read.
// A pipe gives what it holds (the window must not wait for one), or with `pipes`
// ToItsEnd, as a command line reads it, everything its writer sends up to `limit`.
std::optional<std::string> ReadConfigurationFile(const std::filesystem::path& path, std::size_t limit,
                                                 PipeReading pipes = PipeReading::WhatItHolds);

// Writes `bytes` as the whole new content of `path`: the complete file is written under a
// temporary name in the same folder, synced, and only then renamed into place. A new file
// is readable by its owner only (it holds the PIN); an existing file keeps its owner, group
// and mode. False on any input or output error, when something other than a regular file
// stands under the name, or when the owner cannot be kept. A link is written through.
bool WriteConfigurationFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace kavlo::files
