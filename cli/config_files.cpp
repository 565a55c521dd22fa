// SPDX-License-Identifier: MIT
#include "cli/config_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/config_json.h"
#include "cli/console.h"
#include "cli/exit_codes.h"
#include "cli/printable_text.h"
#include "config/block_bytes.h"
#include "config/block_mode.h"
#include "files/config_file.h"
#include "os/file_system.h"
#include "texts/message_text.h"
#include "texts/module_texts.h"
#include "texts/utf8.h"

namespace kavlo::cli {
namespace {

// Far more than any configuration; a bigger file is not one.
constexpr std::size_t kJsonLimit = 1 << 20;

std::string Prefixed(const std::string& path, std::string_view message) {
    return path + ": " + texts::MessageLine(message);
}

// How a file is named in messages.
std::string Shown(const std::filesystem::path& path) {
    return IsStandardStream(path) ? "standardni vhod" : PrintableFileName(path);
}

// Why `path` could not be read or written, looked at after the fact: " (...)", or "" when
// nothing tells.
std::string FileProblem(const std::filesystem::path& path, bool writing) {
    namespace fs = std::filesystem;
    // The error_code overloads do not throw, so this look cannot replace the error it is meant to
    // explain.
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // Asked first, since a path that may not be looked at has no known type for the tests below.
    if (error == std::errc::permission_denied) return " (ni dovoljenja)";
    if (status.type() == fs::file_type::directory) return " (to je mapa)";
    if (!writing) {
        // The type decides here, not `error`: a missing file may set both.
        if (status.type() == fs::file_type::not_found) return " (datoteka ne obstaja)";
        if (status.type() != fs::file_type::regular && !error) return " (ni navadna datoteka)";
        return {};
    }
    // A missing target is no problem when writing, as the file would be new; the search then goes
    // on to its folder.
    if (status.type() != fs::file_type::not_found && status.type() != fs::file_type::regular && !error)
        return " (ni navadna datoteka, ki bi jo program lahko zamenjal; za standardni izhod je ime -)";
    // A bare name such as "a.json" has no parent path, so the current folder is looked at.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, error)) return " (mapa " + PrintableFileName(folder) + " ne obstaja)";
    // Only after the folder is known to exist, as the query fails without it; a failed query says
    // nothing about the disk.
    if (const fs::space_info space = fs::space(folder, error); !error && space.available == 0)
        return " (disk je poln)";
    return {};
}

std::string ReadStandardInput(std::size_t limit) {
    std::string bytes;
    char buffer[4096];
    // The limit is tested before each read, so the result can pass it by up to 4095 bytes. With
    // 1048577, 256 full buffers give 1048576, one more read follows, and up to 1052672 bytes come
    // back; callers must check the size themselves.
    while (bytes.size() < limit) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, stdin);
        bytes.append(buffer, n);
        // Only a short count can mean the end or an error, so a full buffer needs no further test.
        if (n == sizeof buffer) continue;
        if (!std::ferror(stdin)) break;
        // A read broken off by a signal is tried again. The bytes it did deliver are already
        // appended, and the stream's error flag must be cleared or the next short read would look
        // failed too.
        if (errno != EINTR) throw CommandError(Exit::FileError, std::string("standardni vhod: ") + std::strerror(errno));
        std::clearerr(stdin);
    }
    return bytes;
}

std::string ReadWhole(const std::filesystem::path& path, std::size_t limit) {
    if (IsStandardStream(path)) return ReadStandardInput(limit);
    std::optional<std::string> read = files::ReadConfigurationFile(path, limit, PipeReading::ToItsEnd);
    if (!read) throw CommandError(Exit::FileError, Prefixed(Shown(path), texts::kFileReadError) + FileProblem(path, false));
    return std::move(*read);
}

// Standard input's kind by what it holds: JSON begins with "{", a block is 256 bytes or
// more (only the first 256 count, as in a file).
FileKind KindOfContent(const std::string& bytes) {
    // JSON is tested first because a JSON text of 256 bytes or more would also pass for a block by
    // its size.
    if (texts::Trimmed(bytes).starts_with('{')) return FileKind::Json;
    if (bytes.size() >= kBlockSize) return FileKind::Kavlo;
    throw CommandError(Exit::BadInput, "standardni vhod: ni ne JSON ne blok 256 bajtov (" +
                                           std::to_string(bytes.size()) + " bajtov); vrsto pove --format kavlo|json");
}

