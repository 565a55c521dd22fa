// A check box that reports the release of the left mouse button over it (after the click
// has changed its state) and the loss of the focus to another control of the window.
// Setting its state from code reports nothing.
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
