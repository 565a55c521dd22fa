// SPDX-License-Identifier: MIT
#include "files/config_file.h"

#include <random>

#include "os/file_system.h"

namespace kavlo::files {
namespace {

// Where the bytes end up: a link is followed, so that saving through it keeps the link.
std::filesystem::path FinalName(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error)) return path;
    const std::filesystem::path target = std::filesystem::canonical(path, error);
    return error ? path : target;
}

// ".<name>.<six letters>" beside the file: the same file system, so the rename is one step.
std::filesystem::path TemporaryBeside(const std::filesystem::path& path, std::mt19937& random) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string suffix(6, 'x');
    for (char& c : suffix) c = kLetters[pick(random)];
    std::filesystem::path name = path;
    std::filesystem::path leaf(".");
    leaf += path.filename();   // the name's own bytes (or UTF-16), whatever they are
    leaf += "." + suffix;
    name.replace_filename(leaf);
    return name;
}

}  // namespace

bool CanOpenForReading(const std::filesystem::path& path) {
    // Only a regular file is opened: opening a device node may already act on its device.
    const std::optional<FileStatus> existing = StatusOf(path);
    return existing && existing->type == FileType::Regular && ReadFileStart(path, 0).has_value();
}

std::optional<std::string> ReadConfigurationFile(const std::filesystem::path& path, std::size_t limit,
                                                 PipeReading pipes) {
    return ReadFileStart(path, limit, pipes);
}

bool WriteConfigurationFile(const std::filesystem::path& path, std::string_view bytes) {
    const std::filesystem::path target = FinalName(path);
    if (!target.has_filename()) return false;
    // The new file takes the place of what is there: a folder, a FIFO or a device node
    // would be replaced by a file, so only a regular file may be there.
    const std::optional<FileStatus> existing = StatusOf(target);
    if (existing && existing->type != FileType::Regular) return false;

    std::mt19937 random{std::random_device{}()};
    std::filesystem::path temporary;
    NewFileResult made;
    for (int attempt = 0; attempt < 100 && !made.file; ++attempt) {
        temporary = TemporaryBeside(target, random);
        made = CreateNewFile(temporary);
        if (!made.file && !made.exists) return false;
    }
    if (!made.file) return false;
    bool ok = (!existing || made.file->adopt(*existing)) && made.file->write(bytes) && made.file->sync();
    ok = made.file->close() && ok;
    if (ok && ReplaceWith(temporary, target)) return true;
    std::error_code error;
    std::filesystem::remove(temporary, error);
    return false;
}

}  // namespace kavlo::files
