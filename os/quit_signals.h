// SPDX-License-Identifier: MIT
// The window's end on SIGTERM and SIGHUP (a logout, a shutdown, a closed terminal): the
// handler only writes the signal's number into a pipe, whose read end the event loop
// watches. POSIX only, as the window is built for Linux only.
#pragma once

namespace kavlo {

// Installs the handlers; the descriptor to watch, -1 when they could not be installed (or
// already are).
int InstallQuitSignals();
// After the descriptor became readable: the exit code the program ends with (128 + the
// signal's number), 0 when nothing was there.
int TakeQuitSignal();
// The default handlers back, the pipe closed.
void RemoveQuitSignals();

}  // namespace kavlo
