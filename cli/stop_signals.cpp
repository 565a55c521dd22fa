// SPDX-License-Identifier: MIT
#include "cli/stop_signals.h"

#include <atomic>
#include <csignal>

namespace kavlo::cli {
namespace {

// Lock-free atomics are all a handler may touch.
std::atomic<int> firstSignal{0};
std::atomic<int> signalCount{0};
static_assert(std::atomic<int>::is_always_lock_free);

void OnStopSignal(int signal) {
    int none = 0;
    firstSignal.compare_exchange_strong(none, signal);
    signalCount.fetch_add(1);
}

}  // namespace

void InstallStopSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);

    struct sigaction stop {};
    stop.sa_handler = OnStopSignal;
    sigemptyset(&stop.sa_mask);
    // Interrupted system calls go on: the ports look at the flags in their own time.
    stop.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &stop, nullptr);
}

int StopSignal() { return firstSignal.load(); }
bool StopRequested() { return signalCount.load() >= 1; }
bool StopNow() { return signalCount.load() >= 2; }
Exit InterruptedExit() { return static_cast<Exit>(128 + StopSignal()); }
Exit AsEnded(Exit code) { return StopSignal() != 0 ? InterruptedExit() : code; }

const char* SignalName(int signal) {
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "signal";
    }
}

}  // namespace kavlo::cli
