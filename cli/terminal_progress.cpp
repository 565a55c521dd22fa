// SPDX-License-Identifier: MIT
#include "cli/terminal_progress.h"

#include <algorithm>

#include "cli/console.h"
#include "config/parameter_block.h"
#include "texts/utf8.h"

namespace kavlo::cli {
namespace {

// Keeps one line per port on standard error by moving the cursor up over the lines drawn before
// and writing them again. The public calls hold mutex_ while they change a port's state and go on
// to draw or above, which expect it held. drawn_ tells whether the live lines stand right above
// the cursor, and finished_ ends the redrawing for good.
constexpr std::chrono::milliseconds kRedrawGap{100};
constexpr std::string_view kClearLine = "\r\x1b[K";
constexpr std::string_view kClearBelow = "\r\x1b[J";

std::string CursorUp(std::size_t lines) { return "\x1b[" + std::to_string(lines) + "A"; }

}  // namespace

BoardMode ChooseBoardMode(std::size_t portCount) {
    if (IsQuiet()) return BoardMode::Quiet;
    return IsTerminal(stderr) && TerminalRows(stderr) > static_cast<int>(portCount) ? BoardMode::Live : BoardMode::Plain;
}

ProgressBoard::ProgressBoard(std::vector<std::string> ports, BoardMode mode)
    : ports_(std::move(ports)), states_(ports_.size(), "čakam"), mode_(mode) {}

ProgressBoard::~ProgressBoard() { finish(); }

void ProgressBoard::finish() {
    const std::lock_guard lock(mutex_);
    if (finished_) return;
    draw(true);
    // Set after the last draw, since draw does nothing once it is true. A later call, such as the
    // destructor's, then returns early.
    finished_ = true;
}

void ProgressBoard::draw(bool force) {
    if (mode_ != BoardMode::Live || finished_) return;
    const auto now = std::chrono::steady_clock::now();
    // An update 60 ms after the last draw is only kept in states_ and shows at the next draw that
    // gets through. The first draw and forced ones do not wait.
    if (!force && drawn_ && now - lastDraw_ < kRedrawGap) return;
    lastDraw_ = now;
    // A line longer than the terminal would wrap and throw the cursor arithmetic off.
    const int width = TerminalWidth(stderr) - 1;
    // Each line ends in a newline, so the cursor rests one row below the last: with three ports,
    // three rows up is the first line again.
    std::string text = drawn_ ? CursorUp(ports_.size()) : std::string();
    for (std::size_t i = 0; i < ports_.size(); ++i) {
        text += kClearLine;
        // Without the max a reported width of 0 would give -1, which as a size_t is a huge limit
        // and cuts nothing.
        text += texts::Utf8Left(ports_[i] + ": " + states_[i], static_cast<std::size_t>(std::max(width, 0)));
        text += '\n';
    }
    PrintRaw(stderr, text);
    drawn_ = true;
}

void ProgressBoard::above(std::FILE* stream, const std::string& line) {
    if (mode_ == BoardMode::Live && drawn_ && !finished_) {
        // The line goes where the live lines were; they are drawn again below it.
        PrintRaw(stderr, CursorUp(ports_.size()) + std::string(kClearBelow));
        // Makes the draw below start at the cursor. Otherwise it would move up and overwrite the
        // line just printed.
        drawn_ = false;
    }
    PrintRaw(stream, line + '\n');
    draw(true);
}

void ProgressBoard::step(int port, const std::string& step) {
    const std::lock_guard lock(mutex_);
    states_[static_cast<std::size_t>(port)] = step;
    // In Quiet the other branch is taken too, but draw returns at once, so the step is only
    // stored.
    if (mode_ == BoardMode::Plain)
        PrintMessage(ports_[port] + ": " + step);
    else
        draw(true);
}

void ProgressBoard::update(int port, const std::string& state) {
    const std::lock_guard lock(mutex_);
    states_[static_cast<std::size_t>(port)] = state;
    draw(false);
}

void ProgressBoard::uploaded(int port, int blockBytes) {
    // No lock here: update takes mutex_, and a std::mutex locked twice by one thread would hang.
    update(port, "vpisujem, " + std::to_string(blockBytes) + " od " + std::to_string(kBlockSize) + " bajtov bloka");
}

void ProgressBoard::message(int port, const std::string& text) {
    const std::lock_guard lock(mutex_);
    above(stderr, text.starts_with(ports_[port]) ? text : ports_[port] + ": " + text);
}

void ProgressBoard::notice(const std::string& text) {
    const std::lock_guard lock(mutex_);
    above(stderr, text);
}

void ProgressBoard::output(int port, const std::string& text) {
    const std::lock_guard lock(mutex_);
    above(ResultStream(), ports_[port] + ": " + text);
}

void ProgressBoard::result(int port, const std::string& text) {
    const std::lock_guard lock(mutex_);
    // Stored in every case, so when the results go to a file the live line still changes to the
    // result at the redraw in above.
    states_[static_cast<std::size_t>(port)] = text;
    // On the terminal of the live lines the result stands in the port's line.
    if (mode_ == BoardMode::Live && IsTerminal(ResultStream()))
        draw(true);
    else
        above(ResultStream(), ports_[port] + ": " + text);
}

}  // namespace kavlo::cli
