// SPDX-License-Identifier: MIT
// The progress of a write to several ports at once. On a terminal every port has one
// line that is redrawn in place (what it is doing, block bytes written of 256, then its
// result); otherwise nothing but one result line per port. Messages about a port go to
// standard error, above the live lines. Every call may come from any port's thread.
#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <mutex>
#include <vector>

#include "serial/link_operations.h"

namespace kavlo::cli {

class ProgressBoard {
public:
    // `ports`: how each port is shown, the prefix of its lines. `live`: draw the lines in
    // place on standard output (it is a terminal).
    ProgressBoard(QStringList ports, bool live);
    ~ProgressBoard();   // leaves the last state of every line on the screen
    ProgressBoard(const ProgressBoard&) = delete;
    ProgressBoard& operator=(const ProgressBoard&) = delete;

    void Update(int port, const QString& state);    // live only; redrawn at most 10 times a second
    void Message(int port, const QString& text);    // standard error: "<port>: text"
    void Result(int port, const QString& text);     // the port's last word, on standard output

private:
    void Draw(bool force);   // with mutex_ held

    std::mutex mutex_;
    QStringList ports_;
    std::vector<QString> states_;
    bool live_;
    bool drawn_ = false;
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
