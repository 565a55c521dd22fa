// SPDX-License-Identifier: MIT
#include "app/widgets/up_down.h"

#include <QAccessible>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/widgets/notifying_edit.h"
#include "app/widgets/up_down_accessible.h"

namespace kavlo {
namespace {

// Draws the style's focus frame over the spinner while the spinner has the focus; the
// mouse goes through it to the buttons.
class FocusFrame : public QWidget {
public:
    explicit FocusFrame(QWidget* spinner) : QWidget(spinner) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // Whether the frame shows is decided at paint time from the spinner's focus, so the
        // spinner's focus handlers must call update() on this widget for it to appear or vanish.
        if (!parentWidget()->hasFocus()) return;
        QPainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(parentWidget());
        option.rect = rect();
        option.backgroundColor = palette().color(QPalette::Button);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
};

}  // namespace

UpDown::UpDown(QWidget* parent) : QWidget(parent) {
    // The static initializer runs at the first construction only, so the factory is installed once
    // however many spinners are made.
    static const bool accessibleAsSpinButton = [] {
        QAccessible::installFactory(UpDownAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessibleAsSpinButton);
    setFocusPolicy(Qt::TabFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto makeButton = [this, layout](Qt::ArrowType arrow, const QString& name, int delta) {
        auto* button = new QToolButton(this);
        button->setArrowType(arrow);
        // While a button is held down, auto-repeat emits clicked again and again, and each one
        // makes a step.
        button->setAutoRepeat(true);
        // Clicking a button leaves the focus where it was, so a user typing in the box stays
        // there.
        button->setFocusPolicy(Qt::NoFocus);
        // The two halves share the height of the edit box, however small.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        button->setAccessibleName(name);
        connect(button, &QToolButton::clicked, this, [this, delta] { step(delta); });
        layout->addWidget(button);
        return button;
    };
    up_ = makeButton(Qt::UpArrow, QStringLiteral("več"), +1);
    down_ = makeButton(Qt::DownArrow, QStringLiteral("manj"), -1);
    // Created after the buttons, because a later sibling stacks above earlier ones. It is not in
    // the layout; resizeEvent gives it its size.
    focusFrame_ = new FocusFrame(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize UpDown::minimumSizeHint() const { return sizeHint(); }

QSize UpDown::sizeHint() const {
    const int width = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 2;
    const int height = associate_ ? associate_->sizeHint().height() : 2 * width;
    return {width, height};
}

void UpDown::setAssociate(NotifyingEdit* edit) {
    if (associate_) associate_->removeEventFilter(this);
    associate_ = edit;
    if (associate_) associate_->installEventFilter(this);
    // The size hint takes its height from the associated box, so the layout has to ask again.
    updateGeometry();
}

// Bounds given in reverse are swapped, as std::clamp needs min <= max: setRange(10, 0) with the
// position at 50 gives the range 0 to 10 and position 10. The box's text is not rewritten.
void UpDown::setRange(int min, int max) {
    min_ = std::min(min, max);
    max_ = std::max(min, max);
    position_ = std::clamp(position_, min_, max_);
}

void UpDown::setPosition(int position) { position_ = std::clamp(position, min_, max_); }

void UpDown::stepUp() { step(+1); }

void UpDown::stepDown() { step(-1); }

int UpDown::value() const {
    if (associate_) {
        bool ok = false;
        const int shown = associate_->text().trimmed().toInt(&ok);
        // A number outside the range counts as the nearest bound: with 0 to 100, a box showing 250
        // gives 100, and a step down then writes 99. Empty, non-numeric or int-overflowing text
        // fails the conversion and falls back to the position.
        if (ok) return std::clamp(shown, min_, max_);
    }
    return position_;
}

void UpDown::step(int delta) {
    if (!isEnabled()) return;
    setValueAsTyped(value() + delta);
}

void UpDown::setValueAsTyped(int value) {
    // Set before the text, since the box's change handler runs inside setText and may read the
    // position. At a bound the clamp gives the same number again, so the box reports no change.
    position_ = std::clamp(value, min_, max_);
    if (associate_) associate_->setText(QString::number(position_));
    QAccessibleValueChangeEvent changed(this, position_);
    QAccessible::updateAccessibility(&changed);
}

void UpDown::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    focusFrame_->update();
}

void UpDown::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    focusFrame_->update();
}

void UpDown::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    focusFrame_->setGeometry(rect());
}

void UpDown::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up) return stepUp();
    if (event->key() == Qt::Key_Down) return stepDown();
    QWidget::keyPressEvent(event);
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
    // A disabled spinner leaves the keys to the box.
    if (watched == associate_ && event->type() == QEvent::KeyPress && isEnabled()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            step(key == Qt::Key_Up ? +1 : -1);
            // Consumes the key, so the line edit does not handle it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace kavlo
