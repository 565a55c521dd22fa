// SPDX-License-Identifier: MIT
#include "form/seam_port.h"

#include <vector>

#include "os/com_port_map.h"
#include "os/device_identity.h"
#include "os/precise_wait.h"
#include "protocol/module_protocol.h"
#include "protocol/reply_wait.h"
#include "protocol/scan.h"
#include "texts/open_failure_text.h"

namespace kavlo::form {

namespace {

const LineSettings kLineSettings{19200, false};
constexpr std::string_view kEndText{"\r"};

}  // namespace

// The exchanges' line on the chosen port.
class SeamWindowPort::Line final : public protocol::ModuleLine {
public:
    explicit Line(SeamWindowPort& port) : port_(port) {}
    void begin() override {}
    // The port is open only within a write or a read: nothing waits in it in between.
    void purge() override {
        if (port_.handle_) port_.handle_->purge();
    }
    int write(std::string_view bytes) override { return port_.write(bytes); }
    std::string readReply() override {
        return port_.read([](std::string_view bytes) { return protocol::HasEndText(bytes, kEndText); },
                          protocol::kResponseTime, true);
    }
    std::string readBlockReply(int fullLength, std::chrono::milliseconds quiet) override {
        protocol::BlockReplyRule rule(std::string(kEndText), fullLength, quiet, std::chrono::steady_clock::now());
        return port_.read([&rule](std::string_view bytes) { return rule.complete(bytes, std::chrono::steady_clock::now()); },
                          protocol::kResponseTime, true);
    }
    void waitUntil(std::chrono::steady_clock::time_point deadline) override { SleepUntil(deadline); }

private:
    SeamWindowPort& port_;
};

SeamWindowPort::SeamWindowPort() : line_(std::make_unique<Line>(*this)) {}

SeamWindowPort::~SeamWindowPort() = default;

protocol::ModuleLine& SeamWindowPort::line() { return *line_; }

void SeamWindowPort::setPort(int port) {
    close();
    port_ = port;
}

BoundDevice SeamWindowPort::deviceOf(int port) const {
    return binding_ ? binding_->device(port) : BoundDevice{ComPortDevice(port), {}};
}

OpenFailure SeamWindowPort::lastOpenFailure(int port) const {
    const auto found = failures_.find(port);
    return found != failures_.end() ? found->second : OpenFailure{};
}

bool SeamWindowPort::open() {
    close();
    // Looked up at every open: the binding, or the COM map as it is now.
    const BoundDevice device = deviceOf(port_);
    const std::optional<DeviceIdentity>& expected = device.identity ? device.identity : commandDevice_;
    handle_ = OpenSerialPort(device.path, kLineSettings, &lastFailure_, expected ? &*expected : nullptr, &lock_);
    failures_[port_] = lastFailure_;
    return handle_ != nullptr;
}

std::optional<DeviceIdentity> HoldCommandLock(PortLock& lock, const BoundDevice& device) {
    const auto found = IdentityOfPath(device.path);
    if (!found || !found->characterDevice) return std::nullopt;
    if (!lock.take(device.path)) return std::nullopt;
    return device.identity ? device.identity : found;
}

bool SeamWindowPort::holdLock() {
    commandDevice_ = HoldCommandLock(lock_, deviceOf(port_));
    return commandDevice_.has_value();
}

void SeamWindowPort::releaseLock() {
    lock_.release();
    commandDevice_.reset();
}

int SeamWindowPort::write(std::string_view bytes) {
    if (!handle_ && !open()) return 0;
    const int size = static_cast<int>(bytes.size());
    const int written = size == 0 ? 0 : handle_->writeAll(bytes.data(), size, protocol::kWriteLimit);
    // The close lets the bytes leave, so the upload's pacing counts from when they went.
    close();
    return written == size ? written : 0;
}

std::string SeamWindowPort::read(const std::function<bool(std::string_view)>& complete,
                                 std::chrono::milliseconds responseTime, bool userInput) {
    // A read that the window's events started while another waits gets nothing.
    if (reading_ || (!handle_ && !open())) return {};
    class Waiter final : public protocol::ReplyWaiter {
    public:
        Waiter(SeamWindowPort& port, bool userInput) : port_(port), userInput_(userInput) {}
        SerialPort* port() override { return port_.handle_.get(); }
        bool pump(bool) override {
            if (port_.hook_) port_.hook_(userInput_);
            return true;
        }

    private:
        SeamWindowPort& port_;
        bool userInput_;
    };
    reading_ = true;
    Waiter waiter(*this, userInput);
    std::string reply;
    protocol::WaitForReply(waiter, reply, responseTime, complete);
    reading_ = false;
    close();
    return reply;
}

int SeamWindowPort::scan(int first, int last) {
    // The ports as the search goes over them; listening takes no user input.
    class Ports final : public protocol::ScanLine {
    public:
        explicit Ports(SeamWindowPort& port) : port_(port) {}
        // The port stays open for the listening that follows.
        bool open(int port) override {
            port_.port_ = port;
            return port_.open();
        }
        std::string listen(std::chrono::milliseconds wait) override {
            return port_.read([](std::string_view bytes) { return protocol::HasEndText(bytes, kEndText); }, wait,
                              false);
        }
        bool write(std::string_view bytes) override {
            return port_.write(bytes) == static_cast<int>(bytes.size());
        }

    private:
        SeamWindowPort& port_;
    };
    Ports ports(*this);
    const int found = protocol::ScanPorts(ports, first, last, protocol::kSearchWait,
                                          {protocol::kPresenceText, protocol::CommandFrame(protocol::kSearchProbeWord),
                                           protocol::kSearchReply});
    close();
    return found;
}

PortPick SeamWindowPort::pickList() {
    PortPick pick;
    pick.current = port_;
    std::vector<PortEntry> unavailable;
    for (int n = 1; n <= kComPortCount; ++n) {
        port_ = n;
        if (open())
            pick.ports.push_back({n, devicePath(n), {}});
        else if (texts::DeviceExistsButFailed(lastFailure_))
            unavailable.push_back({n, devicePath(n), texts::DescribeOpenFailure(lastFailure_)});
        // Nothing stays held while the user chooses.
        close();
    }
    port_ = pick.current;
    // Below the ports that can be chosen: those that exist but did not open, and why.
    pick.ports.insert(pick.ports.end(), unavailable.begin(), unavailable.end());
    return pick;
}

}  // namespace kavlo::form
