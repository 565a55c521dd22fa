// SPDX-License-Identifier: MIT
// A check box that reports the release of any mouse button over it (after a click has
// changed its state) and the loss of the focus to another control of the window.
// Setting its state from code reports nothing; a change by the user also emits
// QAbstractButton::clicked (mouse, space bar, accelerator).
#pragma once

#include <QCheckBox>

namespace kavlo {

class HandlerCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit HandlerCheckBox(const QString& text = QString(), QWidget* parent = nullptr);

signals:
    void mouseUp();
    void exitFocus();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace kavlo
