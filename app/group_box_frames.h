// SPDX-License-Identifier: MIT
// Qt's raster painter hands a fill of 96 rows or more to helper threads and waits for
// them; the frame of a group box in the Fusion style is such a fill, a picture stretched
// over the whole box. On a small machine starting those threads and passing the work
// back and forth costs more than the fill: 1.8 to 1.9 ms of a start of about 25 ms
// (Qt 6.4.2, builds side by side with bench/startup_bench). This lets a group box draw
// its frame in bands of fewer rows, each band clipped out of the same drawing, so the
// pixels are the same and no thread is involved.
#pragma once

class QGroupBox;

namespace kavlo {

void DrawFrameInBands(QGroupBox* box);

}  // namespace kavlo
