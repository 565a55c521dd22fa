// SPDX-License-Identifier: MIT
#include "app/widgets/client_scroll_area.h"

#include <QEvent>

namespace kavlo {

ClientScrollArea::ClientScrollArea(QWidget* client, QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("ClientScrollArea"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // The controls inside take the focus, the first of them at start; tabbing to one
    // scrolls it into view all the same.
    setFocusPolicy(Qt::NoFocus);
    setWidget(client);
    client->installEventFilter(this);
}

bool ClientScrollArea::eventFilter(QObject* watched, QEvent* event) {
    // The client is never squeezed below its height: a part that grows (the reasons under
    // the link label) makes the panels scroll instead of pressing their rows together.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        widget()->setMinimumHeight(widget()->sizeHint().height());
    return QScrollArea::eventFilter(watched, event);
}

QSize ClientScrollArea::sizeHint() const {
    const QWidget* client = widget();
    if (client == nullptr) return QScrollArea::sizeHint();
    const int frame = 2 * frameWidth();
    return client->sizeHint().expandedTo(client->minimumSizeHint()) + QSize(frame, frame);
}

}  // namespace kavlo
