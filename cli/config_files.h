// SPDX-License-Identifier: MIT
// Configuration files by their extension: ".kavlo" (the block in file mode, as the window
// saves it) or ".json" (see config_json.h). Inside the program a configuration is its
// block in device mode, the form the module keeps. File names are the system's bytes,
// shown in messages by PrintableFileName.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "config/parameter_block.h"

namespace kavlo::cli {

enum class FileKind { Kavlo, Json };

// "-" names standard input or output.
bool IsStandardStream(const std::filesystem::path& path);

// By the extension, whatever its capitals; none for any other name.
std::optional<FileKind> KindOfFile(const std::filesystem::path& path);
// The kind a file is read or written as: by its extension; for another name (or "-")
// `format` (--format); standard output is JSON unless told. Throws CommandError (BadInput) for a
// name that does not tell.
FileKind RequireFileKind(const std::filesystem::path& path, std::optional<FileKind> format = std::nullopt);

// Reads and checks a configuration file; "-" reads standard input, whose kind its
// content tells (JSON begins with "{", a block has 256 bytes).
// Throws CommandError: FileError when it cannot be read, BadInput for a name or content
// that tells no kind, a short or damaged .kavlo file or bad JSON.
ParameterBlock LoadConfigurationFile(const std::filesystem::path& path, std::optional<FileKind> format = std::nullopt);

// Writes the configuration as a whole new file (an old file survives a failed write; a
// new one is readable by its owner only), or to standard output for "-". Throws
// CommandError (BadInput for a name that tells no kind, FileError when it cannot be
// written).
void SaveConfigurationFile(const std::filesystem::path& path, const ParameterBlock& deviceBlock,
                           std::optional<FileKind> format = std::nullopt);

// The block's checks before it is used: the checksum holds and every message fits.
// Throws CommandError (BadInput) with `where` in front of the message.
void CheckBlock(const ParameterBlock& deviceBlock, const std::string& where);

}  // namespace kavlo::cli
