// SPDX-License-Identifier: MIT
// Qt's menu bar draws every title in its own font; the modified marker of the window is
// a bold title. This lets a menu bar draw each title in the font of its action.
#pragma once

class QMenuBar;

namespace kavlo {

void DrawTitlesInActionFonts(QMenuBar* bar);

}  // namespace kavlo
