// SPDX-License-Identifier: MIT
#include "app/widgets/fixed_text_label.h"

#include <QEvent>

namespace kavlo {

FixedTextLabel::FixedTextLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
}

// An empty text, a mnemonic, a word wrap or an indent changes the sizing; QLabel knows
// those cases.
bool FixedTextLabel::MeasuredOnce() const {
    return !text().isEmpty() && !text().contains(u'&') && !wordWrap() && indent() < 0;
}

QSize FixedTextLabel::sizeHint() const {
    if (!MeasuredOnce()) return QLabel::sizeHint();
    // The same measure as QLabel's for one unwrapped block of text; centring is left out
    // of the measure as QLabel leaves it out.
    const Measure now{text(), margin(),
                      int((alignment() & ~(Qt::AlignVCenter | Qt::AlignHCenter)) | Qt::TextExpandTabs)};
    if (!hint_.isValid() || !(now == measured_)) {
        ensurePolished();
        const QRect box = fontMetrics().boundingRect(0, 0, 2000, 2000, now.flags, now.text);
        const QMargins m = contentsMargins();
        hint_ = QSize(box.width() + 2 * now.margin + m.left() + m.right(),
                      box.height() + 2 * now.margin + m.top() + m.bottom())
                    .expandedTo(minimumSize());
        measured_ = now;
    }
    return hint_;
}

QSize FixedTextLabel::minimumSizeHint() const {
    if (!MeasuredOnce()) return QLabel::minimumSizeHint();
    return sizeHint();
}

void FixedTextLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::ContentsRectChange)
        hint_ = QSize();
    QLabel::changeEvent(event);
}

}  // namespace kavlo
