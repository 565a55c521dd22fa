// SPDX-License-Identifier: MIT
#include "sim/state_files.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace kavlo::sim {

// Supplies the module's first parameter block and records on disk what the module then does. The
// block comes from a file if one is named, otherwise from a new configuration. Commands and
// violations are appended to logs that Open must have opened, or they are silently skipped; the
// upload record and the stored block are replaced whole each time. An empty folder name turns all
// writing off.
InitialBlock LoadInitialBlock(bool crInBlock, const std::string& blockFile) {
    InitialBlock result;
    if (!blockFile.empty()) {
        std::ifstream in(blockFile, std::ios::binary);
        if (!in) {
            result.error = "cannot open block file " + blockFile;
            return result;
        }
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        // The copy below relies on this: a longer file would run past the end of the fixed-size
        // block.
        if (bytes.size() != kBlockSize) {
            result.error = "block file " + blockFile + " holds " + std::to_string(bytes.size()) +
                           " bytes, not 256";
            return result;
        }
        std::copy(bytes.begin(), bytes.end(), result.block.begin());
        return result;
    }
    Configuration configuration = NewConfiguration();
    // 13 is the code of CR. A block file has already returned above, so this setting has no effect
    // on it.
    if (crInBlock) configuration.callMinutes = 13;
    result.block = EncodeParameterBlock(configuration, BlockMode::Device);
    return result;
}

StateFiles::StateFiles(std::string folder) : folder_(std::move(folder)) {}

StateFiles::~StateFiles() {
    // Either handle may be null, when Open was not called or failed, and fclose must not get a
    // null pointer.
    if (commands_) std::fclose(commands_);
    if (violations_) std::fclose(violations_);
}

std::string StateFiles::Path(const char* name) const { return folder_ + "/" + name; }

std::string StateFiles::Open() {
    if (folder_.empty()) return {};
    // An existing folder is fine. Only the last level is created, so the parent must exist.
    if (::mkdir(folder_.c_str(), 0755) != 0 && errno != EEXIST)
        return "cannot create state folder " + folder_ + ": " + std::strerror(errno);
    // Append mode keeps the lines of earlier runs.
    commands_ = std::fopen(Path("commands.log").c_str(), "a");
    violations_ = std::fopen(Path("violations.log").c_str(), "a");
    if (!commands_ || !violations_)
        return "cannot write into state folder " + folder_ + ": " + std::strerror(errno);
    return {};
}

void StateFiles::Command(Micros at, const std::string& command) {
    if (!commands_) return;
    // Microseconds become whole milliseconds: 1'234'567 is logged as 1234.
    std::fprintf(commands_, "%lld %s\n", static_cast<long long>(at / 1000), command.c_str());
    // Flushed per line so that a test can read it while the simulator still runs.
    std::fflush(commands_);
}

void StateFiles::Violation(const std::string& text) {
    if (!violations_) return;
    std::fprintf(violations_, "%s\n", text.c_str());
    std::fflush(violations_);
}

void StateFiles::Upload(const std::vector<UploadRecord>& records) {
    std::string content;
    // One line per byte, all in decimal, with the gap in microseconds: "0 65 15200".
    for (const auto& r : records)
        content += std::to_string(r.index) + " " + std::to_string(r.value) + " " +
                   std::to_string(r.gap) + "\n";
    Replace("upload.log", content);
}

void StateFiles::Stored(const ParameterBlock& block) {
    Replace("stored.bin", std::string(block.begin(), block.end()));
}

// Readers never see a half-written file: write aside, then rename over.
void StateFiles::Replace(const char* name, const std::string& content) {
    // Without this, Path would yield a name in the root directory.
    if (folder_.empty()) return;
    const std::string target = Path(name);
    const std::string temporary = target + ".tmp";
    {
        // The inner scope closes the stream, and so flushes it, before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out) return;
    }
    std::rename(temporary.c_str(), target.c_str());
}

}  // namespace kavlo::sim
