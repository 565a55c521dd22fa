// SPDX-License-Identifier: MIT
// The progress of a write to several ports at once, on standard error. Live: every port
// has one line that is redrawn in place (what it is doing, block bytes written of 256,
// then its result), and every other line is printed above them. Plain: one line per
// step of a port, never a cursor movement. Quiet: no steps at all. Results go to the
// results' stream (console.h) as one line per port, except where the live lines on the
// same terminal already show them. Every call may come from any port's thread.
#pragma once

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace kavlo::cli {

enum class BoardMode { Live, Plain, Quiet };

// Live only on a terminal with a row for every port and one for the cursor: fewer rows
// would scroll the lines away at every redraw. -q is Quiet.
BoardMode ChooseBoardMode(std::size_t portCount);

class ProgressBoard {
public:
    // `ports`: how each port is shown, the prefix of its lines.
    ProgressBoard(std::vector<std::string> ports, BoardMode mode);
    ~ProgressBoard();
    ProgressBoard(const ProgressBoard&) = delete;
    ProgressBoard& operator=(const ProgressBoard&) = delete;

    void step(int port, const std::string& step);        // a new step: live redrawn, plain one line
    void update(int port, const std::string& state);     // live only; redrawn at most 10 times a second
    void message(int port, const std::string& text);     // standard error: "<port>: text"
    void notice(const std::string& text);                // standard error, of no one port
    void output(int port, const std::string& text);      // a result line of the port that is not its last
    void result(int port, const std::string& text);      // the port's last word
    // The upload's count of the block's bytes written, on the port's line.
    void uploaded(int port, int blockBytes);
    void finish();                                       // the live lines drawn a last time and left on the screen

private:
    void draw(bool force);    // with mutex_ held
    void above(std::FILE* stream, const std::string& line);   // with mutex_ held: a line above the live ones

    std::mutex mutex_;
    std::vector<std::string> ports_;
    std::vector<std::string> states_;
    BoardMode mode_;
    bool drawn_ = false;
    bool finished_ = false;
    std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace kavlo::cli
