// SPDX-License-Identifier: MIT
// The window's way to the configuration files (files/config_file.h) with its QString names.
#pragma once

#include <QByteArray>
#include <QString>

namespace kavlo {

// True when `path` names a regular file that can be opened for reading (a folder, a
// FIFO, a device node, a missing file or one we may not read gives false).
bool CanOpenForReading(const QString& path);

struct ConfigurationFileRead {
    bool opened = false;    // false: could not be opened or read; `bytes` is empty
    QByteArray bytes;       // up to `limit` bytes from the start of the file
};

// Opens `path` read-only and reads up to `limit` bytes from its start.
ConfigurationFileRead ReadConfigurationFile(const QString& path, qsizetype limit);

// Writes `bytes` as the whole new content of `path`: the complete file is written under
// a temporary name and only then put in place, so a failure leaves any old file intact.
// A new file is readable by its owner only (it holds the PIN); an existing file keeps
// its owner, group and mode. False on any input or output error, when something other
// than a regular file stands under the name, or when the owner cannot be kept.
bool WriteConfigurationFile(const QString& path, const QByteArray& bytes);

}  // namespace kavlo
