// SPDX-License-Identifier: MIT
#include "app/widgets/sunken_status_bar.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace kavlo {

void SunkenStatusBar::paintEvent(QPaintEvent* event) {
    QStatusBar::paintEvent(event);
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = rect().adjusted(1, 1, -1, -1);   // a border of one pixel around the panel
    frame.frameShape = QFrame::Panel;
    frame.lineWidth = 1;
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    style()->drawControl(QStyle::CE_ShapedFrame, &frame, &painter, this);
}

}  // namespace kavlo
