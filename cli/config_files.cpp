// SPDX-License-Identifier: MIT
#include "cli/config_files.h"

#include <cstring>

#include "app/block_bytes.h"
#include "app/config_file_io.h"
#include "app/message_text.h"
#include "app/module_texts.h"
#include "cli/config_json.h"
#include "cli/exit_codes.h"
#include "config/block_mode.h"

namespace kavlo::cli {
namespace {

// Far more than any configuration; a bigger file is not one.
constexpr qsizetype kJsonLimit = 1 << 20;

QString Prefixed(const QString& path, const QString& message) {
    return path + QStringLiteral(": ") + MessageDisplayText(message).trimmed();
}

QByteArray ReadWhole(const QString& path, qsizetype limit) {
    const ConfigurationFileRead read = ReadConfigurationFile(path, limit);
    if (!read.opened) throw CommandError(Exit::FileError, Prefixed(path, kFileReadError));
    return read.bytes;
}

}  // namespace

std::optional<FileKind> KindOfFile(const QString& path) {
    if (path.endsWith(QStringLiteral(".kavlo"), Qt::CaseInsensitive)) return FileKind::Kavlo;
    if (path.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive)) return FileKind::Json;
    return std::nullopt;
}

FileKind RequireFileKind(const QString& path) {
    const auto kind = KindOfFile(path);
    if (!kind)
        throw CommandError(Exit::BadInput,
                           path + QStringLiteral(": neznana vrsta datoteke (pričakovana je .kavlo ali .json)"));
    return *kind;
}

void CheckBlock(const ParameterBlock& deviceBlock, const QString& where) {
    if (!ChecksumHolds(deviceBlock)) throw CommandError(Exit::BadInput, Prefixed(where, kParameterError));
    const DecodeResult decoded = DecodeParameterBlock(deviceBlock, BlockMode::Device);
    if (decoded.error)
        throw CommandError(Exit::BadInput, where + QStringLiteral(": ") + QString::fromStdString(*decoded.error));
}

ParameterBlock LoadConfigurationFile(const QString& path) {
    const FileKind kind = RequireFileKind(path);
    if (kind == FileKind::Json) {
        const QByteArray text = ReadWhole(path, kJsonLimit + 1);
        if (text.size() > kJsonLimit)
            throw CommandError(Exit::BadInput, path + QStringLiteral(": prevelika datoteka za konfiguracijo"));
        try {
            return EncodeParameterBlock(ConfigurationFromJson(text.toStdString()), BlockMode::Device);
        } catch (const CommandError& e) {
            throw CommandError(e.code(), path + QStringLiteral(": ") + e.message());
        }
    }
    const QByteArray bytes = ReadWhole(path, kBlockSize);
    if (bytes.size() < qsizetype(kBlockSize))
        throw CommandError(Exit::BadInput, Prefixed(path, kFileReadError) +
                                               QStringLiteral(" (datoteka ima le %1 bajtov)").arg(bytes.size()));
    ParameterBlock block{};
    std::memcpy(block.data(), bytes.constData(), kBlockSize);
    const ParameterBlock device = ChangeBlockMode(block, BlockMode::File, BlockMode::Device);
    CheckBlock(device, path);
    return device;
}

void SaveConfigurationFile(const QString& path, const ParameterBlock& deviceBlock) {
    const FileKind kind = RequireFileKind(path);
    const QByteArray bytes =
        kind == FileKind::Kavlo
            ? BlockBytes(ChangeBlockMode(deviceBlock, BlockMode::Device, BlockMode::File))
            : QByteArray::fromStdString(
                  ConfigurationToJson(DecodeParameterBlock(deviceBlock, BlockMode::Device).configuration));
    if (!WriteConfigurationFile(path, bytes)) throw CommandError(Exit::FileError, Prefixed(path, kFileWriteError));
}

}  // namespace kavlo::cli
