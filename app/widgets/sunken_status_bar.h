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
// on its right.
inline int StatusMessageWidth(const QStatusBar* bar) { return bar->width() - 18; }

}  // namespace kavlo
