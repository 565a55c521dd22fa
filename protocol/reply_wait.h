// SPDX-License-Identifier: MIT
// How a read waits for the module's reply: what it takes in, when the reply is whole, and
// when the response time has passed. Its caller supplies the port and what happens between
// two looks at the line: the window's serial component processes its events there, the
// command line looks for a stop signal.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace kavlo {

class SerialPort;

namespace protocol {

// How long the module has for its reply.
inline constexpr std::chrono::milliseconds kResponseTime{4500};
// A write of a few bytes takes milliseconds at 19200 baud; this only bounds a stuck line.
inline constexpr std::chrono::milliseconds kWriteLimit{2000};

// A reply is whole once its end text has come.
bool HasEndText(std::string_view reply, std::string_view endText);

// A reply that carries a parameter block, which may hold the end text's byte. It begins at
// its SOH: presence lines before it are not an answer. Once the end text has followed the
// SOH it is whole when `fullLength` bytes from the SOH are there or the line has been
// quiet for `quiet`; bytes that never bring an end text (a flood of noise) are never whole.
class BlockReplyRule {
public:
    using Clock = std::chrono::steady_clock;
    BlockReplyRule(std::string endText, int fullLength, std::chrono::milliseconds quiet, Clock::time_point start);
    // Asked with the reply so far at each look at the line.
    bool complete(std::string_view reply, Clock::time_point now);

private:
    std::string endText_;
    int fullLength_;
    std::chrono::milliseconds quiet_;
    std::size_t sizeSeen_ = 0;
    Clock::time_point lastArrival_;
};

enum class WaitEnd {
    Complete,    // the rule found the reply whole
    LineGone,    // the device went away, or the port was closed meanwhile
    TimedOut,    // the response time passed
    Abandoned,   // the component went away between two looks
};

// What the wait asks of the serial component between its looks at the line.
class ReplyWaiter {
public:
    virtual ~ReplyWaiter() = default;
    // The open port; null once it has been closed.
    virtual SerialPort* port() = 0;
    // Between two looks, also the last one after the response time (`timedOut`). False:
    // the component is gone, and nothing of it may be touched.
    virtual bool pump(bool timedOut) = 0;
};

// Appends what arrives to `reply` until `complete` finds it whole, the line is gone or
// `responseTime` has passed. Between two looks the port is waited on for a slice of about
// 10 ms at most, so a component that processes its window's events stays responsive.
WaitEnd WaitForReply(ReplyWaiter& waiter, std::string& reply, std::chrono::milliseconds responseTime,
                     const std::function<bool(std::string_view)>& complete);

// Appends what is waiting on `port` to `reply`; true when something came.
bool ReadWaiting(SerialPort& port, std::string& reply);

}  // namespace protocol
}  // namespace kavlo
