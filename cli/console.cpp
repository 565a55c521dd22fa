// SPDX-License-Identifier: MIT
#include "cli/console.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

#include "texts/utf8.h"

namespace kavlo::cli {
namespace {

std::mutex& OutputMutex() {
    static std::mutex mutex;
    return mutex;
}

// The first error of standard output, 0 while there was none.
std::atomic<int> outputError{0};
std::atomic<bool> quietOutput{false};
std::atomic<bool> resultsToError{false};

winsize TerminalSize(std::FILE* stream) {
    winsize size{};
    if (::ioctl(::fileno(stream), TIOCGWINSZ, &size) != 0) return winsize{};
    return size;
}

}  // namespace

void PrintBytes(std::FILE* stream, std::string_view bytes) {
    const std::lock_guard lock(OutputMutex());
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() &&
                         std::fflush(stream) == 0;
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

bool IsTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

int TerminalWidth(std::FILE* stream) {
    const winsize size = TerminalSize(stream);
    return size.ws_col > 0 ? size.ws_col : 80;
}

int TerminalRows(std::FILE* stream) { return TerminalSize(stream).ws_row; }

}  // namespace kavlo::cli
