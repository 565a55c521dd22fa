// SPDX-License-Identifier: MIT
// Files as the system keeps them: what stands under a name, the start of a file, a file
// made new under its name, an owner-only folder. Names are the system's own bytes
// (std::filesystem::path), never decoded: a name from a FAT stick in Latin-2 works as it is.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kavlo {

enum class FileType { Regular, Folder, Other };

// What stands under a name, links followed: its type, permission bits, owner and group.
struct FileStatus {
    FileType type = FileType::Other;
    unsigned mode = 0;           // the permission bits, 07777
    unsigned long owner = 0;
    unsigned long group = 0;
};

// A file's name as the program gets it in text (an argument, the backup folder) made a
// path: on POSIX its bytes as they are, on Windows UTF-8 turned into the system's wide
// name (std::filesystem would read it in the ANSI code page, and "šč.kavlo" would be lost).
std::filesystem::path PathFromText(const std::string& name);
// The other way: the path's bytes on POSIX, its UTF-8 on Windows.
std::string TextOfPath(const std::filesystem::path& path);

// nullopt when nothing stands under `path` (or it cannot be looked at).
std::optional<FileStatus> StatusOf(const std::filesystem::path& path);

// How a pipe (a FIFO, bash's <(...)) is read: what it holds when it is read, which a
// window must not wait for, or as a stream to its end, waiting for its writer.
enum class PipeReading { WhatItHolds, ToItsEnd };

// Opens `path` read-only without waiting and reads up to `limit` bytes from its start; a
// pipe as `pipes` says. nullopt when it cannot be opened or read (a signal while a pipe
// is waited for), or is a folder.
std::optional<std::string> ReadFileStart(const std::filesystem::path& path, std::size_t limit,
                                         PipeReading pipes = PipeReading::WhatItHolds);

// A file made new under its name, readable and writable by its owner only; closed when it goes.
class NewFile {
public:
    virtual ~NewFile() = default;
    virtual bool write(std::string_view bytes) = 0;
    // Waits until the file system holds the bytes; a full disk shows here at the latest.
    virtual bool sync() = 0;
    // Takes the owner, group and mode of the file this one replaces. False when that is
    // not allowed (the file would change hands).
    virtual bool adopt(const FileStatus& replaced) = 0;
    virtual bool close() = 0;
};

struct NewFileResult {
    std::unique_ptr<NewFile> file;   // null when not made
    bool exists = false;             // not made because something stands under the name
};

// Never opens what is already there.
NewFileResult CreateNewFile(const std::filesystem::path& path);

// Puts the file `from` in the place of `to` in one step: `to` is either what it was or
// all of `from`, never a part. Both stand in one folder.
bool ReplaceWith(const std::filesystem::path& from, const std::filesystem::path& to);

// Makes the folder readable by its owner only. True when it is made or a folder is there.
bool MakeOwnerOnlyFolder(const std::filesystem::path& path);

}  // namespace kavlo
