// SPDX-License-Identifier: MIT
// A status bar framed as a sunken panel one pixel wide, as the platform style draws one,
// so its text (the only sign of a completed read) stands out from the window.
#pragma once

#include <QStatusBar>

namespace kavlo {

class SunkenStatusBar : public QStatusBar {
public:
    explicit SunkenStatusBar(QWidget* parent = nullptr) : QStatusBar(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The room for a message in `bar`: Qt's status bar keeps 6 pixels free on its left and 12
// on its right. Before the window is shown, the bar will be as wide as the window.
inline int StatusMessageWidth(const QStatusBar* bar) {
    return (bar->isVisible() ? bar->width() : bar->window()->sizeHint().width()) - 18;
}

}  // namespace kavlo
