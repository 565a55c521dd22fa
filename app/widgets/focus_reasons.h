// SPDX-License-Identifier: MIT
// Whether a focus-out means the user moved on to another control of the window, and not
// that a dialog, a popup or the menu bar (Alt, or a menu accelerator) took the focus
// for a while: editing a control ends only with the first.
#pragma once

#include <QFocusEvent>

namespace kavlo {

inline bool FocusLeftForAnotherControl(const QFocusEvent& event) {
    switch (event.reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return false;
    default:
        return true;
    }
}

}  // namespace kavlo
