// SPDX-License-Identifier: MIT
// The window's own texts that more than one of its commands uses.
#pragma once

#include <QColor>
#include <QString>

#include "app/qt_module_texts.h"        // kNotConnectedText among them
#include "form/form.h"                   // the texts, spelled once for every face
#include "serial/module_search.h"   // the search texts and times

namespace kavlo {

inline const QString kTitleLabelText = QString::fromUtf8(form::kTitleLabelText.data(), form::kTitleLabelText.size());
// 11 blanks on each side, as the menu bar shows it.
inline const QString kModifiedMarkerText =
    QStringLiteral("           *konfiguracija je &spremenjena*           ");

// The link status label. Its colours are made readable on the desktop's scheme
// (app/palette_colours.h); while searching it takes the scheme's own text colour.
inline const QString kSearchingText = QString::fromUtf8(form::kSearchingText.data(), form::kSearchingText.size());
inline const QString kConnectedText = QString::fromUtf8(form::kConnectedText.data(), form::kConnectedText.size());
inline const QColor kSearchingColour;   // invalid: the scheme's text colour
inline const QColor kFoundBySearchColour{0, 0, 128};    // navy
inline const QColor kFoundByHandColour{0, 128, 0};      // green
inline const QColor kNotFoundColour{255, 0, 0};

}  // namespace kavlo
