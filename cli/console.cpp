// SPDX-License-Identifier: MIT
#include "cli/console.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

#include "os/terminal.h"
#include "texts/utf8.h"

namespace kavlo::cli {
namespace {

// Writes lines and bytes to the standard streams, one write at a time under a single mutex, each
// flushed at once. PrintResult and PrintMessage add the line feed and pass through PrintRaw, which
// makes the text valid UTF-8, to PrintBytes, which takes the lock. A failure on standard output is
// remembered there, not thrown, so StandardOutputWritten has to be called after the last result.
std::mutex& OutputMutex() {
    static std::mutex mutex;
    return mutex;
}

// The first error of standard output, 0 while there was none.
std::atomic<int> outputError{0};
std::atomic<bool> quietOutput{false};
std::atomic<bool> resultsToError{false};

}  // namespace

void PrintBytes(std::FILE* stream, std::string_view bytes) {
    const std::lock_guard lock(OutputMutex());
    // Nothing to write is only a flush: fwrite may not be given the null of an empty view.
    const bool written = (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size()) &&
                         std::fflush(stream) == 0;
    // The exchange succeeds only while outputError is still 0, so a later failure does not hide
    // the first. EIO stands in for an errno of 0, which would read as success.
    int none = 0;
    if (!written && stream == stdout) outputError.compare_exchange_strong(none, errno != 0 ? errno : EIO);
}

void PrintRaw(std::FILE* stream, std::string_view text) { PrintBytes(stream, texts::ValidUtf8(text)); }

bool StandardOutputWritten() {
    PrintBytes(stdout, {});
    const int error = outputError.load();
    if (error == 0) return true;
    PrintMessage(std::string("kavlo01-cli: napaka pri pisanju na standardni izhod: ") + std::strerror(error));
    return false;
}

void SetResultsToStandardError(bool toError) { resultsToError = toError; }
std::FILE* ResultStream() { return resultsToError ? stderr : stdout; }

void PrintResult(std::string_view line) { PrintRaw(ResultStream(), std::string(line) + '\n'); }

void PrintMessage(std::string_view line) { PrintRaw(stderr, std::string(line) + '\n'); }

void SetQuiet(bool quiet) { quietOutput = quiet; }
bool IsQuiet() { return quietOutput; }

bool IsTerminal(std::FILE* stream) { return kavlo::IsTerminal(stream); }

int TerminalWidth(std::FILE* stream) {
    const int columns = TerminalSizeOf(stream).columns;
    return columns > 0 ? columns : 80;
}

int TerminalRows(std::FILE* stream) { return TerminalSizeOf(stream).rows; }

}  // namespace kavlo::cli
