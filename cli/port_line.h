// SPDX-License-Identifier: MIT
// The line to one module as the protocol's exchanges drive it (protocol/exchanges.h), on
// a port of the operating-system seam: what is written is let out before the next step
// (the upload's pacing counts from there), a reply is read up to its end or the
// response time, and a stop signal ends a waiting read at once by closing the port, which
// is then as good as gone for the rest of the run.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "os/serial_port.h"
#include "protocol/exchanges.h"
#include "protocol/reply_wait.h"

namespace kavlo::cli {

class PortLine final : public protocol::ModuleLine {
public:
    explicit PortLine(std::unique_ptr<SerialPort> port = nullptr) : port_(std::move(port)) {}

    bool isOpen() const { return port_ != nullptr; }
    void close() { port_.reset(); }
    void setResponseTime(std::chrono::milliseconds time) { responseTime_ = time; }
    // The search for the module runs its course whatever signal comes.
    void setEndOnStop(bool end) { endOnStop_ = end; }

    void begin() override {}
    void purge() override;
    int write(std::string_view bytes) override;
    std::string readReply() override;
    std::string readBlockReply(int fullLength, std::chrono::milliseconds quiet) override;
    void waitUntil(std::chrono::steady_clock::time_point deadline) override;

private:
    // Reads until `complete` says the reply is whole, the response time has passed, the
    // device went away or a stop signal came.
    std::string read(const std::function<bool(std::string_view)>& complete);

    std::unique_ptr<SerialPort> port_;
    std::chrono::milliseconds responseTime_ = protocol::kResponseTime;
    bool endOnStop_ = true;
};

}  // namespace kavlo::cli
