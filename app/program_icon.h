// SPDX-License-Identifier: MIT
// The window's icon, drawn from the program's SVG picture.
#pragma once

#include <QIcon>

namespace kavlo {

// The icon is loaded (Qt's SVG icon engine, or the drawn PNG sizes without it) the first
// time a picture of it is asked for. A window system that shows no window icons, as
// Wayland in this Qt, or the offscreen one, never asks, and start-up skips loading the
// SVG plugin and parsing the picture.
QIcon ProgramIcon();

}  // namespace kavlo
