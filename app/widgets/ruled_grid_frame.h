// SPDX-License-Identifier: MIT
// A framed panel that draws sunken rules (horizontal or vertical lines, as a QFrame line
// draws them) in the room its layout keeps for them. A line widget per rule would do the
// same; a grid of a dozen rules drawn by its frame is a measurable part of start-up less.
#pragma once

#include <QFrame>

#include <utility>
#include <vector>

class QLayoutItem;

namespace kavlo {

class RuledGridFrame : public QFrame {
public:
    explicit RuledGridFrame(QWidget* parent = nullptr);

    // Keeps room in the frame's layout for a rule: the returned item goes into the
    // layout, and the rule is drawn across the middle of the room the layout gives it.
    QLayoutItem* NewRule(Qt::Orientation orientation);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<std::pair<QLayoutItem*, QFrame::Shape>> rules_;   // items owned by the layout
};

}  // namespace kavlo
