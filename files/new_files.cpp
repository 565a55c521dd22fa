// SPDX-License-Identifier: MIT
#include "files/new_files.h"

#include "os/file_system.h"

namespace kavlo::files {

// Folders are made from the root downwards, each parent before its child, and a new file counts as
// written only after write, sync and close have all succeeded.
bool MakeOwnerOnlyFolders(const std::filesystem::path& path) {
    std::filesystem::path sofar;
    for (const std::filesystem::path& part : path.lexically_normal()) {
        sofar /= part;
        // A trailing slash gives an empty last part, and the root is not a folder to make.
        if (part.empty() || sofar == sofar.root_path()) continue;
        if (!MakeOwnerOnlyFolder(sofar)) return false;
    }
    const std::optional<FileStatus> there = StatusOf(path);
    return there && there->type == FileType::Folder;
}

NewFileWrite WriteNewFile(const std::filesystem::path& path, std::string_view bytes) {
    NewFileResult made = CreateNewFile(path);
    if (!made.file) return made.exists ? NewFileWrite::Exists : NewFileWrite::Failed;
    bool ok = made.file->write(bytes) && made.file->sync();
    // close() stands first so that it runs even after a failed write or sync.
    ok = made.file->close() && ok;
    if (ok) return NewFileWrite::Written;
    std::error_code error;
    std::filesystem::remove(path, error);
    return NewFileWrite::Failed;
}

}  // namespace kavlo::files
