// SPDX-License-Identifier: MIT
// A label for a heading or a caption: plain text that seldom changes.
// A QLabel works out its size hints by laying its text out three times over, once for
// each width it tries; for unwrapped text all three give the same size, so this label
// lays it out once and keeps the size until its text, margin, alignment, font or style
// changes. With the window's two dozen captions that is a measurable part of start-up.
#pragma once

#include <QLabel>

namespace kavlo {

class FixedTextLabel : public QLabel {
public:
    explicit FixedTextLabel(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    bool MeasuredOnce() const;

    // What the kept size was measured for.
    struct Measure {
        QString text;
        int margin = 0;
        int flags = 0;
        bool operator==(const Measure&) const = default;
    };
    mutable Measure measured_;
    mutable QSize hint_;
};

}  // namespace kavlo
