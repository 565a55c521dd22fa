// SPDX-License-Identifier: MIT
#include "os/stop_requests.h"

#include <atomic>
#include <csignal>

namespace kavlo {
namespace {

// Passes SIGINT, SIGTERM and SIGHUP to one process-wide handler as a StopKind. The handler runs in
// signal context, so it may do only what is async-signal-safe.
std::atomic<StopHandler> installed{nullptr};
// A lock inside the atomic could deadlock when the signal interrupts its holder.
static_assert(std::atomic<StopHandler>::is_always_lock_free);

void OnStopSignal(int signal) {
    const StopHandler handler = installed.load();
    if (!handler) return;
    handler(signal == SIGINT ? StopKind::Interrupt : signal == SIGTERM ? StopKind::Terminate : StopKind::HangUp);
}

}  // namespace

void InstallStopHandler(StopHandler handler) {
    // Stored before the signals are hooked, so the first one already finds it.
    installed = handler;
    struct sigaction ignore {};
    // Writing to a closed pipe then fails with EPIPE instead of ending the process.
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);

    struct sigaction stop {};
    stop.sa_handler = OnStopSignal;
    sigemptyset(&stop.sa_mask);
    // Interrupted system calls go on: the program looks at its stop flags in its own time.
    stop.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &stop, nullptr);
}

const char* StopKindName(StopKind kind) {
    switch (kind) {
    case StopKind::Interrupt: return "SIGINT";
    case StopKind::Terminate: return "SIGTERM";
    case StopKind::HangUp: return "SIGHUP";
    }
    return "signal";
}

}  // namespace kavlo
