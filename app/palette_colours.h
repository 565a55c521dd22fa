// SPDX-License-Identifier: MIT
// Colours of the window that follow the desktop's colour scheme: a box's colours come in
// pairs (background and text together), and a signal colour (the link label's red for
// "not connected") keeps its hue but is made light or dark enough to read on the
// window's background, light scheme or dark.
#pragma once

#include <QColor>

class QPalette;
class QWidget;

namespace kavlo {

// The contrast ratio of two colours as the web's accessibility guidelines measure it:
// 1 (the same) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// `wanted` itself when it reads on `background` about as well as on the classic light
// grey window it was chosen for (within a tenth, and 4.5:1 is enough); otherwise the same
// hue made lighter (on a dark background) or darker (on a light one) until it reads at
// 4.5:1. So a light scheme keeps the colours as they are, and a dark one gets them readable.
QColor ReadableOn(const QColor& wanted, const QColor& background);

// Gives a disabled edit box its background and text colours together: the classic silver
// with a grey text on a light scheme, the scheme's own disabled pair on a dark one.
void SetDisabledEditColours(QWidget* edit);

// The text colour of a label: `signal` made readable on the scheme's window colour, or the
// scheme's own text colour when `signal` is invalid.
void SetLabelTextColour(QWidget* label, const QColor& signal);

}  // namespace kavlo
