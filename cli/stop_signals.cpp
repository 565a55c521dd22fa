// SPDX-License-Identifier: MIT
#include "cli/stop_signals.h"

#include <atomic>

#include "os/stop_requests.h"

namespace kavlo::cli {
namespace {

// Lock-free atomics are all a handler may touch.
std::atomic<int> firstSignal{0};
std::atomic<int> signalCount{0};
static_assert(std::atomic<int>::is_always_lock_free);

// The signals' POSIX numbers, which make the exit codes a shell gives on every system
// (130 for Ctrl+C).
constexpr int kHangUp = 1;
constexpr int kInterrupt = 2;
constexpr int kTerminate = 15;

void OnStop(StopKind kind) {
    const int signal = kind == StopKind::Interrupt ? kInterrupt : kind == StopKind::Terminate ? kTerminate : kHangUp;
    int none = 0;
    firstSignal.compare_exchange_strong(none, signal);
    signalCount.fetch_add(1);
}

}  // namespace

void InstallStopSignals() { InstallStopHandler(OnStop); }

int StopSignal() { return firstSignal.load(); }
bool StopRequested() { return signalCount.load() >= 1; }
bool StopNow() { return signalCount.load() >= 2; }
Exit InterruptedExit() { return static_cast<Exit>(128 + StopSignal()); }
Exit AsEnded(Exit code) { return StopSignal() != 0 ? InterruptedExit() : code; }

const char* StopName() {
    const int signal = StopSignal();
    return StopKindName(signal == kTerminate ? StopKind::Terminate
                        : signal == kHangUp  ? StopKind::HangUp
                                             : StopKind::Interrupt);
}

}  // namespace kavlo::cli
