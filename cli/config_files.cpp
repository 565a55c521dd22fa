// SPDX-License-Identifier: MIT
#include "cli/config_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/block_bytes.h"
#include "app/message_text.h"
#include "app/module_texts.h"
#include "cli/config_json.h"
#include "cli/console.h"
#include "cli/exit_codes.h"
#include "cli/printable_text.h"
#include "config/block_mode.h"
#include "files/config_file.h"

namespace kavlo::cli {
namespace {

// Far more than any configuration; a bigger file is not one.
constexpr qsizetype kJsonLimit = 1 << 20;

QString Prefixed(const QString& path, const QString& message) {
    return path + QStringLiteral(": ") + MessageDisplayText(message).trimmed();
}

// How a file is named in messages.
QString Shown(const std::string& path) {
    return IsStandardStream(path) ? QStringLiteral("standardni vhod") : PrintableFileName(path);
}

QByteArray ReadStandardInput(qsizetype limit) {
    QByteArray bytes;
    char buffer[4096];
    while (bytes.size() < limit) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, stdin);
        bytes.append(buffer, static_cast<qsizetype>(n));
        if (n == sizeof buffer) continue;
        if (!std::ferror(stdin)) break;
        if (errno != EINTR)
            throw CommandError(Exit::FileError, QStringLiteral("standardni vhod: ") +
                                                    QString::fromLocal8Bit(std::strerror(errno)));
        std::clearerr(stdin);
    }
    return bytes;
}

QByteArray ReadWhole(const std::string& path, qsizetype limit) {
    if (IsStandardStream(path)) return ReadStandardInput(limit);
    const std::optional<std::string> read = files::ReadConfigurationFile(path, static_cast<std::size_t>(limit));
    if (!read) throw CommandError(Exit::FileError, Prefixed(Shown(path), kFileReadError));
    return QByteArray::fromStdString(*read);
}

// Standard input's kind by what it holds: JSON begins with "{", a block is 256 bytes.
FileKind KindOfContent(const QByteArray& bytes) {
    const QByteArray start = bytes.trimmed();
    if (start.startsWith('{')) return FileKind::Json;
    if (bytes.size() == qsizetype(kBlockSize)) return FileKind::Kavlo;
    throw CommandError(Exit::BadInput, QStringLiteral("standardni vhod: ni ne JSON ne blok 256 bajtov (%1 bajtov); "
                                                      "vrsto pove --format kavlo|json")
                                           .arg(bytes.size()));
}

ParameterBlock FromJson(const std::string& path, const QByteArray& text) {
    if (text.size() > kJsonLimit)
        throw CommandError(Exit::BadInput, Shown(path) + QStringLiteral(": prevelika datoteka za konfiguracijo"));
    try {
        return EncodeParameterBlock(ConfigurationFromJson(text.toStdString()), BlockMode::Device);
    } catch (const CommandError& e) {
        throw CommandError(e.code(), Shown(path) + QStringLiteral(": ") + e.message());
    }
}

ParameterBlock FromKavlo(const std::string& path, const QByteArray& bytes) {
    if (bytes.size() < qsizetype(kBlockSize))
        throw CommandError(Exit::BadInput, Prefixed(Shown(path), kFileReadError) +
                                               QStringLiteral(" (datoteka ima le %1 bajtov)").arg(bytes.size()));
    ParameterBlock block{};
    std::memcpy(block.data(), bytes.constData(), kBlockSize);
    const ParameterBlock device = ChangeBlockMode(block, BlockMode::File, BlockMode::Device);
    CheckBlock(device, Shown(path));
    return device;
}

}  // namespace

bool IsStandardStream(const std::string& path) { return path == "-"; }

std::optional<FileKind> KindOfFile(const std::string& path) {
    // The extension is ASCII, so its bytes tell it whatever the rest of the name holds.
    const QByteArray name = QByteArray::fromStdString(path).toLower();
    if (name.endsWith(".kavlo")) return FileKind::Kavlo;
    if (name.endsWith(".json")) return FileKind::Json;
    return std::nullopt;
}

FileKind RequireFileKind(const std::string& path, std::optional<FileKind> format) {
    if (const auto kind = KindOfFile(path)) return *kind;
    if (format) return *format;
    if (IsStandardStream(path)) return FileKind::Json;
    throw CommandError(Exit::BadInput, Shown(path) + QStringLiteral(": neznana vrsta datoteke (pričakovana je .kavlo ali "
                                                             ".json, sicer --format kavlo|json)"));
}

void CheckBlock(const ParameterBlock& deviceBlock, const QString& where) {
    if (!ChecksumHolds(deviceBlock)) throw CommandError(Exit::BadInput, Prefixed(where, kParameterError));
    const DecodeResult decoded = DecodeParameterBlock(deviceBlock, BlockMode::Device);
    if (decoded.error)
        throw CommandError(Exit::BadInput, where + QStringLiteral(": ") + QString::fromStdString(*decoded.error));
}

ParameterBlock LoadConfigurationFile(const std::string& path, std::optional<FileKind> format) {
    if (IsStandardStream(path)) {
        const QByteArray bytes = ReadWhole(path, kJsonLimit + 1);
        return KindOfContent(bytes) == FileKind::Json ? FromJson(path, bytes) : FromKavlo(path, bytes);
    }
    if (RequireFileKind(path, format) == FileKind::Json) return FromJson(path, ReadWhole(path, kJsonLimit + 1));
    return FromKavlo(path, ReadWhole(path, kBlockSize));
}

void SaveConfigurationFile(const std::string& path, const ParameterBlock& deviceBlock, std::optional<FileKind> format) {
    const FileKind kind = RequireFileKind(path, format);
    const QByteArray bytes =
        kind == FileKind::Kavlo
            ? BlockBytes(ChangeBlockMode(deviceBlock, BlockMode::Device, BlockMode::File))
            : QByteArray::fromStdString(
                  ConfigurationToJson(DecodeParameterBlock(deviceBlock, BlockMode::Device).configuration));
    if (IsStandardStream(path))
        PrintBytes(stdout, bytes);   // a failure is told when the command ends
    else if (!files::WriteConfigurationFile(path, std::string_view(bytes.constData(), bytes.size())))
        throw CommandError(Exit::FileError, Prefixed(Shown(path), kFileWriteError));
}

}  // namespace kavlo::cli
