// A label whose plain text is set once, at construction: a heading or a caption.
// A QLabel works out its size hints by laying its text out three times over, once for
// each width it tries; for a fixed line of text all three give the same size, so this
// label lays it out once and keeps the size until its font or style changes. With the
// window's two dozen captions that is a measurable part of start-up.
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

    mutable QSize hint_;
};

}  // namespace kavlo
