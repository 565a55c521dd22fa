// SPDX-License-Identifier: MIT
// kavlo01-sim: a simulated KAVLO-01 module on a pseudo-terminal.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <unistd.h>

#include "sim/options.h"
#include "sim/pty_line.h"
#include "sim/simulated_module.h"
#include "sim/state_files.h"
#include "sim/transmitter.h"

namespace {

using kavlo::sim::Micros;

// The handler does nothing but set this flag, since little else is allowed in a signal handler.
// The main loop tests it before each pass and does its own orderly shutdown.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

// Taken from the steady clock, so setting the system time cannot shift a deadline. The values are
// only good for comparing and subtracting, which is why logged command times are given relative to
// the start.
Micros Now() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Owns the link on disk: the destructor takes it away, but only when Make succeeded, so a failed
// or unused link removes nothing.
class Symlink {
public:
    explicit Symlink(std::string path) : path_(std::move(path)) {}
    ~Symlink() { Remove(); }
    // Returns an error text, empty on success and also when no path was asked for. The result of
    // unlink is not looked at: a missing path is the normal case, and an entry that could not be
    // removed makes symlink fail.
    std::string Make(const std::string& target) {
        if (path_.empty()) return {};
        ::unlink(path_.c_str());   // a link left by an earlier run
        if (::symlink(target.c_str(), path_.c_str()) != 0)
            return "cannot make link " + path_ + ": " + std::strerror(errno);
        made_ = true;
        return {};
    }
    // Also called by hand before _exit, which runs no destructors. Clearing the flag makes a
    // second call do nothing.
    void Remove() {
        if (made_) ::unlink(path_.c_str());
        made_ = false;
    }

private:
    std::string path_;
    bool made_ = false;
};

int Fail(const std::string& message) {
    std::fprintf(stderr, "kavlo01-sim: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kavlo::sim;
    const auto parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "kavlo01-sim: %s\n\n%s", parsed.error.c_str(), Usage().c_str());
        // A command line error exits with 2, while failures reported through Fail exit with 1.
        return 2;
    }
    const SimOptions& options = parsed.options;
    if (options.help) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }

    const auto initial = LoadInitialBlock(options.crInBlock, options.blockFile);
    if (!initial.error.empty()) return Fail(initial.error);
    StateFiles files(options.stateDir);
    if (auto error = files.Open(); !error.empty()) return Fail(error);

    // Signals are only let through inside ppoll(), so none is lost between checks.
    sigset_t blocked, waiting;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    sigaddset(&blocked, SIGINT);
    sigaddset(&blocked, SIGHUP);
    // The previous mask is saved in `waiting`, and the three signals are then taken out of it, so
    // ppoll lets them in even if the parent process had started this one with them blocked.
    sigprocmask(SIG_BLOCK, &blocked, &waiting);
    sigdelset(&waiting, SIGTERM);
    sigdelset(&waiting, SIGINT);
    sigdelset(&waiting, SIGHUP);
    struct sigaction action{};
    action.sa_handler = OnSignal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    // Writing to a pipe whose reader has gone then returns an error instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    PtyLine line;
    if (auto error = line.Open(); !error.empty()) return Fail(error);
    // Declared after the line, so it is destroyed first: on a normal return the link is gone
    // before the line it points to.
    Symlink link(options.link);
    if (auto error = link.Make(line.slavePath()); !error.empty()) return Fail(error);
    std::printf("PTY %s\n", line.slavePath().c_str());
    // Stdout is fully buffered when it goes to a pipe, so without the flush a program waiting for
    // the path would not see it.
    std::fflush(stdout);

    const Micros start = Now();
    ModuleProtocol protocol(ProtocolSettingsFrom(options), initial.block);
    Transmitter transmitter(TransmitSettingsFrom(options), start);

    auto vanish = [&] {
        // Like an unplugged adapter: the device goes away at once.
        link.Remove();
        std::fflush(nullptr);
        ::_exit(0);
    };
    // Delays count from the `now` handed in, which is the time the bytes were received, not the
    // time each event is handled.
    auto handleEvents = [&](Micros now) {
        for (const auto& event : protocol.TakeEvents()) {
            switch (event.kind) {
            case Event::Kind::Reply:
                transmitter.Queue(event.text, now + event.delay, event.vanishAfterSending);
                break;
            case Event::Kind::Flood:
                transmitter.StartFlood(now + event.delay);
                break;
            case Event::Kind::Violation:
                std::fprintf(stderr, "VIOLATION: %s\n", event.text.c_str());
                files.Violation(event.text);
                break;
            case Event::Kind::Command:
                files.Command(event.at - start, event.text);
                break;
            case Event::Kind::UploadEnded:
                files.Upload(protocol.LastUpload());
                break;
            case Event::Kind::Stored:
                files.Stored(protocol.Stored());
                break;
            case Event::Kind::Vanish:
                vanish();
                break;
            }
        }
    };

    std::uint8_t buffer[4096];
    while (!g_stop) {
        const Micros now = Now();
        // The sleep ends at the earlier of the next output and the protocol's deadline. With
        // neither, the timeout pointer stays null and ppoll waits until a byte or a signal comes.
        std::optional<Micros> due = transmitter.NextDue();
        if (const auto deadline = protocol.Deadline(); deadline && (!due || *deadline < *due))
            due = deadline;
        timespec timeout{};
        timespec* timeoutPointer = nullptr;
        if (due) {
            // A time already past becomes a zero wait, because ppoll rejects a negative timeout. A
            // wait of 1'250'000 µs becomes 1 s and 250'000'000 ns.
            const Micros wait = std::max<Micros>(0, *due - now);
            timeout.tv_sec = wait / 1'000'000;
            timeout.tv_nsec = (wait % 1'000'000) * 1000;
            timeoutPointer = &timeout;
        }
        pollfd pfd{line.fd(), POLLIN, 0};
        const int ready = ::ppoll(&pfd, 1, timeoutPointer, &waiting);
        // EINTR means a signal came in: the pass runs to its end and the loop condition then sees
        // the flag.
        if (ready < 0 && errno != EINTR) return Fail(std::string("poll: ") + std::strerror(errno));
        const Micros after = Now();
        // Looked at after a timeout too: a byte that came just at a stall's deadline
        // belongs to the frame. Only a line found empty lets the frame stall.
        const long n = line.Read(buffer, sizeof buffer);
        // A failed read counts as a lost line only if ppoll had reported something. Otherwise it
        // is treated below as no bytes.
        if (n < 0 && ready > 0) return Fail("the pseudo-terminal was lost");
        for (long i = 0; i < n; ++i) {
            protocol.Receive(buffer[i], after);
            transmitter.Received(after);
        }
        if (n <= 0) protocol.Tick(after);
        handleEvents(after);
        // The clock is read again, so an answer queued just above with no delay can go out in this
        // same pass.
        const Outgoing out = transmitter.TakeDue(Now());
        if (!out.bytes.empty()) line.Write(out.bytes);
        if (out.vanishAfter) {
            // The half answer already on the wire still reaches the reader.
            line.WaitUntilTaken(2000);
            vanish();
        }
    }
    // Told to stop: what has come is taken, and what the module holds is reported.
    for (long n; (n = line.Read(buffer, sizeof buffer)) > 0;)
        for (long i = 0; i < n; ++i) protocol.Receive(buffer[i], Now());
    // Must come before the last handleEvents, which passes on what it raises. Replies queued there
    // are not sent, since the sending loop is over.
    protocol.Finish();
    handleEvents(Now());
    return 0;
}
