// SPDX-License-Identifier: MIT
#include "cli/console.h"

#include <QByteArray>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "os/terminal.h"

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

}  // namespace

void PrintBytes(std::FILE* stream, const QByteArray& bytes) {
    const std::lock_guard lock(OutputMutex());
    const bool written = std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream) ==
                             static_cast<size_t>(bytes.size()) &&
                         std::fflush(stream) == 0;
    int none = 0;
    if (!written && stream == stdout) outputError.compare_exchange_strong(none, errno != 0 ? errno : EIO);
}

void PrintRaw(std::FILE* stream, const QString& text) { PrintBytes(stream, text.toUtf8()); }

bool StandardOutputWritten() {
    PrintBytes(stdout, QByteArray());
    const int error = outputError.load();
    if (error == 0) return true;
    PrintMessage(QStringLiteral("kavlo01-cli: napaka pri pisanju na standardni izhod: ") +
                 QString::fromLocal8Bit(std::strerror(error)));
    return false;
}

void SetResultsToStandardError(bool toError) { resultsToError = toError; }
std::FILE* ResultStream() { return resultsToError ? stderr : stdout; }

void PrintResult(const QString& line) { PrintRaw(ResultStream(), line + QLatin1Char('\n')); }

void PrintMessage(const QString& line) { PrintRaw(stderr, line + QLatin1Char('\n')); }

void SetQuiet(bool quiet) { quietOutput = quiet; }
bool IsQuiet() { return quietOutput; }

bool IsTerminal(std::FILE* stream) { return kavlo::IsTerminal(stream); }

int TerminalWidth(std::FILE* stream) {
    const int columns = TerminalSizeOf(stream).columns;
    return columns > 0 ? columns : 80;
}

int TerminalRows(std::FILE* stream) { return TerminalSizeOf(stream).rows; }

}  // namespace kavlo::cli
