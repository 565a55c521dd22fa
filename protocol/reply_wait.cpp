// SPDX-License-Identifier: MIT
#include "protocol/reply_wait.h"

#include <algorithm>

#include "os/serial_port.h"
#include "protocol/module_protocol.h"

namespace kavlo::protocol {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Between two looks at the line a waiting read sleeps this long at most: short enough for
// the window to stay responsive when it processes its events in between, and for a stop
// signal to end the command line's wait at once.
constexpr milliseconds kPollSlice{10};

}  // namespace

bool HasEndText(std::string_view reply, std::string_view endText) {
    return reply.find(endText) != std::string_view::npos;
}

BlockReplyRule::BlockReplyRule(std::string endText, int fullLength, milliseconds quiet, Clock::time_point start)
    : endText_(std::move(endText)), fullLength_(fullLength), quiet_(quiet), lastArrival_(start) {}

bool BlockReplyRule::complete(std::string_view reply, Clock::time_point now) {
    if (reply.size() != sizeSeen_) {
        sizeSeen_ = reply.size();
        lastArrival_ = now;
    }
    const std::size_t start = reply.find(protocol::kSoh);
    if (start == std::string_view::npos) return false;
    if (reply.find(endText_, start) == std::string_view::npos) return false;
    return reply.size() - start >= static_cast<std::size_t>(fullLength_) || now - lastArrival_ >= quiet_;
}

bool ReadWaiting(SerialPort& port, std::string& reply) {
    std::string chunk;
    port.readAvailable(chunk);
    reply += chunk;
    return !chunk.empty();
}

WaitEnd WaitForReply(ReplyWaiter& waiter, std::string& reply, milliseconds responseTime,
                     const std::function<bool(std::string_view)>& complete) {
    const auto deadline = Clock::now() + responseTime;
    for (;;) {
        if (SerialPort* port = waiter.port()) ReadWaiting(*port, reply);
        if (complete(reply)) return WaitEnd::Complete;
        // A device that went away, or a port closed from an event handler, ends the read
        // as a port that does not deliver.
        if (SerialPort* port = waiter.port(); port == nullptr || !port->alive()) return WaitEnd::LineGone;
        const bool timedOut = Clock::now() > deadline;
        if (!waiter.pump(timedOut)) return WaitEnd::Abandoned;
        if (timedOut) return WaitEnd::TimedOut;
        SerialPort* port = waiter.port();
        if (port == nullptr) return WaitEnd::LineGone;
        // Wake at the slice's end, or just after the deadline so that it is passed.
        const auto untilDeadline = std::chrono::ceil<milliseconds>(deadline - Clock::now()) + milliseconds(1);
        port->waitReadable(std::clamp(untilDeadline, milliseconds(0), kPollSlice));
    }
}

}  // namespace kavlo::protocol
