// SPDX-License-Identifier: MIT
// The progress of a write to several ports at once, on standard error. Live: every port
// has one line that is redrawn in place (what it is doing, block bytes written of 256,
// then its result), and every other line is printed above them. Plain: one line per
// step of a port, never a cursor movement. Quiet: no steps at all. Results go to the
// results' stream (console.h) as one line per port, except where the live lines on the
// same terminal already show them. Every call may come from any port's thread.
#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <mutex>
#include <vector>

#include "serial/link_operations.h"

namespace kavlo::cli {

enum class BoardMode { Live, Plain, Quiet };

// Live only on a terminal with a row for every port and one for the cursor: fewer rows
// would scroll the lines away at every redraw. -q is Quiet.
BoardMode ChooseBoardMode(qsizetype portCount);

class ProgressBoard {
public:
    // `ports`: how each port is shown, the prefix of its lines.
    ProgressBoard(QStringList ports, BoardMode mode);
    ~ProgressBoard();
    ProgressBoard(const ProgressBoard&) = delete;
    ProgressBoard& operator=(const ProgressBoard&) = delete;

    void Step(int port, const QString& step);       // a new step: live redrawn, plain one line
    void Update(int port, const QString& state);    // live only; redrawn at most 10 times a second
    void Message(int port, const QString& text);    // standard error: "<port>: text"
    void Output(int port, const QString& text);     // a result line of the port that is not its last
    void Result(int port, const QString& text);     // the port's last word
    void Finish();                                  // the live lines drawn a last time and left on the screen

private:
    void Draw(bool force);    // with mutex_ held
    void Above(std::FILE* stream, const QString& line);   // with mutex_ held: a line above the live ones

    std::mutex mutex_;
    QStringList ports_;
    std::vector<QString> states_;
    BoardMode mode_;
    bool drawn_ = false;
    bool finished_ = false;
    std::chrono::steady_clock::time_point lastDraw_{};
};

// The link exchanges of one port shown on its line: while `uploading`, the count of
// the block's bytes written of 256.
class BoardDisplay : public LinkDisplay {
public:
    BoardDisplay(ProgressBoard& board, int port) : board_(board), port_(port) {}
    void setStatusText(const QString& text) override;
    void setProgress(int) override {}
    bool uploading = false;

private:
    ProgressBoard& board_;
    int port_;
};

}  // namespace kavlo::cli
