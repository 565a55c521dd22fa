// SPDX-License-Identifier: MIT
#include "app/widgets/search_animation.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>
#include <numbers>

namespace kavlo {

namespace {
constexpr int kFrameMs = 80;
constexpr int kTickMs = 20;   // finer than a frame, so timer jitter never skips one
}

SearchAnimation::SearchAnimation(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
    timer_->setInterval(kTickMs);
    connect(timer_, &QTimer::timeout, this, &SearchAnimation::advance);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void SearchAnimation::setFrames(int first, int last) {
    first_ = first;
    last_ = last < first ? first : last;
    frame_ = first_;
    update();
}

void SearchAnimation::play() {
    if (playing_) return;
    playing_ = true;
    frame_ = first_;
    sinceStep_.start();
    timer_->start();
    update();
}

void SearchAnimation::stop() {
    playing_ = false;
    timer_->stop();
}

void SearchAnimation::advance() {
    // Called from the timer and from a blocked serial wait alike, so the pace is taken
    // from the clock, not from the number of calls.
    if (!playing_ || sinceStep_.elapsed() < kFrameMs) return;
    sinceStep_.start();
    frame_ = frame_ >= last_ ? first_ : frame_ + 1;
    if (isVisible()) repaint();
}

void SearchAnimation::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = width();
    const qreal h = height();

    // A folder in the lower left...
    const QRectF body(w * 0.08, h * 0.38, w * 0.55, h * 0.52);
    QPainterPath tab;
    tab.addRoundedRect(QRectF(body.left(), body.top() - h * 0.1, body.width() * 0.4, h * 0.16), 2, 2);
    p.setPen(QPen(QColor(150, 110, 20), 1));
    p.setBrush(QColor(235, 190, 70));
    p.drawPath(tab);
    p.setBrush(QColor(250, 210, 90));
    p.drawRoundedRect(body, 2, 2);

    // ...and a magnifying glass circling over it, one step per frame.
    const int count = last_ - first_ + 1;
    const double angle = 2.0 * std::numbers::pi * (frame_ - first_) / count;
    const QPointF centre(body.center().x() + std::cos(angle) * w * 0.17,
                         body.center().y() - h * 0.12 + std::sin(angle) * h * 0.2);
    const qreal r = std::min(w, h) * 0.17;
    p.setPen(QPen(QColor(60, 60, 60), std::max<qreal>(2.0, r * 0.35), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre + QPointF(r * 0.7, r * 0.7), centre + QPointF(r * 1.7, r * 1.7));
    p.setPen(QPen(QColor(40, 40, 40), std::max<qreal>(1.5, r * 0.22)));
    p.setBrush(QColor(200, 230, 255, 170));
    p.drawEllipse(centre, r, r);
}

}  // namespace kavlo
