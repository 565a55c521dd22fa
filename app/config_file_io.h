// Reading and writing ".kavlo" configuration files as plain bytes.
#pragma once

#include <QByteArray>
#include <QString>

namespace kavlo {

// True when `path` names something that can be opened for reading as a file
// (a folder, a missing file or one we may not read gives false). Never blocks on a FIFO.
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
// its permissions. False on any input or output error.
bool WriteConfigurationFile(const QString& path, const QByteArray& bytes);

}  // namespace kavlo
