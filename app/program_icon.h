// SPDX-License-Identifier: MIT
// The window's icon, drawn from the program's SVG picture.
#pragma once

#include <QIcon>

namespace kavlo {

// The icon is loaded (Qt's SVG icon engine, or the drawn PNG sizes without it) the first
// time a picture of it is asked for. A window system that shows no window icons, as
// Wayland in this Qt, or the offscreen one, never asks, and start-up skips loading the
// SVG plugin and parsing the picture: 0.3 to 0.6 ms and 0.4 MiB of a start of about 25 ms
// and 30 MiB (Qt 6.4.2, builds side by side with bench/startup_bench).
QIcon ProgramIcon();

}  // namespace kavlo
