// SPDX-License-Identifier: MIT
#include "os/quit_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace kavlo {
namespace {

// Turns SIGTERM and SIGHUP into bytes in a non-blocking pipe, whose read end InstallQuitSignals()
// returns for waiting on and TakeQuitSignal() empties one signal at a time.
constexpr int kSignals[] = {SIGTERM, SIGHUP};
int gPipe[2] = {-1, -1};

void OnSignal(int signal) {
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe drops the byte instead of blocking the handler.
    [[maybe_unused]] const ssize_t written = ::write(gPipe[1], &number, 1);
    errno = saved;
}

}  // namespace

int InstallQuitSignals() {
    if (gPipe[0] >= 0 || ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals) ::sigaction(signal, &action, nullptr);
    return gPipe[0];
}

int TakeQuitSignal() {
    unsigned char number = 0;
    // SIGTERM (15) gives 143; an empty pipe gives 0.
    return ::read(gPipe[0], &number, 1) == 1 ? 128 + number : 0;
}

void RemoveQuitSignals() {
    // The handlers go first, so none writes to a closed pipe.
    for (const int signal : kSignals) std::signal(signal, SIG_DFL);
    ::close(gPipe[0]);
    ::close(gPipe[1]);
    gPipe[0] = gPipe[1] = -1;
}

}  // namespace kavlo
