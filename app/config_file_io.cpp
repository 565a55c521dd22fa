// SPDX-License-Identifier: MIT
#include "app/config_file_io.h"

#include <QFile>

#include <string>

#include "files/config_file.h"

namespace kavlo {
namespace {

// The window's names are texts; the files know them as the system's bytes.
std::filesystem::path NameOf(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

bool CanOpenForReading(const QString& path) { return files::CanOpenForReading(NameOf(path)); }

ConfigurationFileRead ReadConfigurationFile(const QString& path, qsizetype limit) {
    const std::optional<std::string> bytes =
        files::ReadConfigurationFile(NameOf(path), static_cast<std::size_t>(limit));
    if (!bytes) return {};
    return {true, QByteArray::fromStdString(*bytes)};
}

bool WriteConfigurationFile(const QString& path, const QByteArray& bytes) {
    return files::WriteConfigurationFile(NameOf(path), std::string_view(bytes.constData(), bytes.size()));
}

}  // namespace kavlo
