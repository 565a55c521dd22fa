// SPDX-License-Identifier: MIT
#include "cli/console.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <mutex>

namespace kavlo::cli {
namespace {

std::mutex& OutputMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

void PrintRaw(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    const std::lock_guard lock(OutputMutex());
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

void PrintResult(const QString& line) { PrintRaw(stdout, line + QLatin1Char('\n')); }

void PrintMessage(const QString& line) { PrintRaw(stderr, line + QLatin1Char('\n')); }

bool IsTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

int TerminalWidth(std::FILE* stream) {
    winsize size{};
    if (::ioctl(::fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

}  // namespace kavlo::cli
