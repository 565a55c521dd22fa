// SPDX-License-Identifier: MIT
// Waits of a few milliseconds that end on time: the module needs its 15 ms between the
// bytes of an upload, and Windows' default clock tick (15.6 ms) would make a plain sleep of
// 15 ms last up to 31 ms.
#pragma once

#include <chrono>

namespace kavlo {

// Returns at `deadline` or just after, never before.
void SleepUntil(std::chrono::steady_clock::time_point deadline);

}  // namespace kavlo
