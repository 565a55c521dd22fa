// SPDX-License-Identifier: MIT
// How kavlo01-cli takes its signals. A reader that goes away (SIGPIPE) stops nothing: the
// output error is reported at the end. The first SIGINT, SIGTERM or SIGHUP asks every
// port to stop at its next safe point (an upload under way finishes, nothing new starts,
// a waiting read ends); a second one stops an upload after the byte being sent. Either
// way the program ends on its own, so every port is released with its locks.
#pragma once

#include "cli/exit_codes.h"

namespace kavlo::cli {

// Installs the handlers; they only set flags the ports look at.
void InstallStopSignals();

// The first of SIGINT, SIGTERM, SIGHUP received, 0 when none came.
int StopSignal();
// A first signal came: nothing new starts.
bool StopRequested();
// A second signal came: an upload stops after the byte under way.
bool StopNow();
// 128 + the first signal, as a shell reports a program ended by it.
Exit InterruptedExit();
// How a run that would end with `code` ends: with InterruptedExit() once a signal came,
// whatever the command made of it, as a shell reports a program ended by it.
Exit AsEnded(Exit code);
// What stopped the run, as the system names it: "SIGINT" (on Windows "Ctrl+C"),
// "SIGTERM" or "SIGHUP".
const char* StopName();

}  // namespace kavlo::cli
