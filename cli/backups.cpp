// SPDX-License-Identifier: MIT
#include "cli/backups.h"

#include <filesystem>

#include "app/block_bytes.h"
#include "app/message_text.h"
#include "app/module_texts.h"
#include "cli/exit_codes.h"
#include "cli/printable_text.h"
#include "config/block_mode.h"
#include "files/new_files.h"
#include "os/user_folders.h"

namespace kavlo::cli {

std::string DefaultBackupDir() { return BackupFolder(); }

QString BackupFileName(const QDateTime& when, const QString& port) {
    QString name = port.startsWith(QStringLiteral("/dev/")) ? port.mid(5) : port;
    for (QChar& c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('_'))) c = QLatin1Char('-');
    return when.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")) + QLatin1Char('-') + name +
           QStringLiteral(".kavlo");
}

std::string SaveBackup(const std::string& dir, const QString& port, const ParameterBlock& deviceBlock,
                       const QDateTime& when) {
    const QByteArray bytes = BlockBytes(ChangeBlockMode(deviceBlock, BlockMode::Device, BlockMode::File));
    const std::string_view content(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // The folder's bytes as given; the file's own name is ASCII.
    const std::filesystem::path base = std::filesystem::path(dir) / BackupFileName(when, port).toStdString();
    std::filesystem::path path = base;
    if (files::MakeOwnerOnlyFolders(dir)) {
        for (int copy = 2; copy < 100; ++copy) {
            const files::NewFileWrite written = files::WriteNewFile(path, content);
            if (written == files::NewFileWrite::Written) return path.native();
            if (written == files::NewFileWrite::Failed) break;
            path = base;
            path.replace_filename(base.stem().native() + "-" + std::to_string(copy) + ".kavlo");
        }
    }
    throw CommandError(Exit::FileError, PrintableFileName(path.native()) + QStringLiteral(": ") +
                                            MessageDisplayText(kFileWriteError).trimmed() + QStringLiteral(" (varnostna kopija)"));
}

}  // namespace kavlo::cli
