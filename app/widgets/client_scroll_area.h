// SPDX-License-Identifier: MIT
// The window's client area in a frameless scroll area: on a screen with room for it the
// panels show whole, as without it; on a smaller one (or at a large scale factor) they
// scroll, while the menu bar and the status bar around it stay in view.
#pragma once

#include <QScrollArea>

namespace kavlo {

class ClientScrollArea : public QScrollArea {
public:
    // Takes `client`, which keeps its size hint as the area's own.
    explicit ClientScrollArea(QWidget* client, QWidget* parent = nullptr);
    // The client's whole size, where QScrollArea offers only a part of a large one.
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace kavlo
