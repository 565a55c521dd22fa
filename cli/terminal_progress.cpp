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

ProgressBoard::ProgressBoard(QStringList ports, bool live)
    : ports_(std::move(ports)), states_(static_cast<std::size_t>(ports_.size()), QStringLiteral("čakam")),
      live_(live) {}

ProgressBoard::~ProgressBoard() {
    const std::lock_guard lock(mutex_);
    Draw(true);
}

void ProgressBoard::Draw(bool force) {
    if (!live_) return;
    const auto now = std::chrono::steady_clock::now();
    if (!force && drawn_ && now - lastDraw_ < kRedrawGap) return;
    lastDraw_ = now;
    // A line longer than the terminal would wrap and throw the cursor arithmetic off.
    const int width = TerminalWidth(stdout) - 1;
    QString text = drawn_ ? kCursorUp.arg(ports_.size()) : QString();
    for (qsizetype i = 0; i < ports_.size(); ++i)
        text += kClearLine + (ports_[i] + QStringLiteral(": ") + states_[static_cast<std::size_t>(i)]).left(width) +
                QLatin1Char('\n');
    PrintRaw(stdout, text);
    drawn_ = true;
}

void ProgressBoard::Update(int port, const QString& state) {
    const std::lock_guard lock(mutex_);
    states_[static_cast<std::size_t>(port)] = state;
    Draw(false);
}

void ProgressBoard::Message(int port, const QString& text) {
    const std::lock_guard lock(mutex_);
    if (live_ && drawn_) {
        // The message goes where the live lines were; they are drawn again below it.
        PrintRaw(stdout, kCursorUp.arg(ports_.size()) + kClearBelow);
        drawn_ = false;
    }
    PrintMessage(text.startsWith(ports_[port]) ? text : ports_[port] + QStringLiteral(": ") + text);
    Draw(true);
}

void ProgressBoard::Result(int port, const QString& text) {
    const std::lock_guard lock(mutex_);
    states_[static_cast<std::size_t>(port)] = text;
    if (live_)
        Draw(true);
    else
        PrintResult(ports_[port] + QStringLiteral(": ") + text);
}

void BoardDisplay::setStatusText(const QString& text) {
    if (uploading && text.startsWith(kWrittenCountText))
        board_.Update(port_, QStringLiteral("vpisujem, %1 od %2 bajtov bloka")
                                 .arg(BlockBytesSent(text.mid(kWrittenCountText.size()).toInt()))
                                 .arg(kBlockSize));
}

}  // namespace kavlo::cli
