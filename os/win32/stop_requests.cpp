// SPDX-License-Identifier: MIT
#include "os/stop_requests.h"

#include <windows.h>

#include <atomic>

namespace kavlo {
namespace {

std::atomic<StopHandler> installed{nullptr};
static_assert(std::atomic<StopHandler>::is_always_lock_free);

// The system calls this on a thread of its own.
BOOL WINAPI OnControlEvent(DWORD event) {
    const StopHandler handler = installed.load();
    if (!handler) return FALSE;
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        handler(StopKind::Interrupt);
        return TRUE;
    case CTRL_CLOSE_EVENT:
        handler(StopKind::HangUp);
        break;
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        handler(StopKind::Terminate);
        break;
    default:
        return FALSE;
    }
    // After these the system ends the process as soon as the handler returns: wait here,
    // within the seconds it grants, while the program releases its ports and ends itself.
    ::Sleep(INFINITE);
    return TRUE;
}

}  // namespace

void InstallStopHandler(StopHandler handler) {
    installed = handler;
    ::SetConsoleCtrlHandler(OnControlEvent, TRUE);
}

const char* StopKindName(StopKind kind) {
    switch (kind) {
    case StopKind::Interrupt: return "Ctrl+C";   // Ctrl+Break too: one kind for both
    case StopKind::Terminate: return "CTRL_LOGOFF_EVENT/CTRL_SHUTDOWN_EVENT";
    case StopKind::HangUp: return "CTRL_CLOSE_EVENT";
    }
    return "CTRL_C_EVENT";
}

}  // namespace kavlo
