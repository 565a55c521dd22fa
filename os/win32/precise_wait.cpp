// SPDX-License-Identifier: MIT
#include "os/precise_wait.h"

#include <windows.h>
#include <timeapi.h>

#include <algorithm>
#include <thread>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace kavlo {
namespace {

// A waitable timer of the thread's own: high-resolution where the system has one (Windows
// 10 1803 and later); elsewhere an ordinary one, with the clock's tick set to 1 ms.
class ThreadTimer {
public:
    ThreadTimer() {
        timer_ = ::CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
        if (!timer_) {
            fineTick_ = ::timeBeginPeriod(1) == TIMERR_NOERROR;
            timer_ = ::CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
        }
    }
    ~ThreadTimer() {
        if (timer_) ::CloseHandle(timer_);
        if (fineTick_) ::timeEndPeriod(1);
    }
    ThreadTimer(const ThreadTimer&) = delete;
    ThreadTimer& operator=(const ThreadTimer&) = delete;

    // False when the system gave no timer.
    bool wait(std::chrono::steady_clock::duration length) {
        if (!timer_) return false;
        // Relative time, negative, in units of 100 ns; at least one.
        const auto units = std::chrono::duration_cast<std::chrono::duration<long long, std::ratio<1, 10'000'000>>>(length);
        LARGE_INTEGER due{};
        due.QuadPart = -std::max<long long>(units.count(), 1);
        return ::SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE) &&
               ::WaitForSingleObject(timer_, INFINITE) == WAIT_OBJECT_0;
    }

private:
    HANDLE timer_ = nullptr;
    bool fineTick_ = false;
};

}  // namespace

void SleepUntil(std::chrono::steady_clock::time_point deadline) {
    thread_local ThreadTimer timer;
    // The timer may end a little early by the steady clock: wait again for the rest.
    for (auto now = std::chrono::steady_clock::now(); now < deadline; now = std::chrono::steady_clock::now())
        if (!timer.wait(deadline - now)) std::this_thread::sleep_until(deadline);
}

}  // namespace kavlo
