// SPDX-License-Identifier: MIT
#include "app/widgets/ruled_grid_frame.h"

#include <QPainter>
#include <QSpacerItem>
#include <QStyle>
#include <QStyleOptionFrame>

namespace kavlo {

namespace {

// A QFrame line's size: 3 pixels across, and its size policy.
constexpr int kRuleThickness = 3;

// The room of a rule. A layout leaves no spacing around an empty item, as a spacer is;
// the room of a rule keeps the spacing a line widget in its place would have.
class RuleRoom : public QSpacerItem {
public:
    using QSpacerItem::QSpacerItem;
    bool isEmpty() const override { return false; }
};

}  // namespace

RuledGridFrame::RuledGridFrame(QWidget* parent) : QFrame(parent) {}

QLayoutItem* RuledGridFrame::NewRule(Qt::Orientation orientation) {
    QSpacerItem* room = orientation == Qt::Horizontal
                            ? new RuleRoom(0, kRuleThickness, QSizePolicy::Minimum, QSizePolicy::Fixed)
                            : new RuleRoom(kRuleThickness, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    rules_.emplace_back(room, orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    return room;
}

void RuledGridFrame::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    for (const auto& [room, shape] : rules_) {
        QStyleOptionFrame option;
        option.initFrom(this);
        option.rect = room->geometry();
        option.frameShape = shape;
        option.lineWidth = 1;
        option.midLineWidth = 0;
        option.state |= QStyle::State_Sunken;
        style()->drawControl(QStyle::CE_ShapedFrame, &option, &painter, this);
    }
}

}  // namespace kavlo
