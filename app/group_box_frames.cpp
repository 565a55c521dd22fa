// SPDX-License-Identifier: MIT
#include "app/group_box_frames.h"

#include <QGroupBox>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

namespace kavlo {

namespace {

// Below the 96 rows from which the raster painter shares a fill out to threads.
constexpr int kBandRows = 64;

class BandedFrameStyle : public QProxyStyle {
public:
    // No base style given: the proxy makes its own of the application's kind, and owns it.
    BandedFrameStyle() = default;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element != PE_FrameGroupBox || option->rect.height() <= kBandRows) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const QRect area = option->rect;
        for (int top = area.top(); top <= area.bottom(); top += kBandRows) {
            painter->save();
            painter->setClipRect(QRect(area.left(), top, area.width(), kBandRows), Qt::IntersectClip);
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            painter->restore();
        }
    }
};

}  // namespace

void DrawFrameInBands(QGroupBox* box) {
    auto* style = new BandedFrameStyle;
    style->setParent(box);
    box->setStyle(style);
}

}  // namespace kavlo
