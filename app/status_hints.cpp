// SPDX-License-Identifier: MIT
#include "app/status_hints.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace kavlo {

QString HintFor(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (!w->statusTip().isEmpty()) return w->statusTip();
        if (w->isWindow()) break;
    }
    return {};
}

StatusHints::StatusHints(QWidget* window, std::function<void(const QString&)> show)
    : QObject(window), window_(window), show_(std::move(show)) {
    qApp->installEventFilter(this);
}

bool StatusHints::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::Enter && type != QEvent::Leave) || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != window_) return false;
    if (type == QEvent::Enter) {
        show_(HintFor(widget));
    } else if (!widget->isWindow()) {
        // Going back from a control to the one around it brings no Enter event for the
        // outer one; a sibling entered next sends its own Enter after this Leave.
        show_(HintFor(widget->parentWidget()));
    }
    return false;
}

}  // namespace kavlo
