// SPDX-License-Identifier: MIT
#include "cli/backups.h"

#include <cstdio>
#include <filesystem>

#include "cli/exit_codes.h"
#include "cli/printable_text.h"
#include "config/block_bytes.h"
#include "config/block_mode.h"
#include "files/new_files.h"
#include "os/user_folders.h"
#include "texts/message_text.h"
#include "texts/module_texts.h"

namespace kavlo::cli {

// Keeps what was read from a module as a file: a good block is first changed from device to file
// form, a damaged reply is stored as it came. Both get a name from the time and the port and go
// through KeepNewFile, which returns the path written or throws CommandError, so a caller that
// gets a path has its copy.
std::string DefaultBackupDir() { return BackupFolder(); }

// /dev/ttyUSB0 ends up as STAMP-ttyUSB0.kavlo and /dev/pts/3 as STAMP-pts-3.kavlo; without the
// replacement the inner slash would name a folder.
std::string BackupFileName(std::chrono::system_clock::time_point when, const std::string& port) {
    std::string name = port.starts_with("/dev/") ? port.substr(5) : port;
    // The name goes into a file name: ASCII letters, digits, "." and "_" only.
    for (char& c : name)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == '_'))
            c = '-';
    using namespace std::chrono;
    // system_clock counts in UTC, hence the Z in the stamp. The fixed widths make names sort by
    // time.
    const auto day = floor<days>(when);
    const year_month_day date{day};
    const hh_mm_ss time{floor<seconds>(when - day)};
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02u%02uT%02d%02d%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return std::string(stamp) + '-' + name + ".kavlo";
}

namespace {

// `content` as a new file in `dir` under `name` (with "-2", "-3", ... before its extension
// when taken); `what` names it in the error.
std::filesystem::path KeepNewFile(const std::filesystem::path& dir, const std::string& name, std::string_view content,
                                  std::string_view what) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(dir, error);
    // The folder's bytes as given; the file's own name is ASCII.
    const std::filesystem::path base = (error ? dir : absolute) / name;
    std::filesystem::path path = base;
    if (files::MakeOwnerOnlyFolders(dir)) {
        // `copy` is the number for the next try: the first pass uses the plain name. A failed
        // write ends the loop at once, as only a taken name calls for another.
        for (int copy = 2; copy < 100; ++copy) {
            const files::NewFileWrite written = files::WriteNewFile(path, content);
            if (written == files::NewFileWrite::Written) return path;
            if (written == files::NewFileWrite::Failed) break;
            path = base;
            // Built from `base`, not from the last path, so the third try is NAME-3 and not
            // NAME-2-3.
            path.replace_filename(base.stem().string() + "-" + std::to_string(copy) + base.extension().string());
        }
    }
    throw CommandError(Exit::FileError, PrintableFileName(path) + ": " +
                                            texts::MessageLine(texts::kFileWriteError) + " (" + std::string(what) + ")");
}

}  // namespace

std::filesystem::path SaveBackup(const std::filesystem::path& dir, const std::string& port,
                                 const ParameterBlock& deviceBlock, std::chrono::system_clock::time_point when) {
    const ParameterBlock fileBlock = ChangeBlockMode(deviceBlock, BlockMode::Device, BlockMode::File);
    return KeepNewFile(dir, BackupFileName(when, port), BlockView(fileBlock), "varnostna kopija");
}

std::filesystem::path SaveDamagedReply(const std::filesystem::path& dir, const std::string& port,
                                       std::string_view reply, std::chrono::system_clock::time_point when) {
    std::string name = BackupFileName(when, port);
    // Relies on BackupFileName ending each name in ".kavlo": those six characters give way to the
    // new ending.
    name.replace(name.size() - std::string_view(".kavlo").size(), std::string::npos, "-poskodovan-odgovor.bin");
    return KeepNewFile(dir, name, reply, "poškodovan odgovor");
}

}  // namespace kavlo::cli
