// SPDX-License-Identifier: MIT
// Configuration files by their extension: ".kavlo" (the block in file mode, as the window
// saves it) or ".json" (see config_json.h). Inside the program a configuration is its
// block in device mode, the form the module keeps.
#pragma once

#include <QString>

#include <optional>

#include "config/parameter_block.h"

namespace kavlo::cli {

enum class FileKind { Kavlo, Json };

// By the extension, whatever its capitals; none for any other name.
std::optional<FileKind> KindOfFile(const QString& path);
// The same, throwing CommandError (BadInput) for any other name.
FileKind RequireFileKind(const QString& path);

// Reads and checks a configuration file. Throws CommandError: FileError when it cannot be
// read, BadInput for an unknown extension, a short or damaged .kavlo file or bad JSON.
ParameterBlock LoadConfigurationFile(const QString& path);

// Writes the configuration as a whole new file (an old file survives a failed write; a
// new one is readable by its owner only). Throws CommandError (BadInput for an unknown
// extension, FileError when it cannot be written).
void SaveConfigurationFile(const QString& path, const ParameterBlock& deviceBlock);

// The block's checks before it is used: the checksum holds and every message fits.
// Throws CommandError (BadInput) with `where` in front of the message.
void CheckBlock(const ParameterBlock& deviceBlock, const QString& where);

}  // namespace kavlo::cli
