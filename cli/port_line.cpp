// SPDX-License-Identifier: MIT
#include "cli/port_line.h"

#include <algorithm>

#include "cli/stop_signals.h"
#include "os/precise_wait.h"
#include "protocol/module_protocol.h"

namespace kavlo::cli {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Between two looks at the line and at the stop flag a read waits this long at most.
constexpr milliseconds kPollSlice{10};
// A write of a few bytes takes milliseconds at 19200 baud; this only bounds a stuck line.
constexpr milliseconds kWriteLimit{2000};

}  // namespace

void PortLine::waitUntil(std::chrono::steady_clock::time_point deadline) { SleepUntil(deadline); }

void PortLine::purge() {
    if (port_) port_->purge();
}

int PortLine::write(std::string_view bytes) {
    if (!port_ || bytes.empty()) return 0;
    const int size = static_cast<int>(bytes.size());
    const int written = port_->writeAll(bytes.data(), size, kWriteLimit);
    port_->drainOutput();
    return written == size ? written : 0;
}

template <typename Complete>
std::string PortLine::read(Complete complete) {
    std::string reply;
    if (!port_) return reply;
    const auto deadline = Clock::now() + responseTime_;
    for (;;) {
        port_->readAvailable(reply);
        if (complete(reply)) return reply;
        if (!port_->alive()) return reply;
        const bool timedOut = Clock::now() > deadline;
        if (endOnStop_ && StopRequested()) {
            close();
            return reply;
        }
        if (timedOut) return reply;
        // Wake at the slice's end, or just after the deadline so that it is passed.
        const auto untilDeadline = std::chrono::ceil<milliseconds>(deadline - Clock::now()) + milliseconds(1);
        port_->waitReadable(std::clamp(untilDeadline, milliseconds(0), kPollSlice));
    }
}

std::string PortLine::readReply() {
    return read([](const std::string& reply) { return reply.find(protocol::kCr) != std::string::npos; });
}

std::string PortLine::readBlockReply(int fullLength, milliseconds quiet) {
    std::size_t sizeSeen = 0;
    auto lastArrival = Clock::now();
    return read([&](const std::string& reply) {
        const auto now = Clock::now();
        if (reply.size() != sizeSeen) {
            sizeSeen = reply.size();
            lastArrival = now;
        }
        // The reply begins at its SOH: presence lines before it are not an answer.
        const std::size_t start = reply.find(protocol::kSoh);
        if (start == std::string::npos) return false;
        // Like every reply it needs its CR: bytes that never bring one (a flood of noise)
        // run to the response time instead of passing for a block.
        if (reply.find(protocol::kCr, start) == std::string::npos) return false;
        return reply.size() - start >= static_cast<std::size_t>(fullLength) || now - lastArrival >= quiet;
    });
}

}  // namespace kavlo::cli
