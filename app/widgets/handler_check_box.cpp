// SPDX-License-Identifier: MIT
#include "app/widgets/handler_check_box.h"

#include "app/widgets/focus_reasons.h"

#include <QFocusEvent>
#include <QMouseEvent>

namespace kavlo {

HandlerCheckBox::HandlerCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

void HandlerCheckBox::mouseReleaseEvent(QMouseEvent* event) {
    // Any button, anywhere on the box: also where the release toggles nothing.
    const bool overBox = rect().contains(event->position().toPoint());
    QCheckBox::mouseReleaseEvent(event);   // toggles first, so the handler sees the new state
    if (overBox && isEnabled()) emit mouseUp();
}

void HandlerCheckBox::focusOutEvent(QFocusEvent* event) {
    QCheckBox::focusOutEvent(event);
    // Only a move of the focus to another control counts: not a dialog or menu opening
    // over the window, not the box being disabled or hidden while it had the focus.
    if (!FocusLeftForAnotherControl(*event)) return;
    if (!isEnabled() || !isVisible()) return;
    emit exitFocus();
}

}  // namespace kavlo
