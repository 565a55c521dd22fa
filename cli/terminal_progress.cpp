// SPDX-License-Identifier: MIT
#include "cli/terminal_progress.h"

#include "cli/console.h"
#include "cli/module_port.h"
#include "serial/module_protocol.h"

namespace kavlo::cli {
namespace {

constexpr std::chrono::milliseconds kRedrawGap{100};
const QString kCursorUp = QStringLiteral("\x1b[%1A");
const QString kClearLine = QStringLiteral("\r\x1b[K");
const QString kClearBelow = QStringLiteral("\r\x1b[J");

}  // namespace

BoardMode ChooseBoardMode(qsizetype portCount) {
    if (IsQuiet()) return BoardMode::Quiet;
    return IsTerminal(stderr) && TerminalRows(stderr) > portCount ? BoardMode::Live : BoardMode::Plain;
}

ProgressBoard::ProgressBoard(QStringList ports, BoardMode mode)
    : ports_(std::move(ports)), states_(static_cast<std::size_t>(ports_.size()), QStringLiteral("čakam")), mode_(mode) {}

ProgressBoard::~ProgressBoard() { Finish(); }

void ProgressBoard::Finish() {
    const std::lock_guard lock(mutex_);
    if (finished_) return;
    Draw(true);
    finished_ = true;
}

void ProgressBoard::Draw(bool force) {
    if (mode_ != BoardMode::Live || finished_) return;
    const auto now = std::chrono::steady_clock::now();
    if (!force && drawn_ && now - lastDraw_ < kRedrawGap) return;
    lastDraw_ = now;
    // A line longer than the terminal would wrap and throw the cursor arithmetic off.
    const int width = TerminalWidth(stderr) - 1;
    QString text = drawn_ ? kCursorUp.arg(ports_.size()) : QString();
    for (qsizetype i = 0; i < ports_.size(); ++i)
        text += kClearLine + (ports_[i] + QStringLiteral(": ") + states_[static_cast<std::size_t>(i)]).left(width) +
                QLatin1Char('\n');
    PrintRaw(stderr, text);
    drawn_ = true;
}

void ProgressBoard::Above(std::FILE* stream, const QString& line) {
    if (mode_ == BoardMode::Live && drawn_ && !finished_) {
        // The line goes where the live lines were; they are drawn again below it.
        PrintRaw(stderr, kCursorUp.arg(ports_.size()) + kClearBelow);
        drawn_ = false;
    }
    PrintRaw(stream, line + QLatin1Char('\n'));
    Draw(true);
}

void ProgressBoard::Step(int port, const QString& step) {
    const std::lock_guard lock(mutex_);
    states_[static_cast<std::size_t>(port)] = step;
    if (mode_ == BoardMode::Plain)
        PrintMessage(ports_[port] + QStringLiteral(": ") + step);
    else
        Draw(true);
}

void ProgressBoard::Update(int port, const QString& state) {
    const std::lock_guard lock(mutex_);
    states_[static_cast<std::size_t>(port)] = state;
    Draw(false);
}

void ProgressBoard::Message(int port, const QString& text) {
    const std::lock_guard lock(mutex_);
    Above(stderr, text.startsWith(ports_[port]) ? text : ports_[port] + QStringLiteral(": ") + text);
}

void ProgressBoard::Output(int port, const QString& text) {
    const std::lock_guard lock(mutex_);
    Above(ResultStream(), ports_[port] + QStringLiteral(": ") + text);
}

void ProgressBoard::Result(int port, const QString& text) {
    const std::lock_guard lock(mutex_);
    states_[static_cast<std::size_t>(port)] = text;
    // On the terminal of the live lines the result stands in the port's line.
    if (mode_ == BoardMode::Live && IsTerminal(ResultStream()))
        Draw(true);
    else
        Above(ResultStream(), ports_[port] + QStringLiteral(": ") + text);
}

void BoardDisplay::setStatusText(const QString& text) {
    if (uploading && text.startsWith(kWrittenCountText))
        board_.Update(port_, QStringLiteral("vpisujem, %1 od %2 bajtov bloka")
                                 .arg(BlockBytesSent(text.mid(kWrittenCountText.size()).toInt()))
                                 .arg(kBlockSize));
}

}  // namespace kavlo::cli
