// SPDX-License-Identifier: MIT
#include "cli/stop_signals.h"

#include <atomic>
#include <utility>

#include "os/stop_requests.h"

namespace kavlo::cli {
namespace {

// Lock-free atomics are all a handler may touch.
std::atomic<int> firstSignal{0};
std::atomic<int> signalCount{0};
static_assert(std::atomic<int>::is_always_lock_free);

// Each kind with its POSIX signal's number, which makes the exit code a shell gives on
// every system (130 for Ctrl+C).
constexpr std::pair<StopKind, int> kSignalNumbers[] = {
    {StopKind::HangUp, 1}, {StopKind::Interrupt, 2}, {StopKind::Terminate, 15}};

void OnStop(StopKind kind) {
    int signal = 0;
    for (const auto& [k, number] : kSignalNumbers)
        if (k == kind) signal = number;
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
    for (const auto& [kind, number] : kSignalNumbers)
        if (number == StopSignal()) return StopKindName(kind);
    return StopKindName(StopKind::Interrupt);
}

}  // namespace kavlo::cli
