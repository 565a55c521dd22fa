// SPDX-License-Identifier: MIT
// The small searching animation of the top right corner. It moves on its own timer while
// the event loop runs, and through advance() from the serial wait loop while the window's
// thread is blocked in an exchange.
#pragma once

#include <QElapsedTimer>
#include <QWidget>

class QTimer;

namespace kavlo {

class SearchAnimation : public QWidget {
    Q_OBJECT
public:
    explicit SearchAnimation(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {80, 50}; }
    void setFrames(int first, int last);
    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    int currentFrame() const { return frame_; }
    void advance();   // moves on when its frame time has passed, and repaints at once

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int first_ = 1;
    int last_ = 15;
    int frame_ = 1;
    bool playing_ = false;
    QTimer* timer_ = nullptr;
    QElapsedTimer sinceStep_;
};

}  // namespace kavlo
