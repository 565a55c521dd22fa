// SPDX-License-Identifier: MIT
#include "cli/port_line.h"

#include "cli/stop_signals.h"
#include "os/precise_wait.h"
#include "protocol/module_protocol.h"

namespace kavlo::cli {

void PortLine::waitUntil(std::chrono::steady_clock::time_point deadline) { SleepUntil(deadline); }

void PortLine::purge() {
    // Without an open port there is nothing to discard.
    if (port_) port_->purge();
}

int PortLine::write(std::string_view bytes) {
    if (!port_ || bytes.empty()) return 0;
    const int size = static_cast<int>(bytes.size());
    // kWriteLimit bounds how long the write may take.
    const int written = port_->writeAll(bytes.data(), size, protocol::kWriteLimit);
    port_->drainOutput();
    // All or nothing: a partly written text counts as 0, so callers need only compare the result
    // with the full size.
    return written == size ? written : 0;
}

std::string PortLine::read(const std::function<bool(std::string_view)>& complete) {
    // Between two looks at the line: a stop signal closes the port, which ends the wait
    // as a line that is gone.
    class Waiter final : public protocol::ReplyWaiter {
    public:
        explicit Waiter(PortLine& line) : line_(line) {}
        SerialPort* port() override { return line_.port_.get(); }
        bool pump(bool) override {
            // Closing resets port_, so port() returns null from then on. The stop is noticed only
            // when pump() is called, and not at all when endOnStop_ is off.
            if (line_.endOnStop_ && StopRequested()) line_.close();
            return true;
        }

    private:
        PortLine& line_;
    };
    std::string reply;
    if (!port_) return reply;
    Waiter waiter(*this);
    protocol::WaitForReply(waiter, reply, responseTime_, complete);
    return reply;
}

std::string PortLine::readReply() {
    // The length 1 is given because kCr is a single character with no NUL after it.
    static constexpr std::string_view kEnd(&protocol::kCr, 1);
    return read([](std::string_view reply) { return protocol::HasEndText(reply, kEnd); });
}

std::string PortLine::readBlockReply(int fullLength, std::chrono::milliseconds quiet) {
    // The rule keeps state between looks at the reply, so the lambda below captures it by
    // reference. One rule serves one read, timed from its creation.
    protocol::BlockReplyRule rule(std::string(1, protocol::kCr), fullLength, quiet, std::chrono::steady_clock::now());
    return read([&rule](std::string_view reply) { return rule.complete(reply, std::chrono::steady_clock::now()); });
}

}  // namespace kavlo::cli
