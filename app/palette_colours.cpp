// SPDX-License-Identifier: MIT
#include "app/palette_colours.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kavlo {
namespace {

// Chooses widget text colours by measured contrast against the current scheme. ContrastRatio
// compares luminances, ReadableOn uses it to keep or shift a wanted colour, and the two setters
// write the results into a widget's palette. They read the scheme from the application, not from
// the widget, so a repeated call does not build on its own earlier result.
constexpr double kReadableContrast = 4.5;
const QColor kClassicWindow(0xF0, 0xF0, 0xF0);
// Light schemes' window greys differ a little; none of them should shift a colour.
constexpr double kSchemeTolerance = 0.9;

const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kGreyOnSilver(0x6D, 0x6D, 0x6D);

// Undoes the sRGB transfer curve for one channel from 0 to 1, since luminance weights apply to
// linear light.
double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

bool IsLight(const QColor& colour) { return colour.lightnessF() >= 0.5; }

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The 0.05 keeps the divisor above zero on black: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& wanted, const QColor& background) {
    // A colour at 4.0 on the classic window needs 3.6 here; one at 8.0 is capped at 4.5 and needs
    // 4.05.
    const double designed = std::min(kReadableContrast, ContrastRatio(wanted, kClassicWindow));
    if (ContrastRatio(wanted, background) >= kSchemeTolerance * designed) return wanted;
    const QColor hsl = wanted.toHsl();
    const bool lighten = !IsLight(background);
    // Lightness in small steps towards white or black; the end itself always reads.
    for (int step = 1; step <= 100; ++step) {
        // Each step covers a hundredth of the way: from lightness 0.5, step 50 gives 0.75 when
        // lightening and 0.25 when darkening.
        const double lightness = lighten ? hsl.lightnessF() + (1.0 - hsl.lightnessF()) * step / 100.0
                                         : hsl.lightnessF() * (100 - step) / 100.0;
        const QColor candidate = QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), lightness).toRgb();
        if (ContrastRatio(candidate, background) >= kReadableContrast) return candidate;
    }
    return lighten ? QColor(Qt::white) : QColor(Qt::black);
}

void SetDisabledEditColours(QWidget* edit) {
    const QPalette scheme = QApplication::palette(edit);
    const bool light = IsLight(scheme.color(QPalette::Active, QPalette::Base));
    // Starting from the widget's own palette leaves its other roles and groups as they are.
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Disabled, QPalette::Base,
                     light ? kSilver : scheme.color(QPalette::Disabled, QPalette::Base));
    palette.setColor(QPalette::Disabled, QPalette::Text,
                     light ? kGreyOnSilver : scheme.color(QPalette::Disabled, QPalette::Text));
    edit->setPalette(palette);
}

void SetLabelTextColour(QWidget* label, const QColor& signal) {
    const QPalette scheme = QApplication::palette(label);
    QPalette palette = label->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // Each group is measured against its own window colour, so the three may end up with
        // different shades.
        const QColor text = signal.isValid() ? ReadableOn(signal, scheme.color(group, QPalette::Window))
                                             : scheme.color(group, QPalette::WindowText);
        palette.setColor(group, QPalette::WindowText, text);
    }
    label->setPalette(palette);
}

}  // namespace kavlo
