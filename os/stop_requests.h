// SPDX-License-Identifier: MIT
// The user's or the system's requests to stop a command-line program: POSIX signals, or
// the Windows console's control events. The handler runs in a signal handler (POSIX) or on
// a thread of the system's (Windows): it may only touch lock-free atomics.
#pragma once

namespace kavlo {

enum class StopKind {
    Interrupt,   // SIGINT; Ctrl+C or Ctrl+Break in a Windows console
    Terminate,   // SIGTERM; on Windows, a logoff or a shutdown
    HangUp,      // SIGHUP; on Windows, the console window closed
};

using StopHandler = void (*)(StopKind kind);

// Installs `handler` for every kind. A reader that goes away (SIGPIPE) stops nothing: the
// write fails and the program says so. On Windows the program then has the few seconds the
// system grants to end on its own after a close, logoff or shutdown.
void InstallStopHandler(StopHandler handler);

// What came, as the system names it: "SIGINT", "SIGTERM", "SIGHUP" on POSIX; "Ctrl+C",
// "CTRL_LOGOFF_EVENT/CTRL_SHUTDOWN_EVENT", "CTRL_CLOSE_EVENT" on Windows.
const char* StopKindName(StopKind kind);

}  // namespace kavlo