ParameterBlock FromJson(const std::filesystem::path& path, const std::string& text) {
    // Refused before parsing, so the parser never gets more than kJsonLimit bytes.
    if (text.size() > kJsonLimit) throw CommandError(Exit::BadInput, Shown(path) + ": prevelika datoteka za konfiguracijo");
    try {
        return EncodeParameterBlock(ConfigurationFromJson(text), BlockMode::Device);
    } catch (const CommandError& e) {
        // Puts the source in front and keeps the exit code: "input[3].message: ..." from standard
        // input becomes "standardni vhod: input[3].message: ...".
        throw CommandError(e.code(), Shown(path) + ": " + e.message());
    }
}

ParameterBlock FromKavlo(const std::filesystem::path& path, const std::string& bytes) {
    // Guards the copy below, which takes kBlockSize bytes whatever the string holds; bytes after
    // those are ignored.
    if (bytes.size() < kBlockSize)
        throw CommandError(Exit::BadInput, Prefixed(Shown(path), texts::kFileReadError) + " (datoteka ima le " +
                                               std::to_string(bytes.size()) + " bajtov)");
    ParameterBlock block{};
    std::memcpy(block.data(), bytes.data(), kBlockSize);
    // CheckBlock expects device mode, so the block is converted before it is checked.
    const ParameterBlock device = ChangeBlockMode(block, BlockMode::File, BlockMode::Device);
    CheckBlock(device, Shown(path));
    return device;
}

}  // namespace

// The name must be exactly "-"; a file of that name is reached as "./-".
bool IsStandardStream(const std::filesystem::path& path) { return path == "-"; }

std::optional<FileKind> KindOfFile(const std::filesystem::path& path) {
    // The extension is ASCII, so its bytes tell it whatever the rest of the name holds.
    std::string name = TextOfPath(path);
    // Lowers A to Z only, without the locale, so ".KAVLO" and ".Json" match and other bytes stay
    // as they are.
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (name.ends_with(".kavlo")) return FileKind::Kavlo;
    if (name.ends_with(".json")) return FileKind::Json;
    return std::nullopt;
}

// The extension wins over `format`: "a.json" is Json even with --format kavlo, "a.txt" takes the
// format, and "-" without one is Json.
FileKind RequireFileKind(const std::filesystem::path& path, std::optional<FileKind> format) {
    if (const auto kind = KindOfFile(path)) return *kind;
    if (format) return *format;
    if (IsStandardStream(path)) return FileKind::Json;
    throw CommandError(Exit::BadInput, Shown(path) + ": neznana vrsta datoteke (pričakovana je .kavlo ali "
                                                     ".json, sicer --format kavlo|json)");
}

void CheckBlock(const ParameterBlock& deviceBlock, const std::string& where) {
    // The checksum comes first, so damaged bytes are reported as such and not as some odd field.
    if (!ChecksumHolds(deviceBlock))
        throw CommandError(Exit::BadInput, Prefixed(where, texts::kParameterError) + " (kontrolna vsota se ne ujema)");
    const DecodeResult decoded = DecodeParameterBlock(deviceBlock, BlockMode::Device);
    if (decoded.error) throw CommandError(Exit::BadInput, where + ": " + *decoded.error);
}

ParameterBlock LoadConfigurationFile(const std::filesystem::path& path, std::optional<FileKind> format) {
    if (IsStandardStream(path)) {
        // A stream can be read only once and its kind is not known yet, so the larger limit, that
        // of JSON, applies.
        const std::string bytes = ReadWhole(path, kJsonLimit + 1);
        return KindOfContent(bytes) == FileKind::Json ? FromJson(path, bytes) : FromKavlo(path, bytes);
    }
    // One byte over the limit is asked for, so that FromJson can tell a file that is too big from
    // one of exactly kJsonLimit bytes.
    if (RequireFileKind(path, format) == FileKind::Json) return FromJson(path, ReadWhole(path, kJsonLimit + 1));
    return FromKavlo(path, ReadWhole(path, kBlockSize));
}

void SaveConfigurationFile(const std::filesystem::path& path, const ParameterBlock& deviceBlock,
                           std::optional<FileKind> format) {
    // Settled before any output, so a name that tells no kind leaves the target untouched.
    const FileKind kind = RequireFileKind(path, format);
    // The whole content is built in memory first; the target is opened only once there is
    // something complete to write.
    const std::string bytes =
        kind == FileKind::Kavlo
            ? std::string(BlockView(ChangeBlockMode(deviceBlock, BlockMode::Device, BlockMode::File)))
            : ConfigurationToJson(DecodeParameterBlock(deviceBlock, BlockMode::Device).configuration);
    if (IsStandardStream(path))
        PrintBytes(stdout, bytes);   // a failure is told when the command ends
    else if (!files::WriteConfigurationFile(path, bytes))
        throw CommandError(Exit::FileError, Prefixed(Shown(path), texts::kFileWriteError) + FileProblem(path, true));
}

}  // namespace kavlo::cli
