// SPDX-License-Identifier: MIT
#include "os/precise_wait.h"

#include <thread>

namespace kavlo {

// The C++ library sleeps on the monotonic clock with the kernel's high-resolution timers,
// once: should the sleep end early, it sleeps again.
void SleepUntil(std::chrono::steady_clock::time_point deadline) {
    while (std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_until(deadline);
}

}  // namespace kavlo
