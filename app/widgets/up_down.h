// SPDX-License-Identifier: MIT
// An up-down spinner bound to an edit box: each step reads the number in the box (its own
// position when the box holds none), moves it by one within the range without wrapping,
// and writes it into the box, whose change handler then runs. The Up and Down keys step
// too, in the box and on the spinner, which shows the style's focus frame when tabbed to.
#pragma once

#include <QWidget>

class QToolButton;

namespace kavlo {

class NotifyingEdit;

class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);
    void setAssociate(NotifyingEdit* edit);
    void setRange(int min, int max);
    int minimum() const { return min_; }
    int maximum() const { return max_; }
    int position() const { return position_; }
    void setPosition(int position);   // moves the spinner only; the box keeps its text
    // The number the box shows, within the range, or the position when it shows none.
    int value() const;
    // As if the user had typed `value` (kept within the range) into the box.
    void setValueAsTyped(int value);
    void stepUp();
    void stepDown();

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void step(int delta);

    NotifyingEdit* associate_ = nullptr;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
    QWidget* focusFrame_ = nullptr;   // above the buttons, which cover the whole spinner
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
};

}  // namespace kavlo
