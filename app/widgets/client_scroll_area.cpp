// SPDX-License-Identifier: MIT
#include "app/widgets/client_scroll_area.h"

namespace kavlo {

ClientScrollArea::ClientScrollArea(QWidget* client, QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("ClientScrollArea"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // The controls inside take the focus, the first of them at start; tabbing to one
    // scrolls it into view all the same.
    setFocusPolicy(Qt::NoFocus);
    setWidget(client);
}

QSize ClientScrollArea::sizeHint() const {
    const QWidget* client = widget();
    if (client == nullptr) return QScrollArea::sizeHint();
    const int frame = 2 * frameWidth();
    return client->sizeHint().expandedTo(client->minimumSizeHint()) + QSize(frame, frame);
}

}  // namespace kavlo
