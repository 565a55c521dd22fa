// SPDX-License-Identifier: MIT
#include "win32/seam_port.h"

#include "os/com_port_map.h"
#include "os/precise_wait.h"
#include "protocol/module_protocol.h"
#include "protocol/reply_wait.h"
#include "protocol/scan.h"
#include "texts/open_failure_text.h"

namespace kavlo::win32 {

namespace {

// Runs device commands, the port search and the port list over COM1 to COM4. Each open passes
// through tryOpen, which records why it failed. A device command works through Line on the one
// port kept in open_, while scan and pickList first close that port and then open ports briefly
// for themselves. During a wait for a reply, HookedWaiter calls the owner's hook, so the window
// stays responsive. releaseLock ends a command by closing the port.
constexpr int kPorts = 4;
constexpr std::chrono::milliseconds kSearchWait{4000};

// The reply wait between its looks at the line: the form's hook moves the animation and
// runs the window's messages.
class HookedWaiter final : public protocol::ReplyWaiter {
public:
    HookedWaiter(SeamPort& owner, SerialPort* port, bool userInput) : owner_(owner), port_(port), userInput_(userInput) {}
    SerialPort* port() override { return port_; }
    bool pump(bool) override {
        // Passes control to the form's hook between two looks at the line; without a hook this
        // does nothing.
        owner_.wait(userInput_);
        return true;
    }

private:
    SeamPort& owner_;
    // Borrowed: the port has to stay open until the wait is over.
    SerialPort* port_;
    // True for reads of a device command, false for those of the search; the hook receives it
    // unchanged.
    bool userInput_;
};

// Returns whatever arrived by the end of the wait, with no mark of whether `complete` was
// satisfied. Without a port the reply is empty at once, with no waiting.
std::string Read(SeamPort& owner, SerialPort* port, bool userInput, std::chrono::milliseconds time,
                 const std::function<bool(std::string_view)>& complete) {
    std::string reply;
    if (port == nullptr) return reply;
    HookedWaiter waiter(owner, port, userInput);
    protocol::WaitForReply(waiter, reply, time, complete);
    return reply;
}

// All or nothing: 12 of 20 bytes written counts as 0, so callers need only compare with the full
// size. The output is drained before returning.
int Write(SerialPort* port, std::string_view bytes) {
    if (port == nullptr || bytes.empty()) return 0;
    const int size = static_cast<int>(bytes.size());
    const int written = port->writeAll(bytes.data(), size, protocol::kWriteLimit);
    port->drainOutput();
    return written == size ? written : 0;
}

// A view of a single character with no NUL behind it, hence the explicit length.
constexpr std::string_view kEnd(&protocol::kCr, 1);

}  // namespace

// The exchanges of a device command on the chosen port.
class SeamPort::Line final : public protocol::ModuleLine {
public:
    explicit Line(SeamPort& owner) : owner_(owner) {}
    // Opens the port ahead of the first exchange. A failure is not reported here; the later calls
    // try open() again and then write 0 bytes or read an empty reply.
    void begin() override { owner_.open(); }
    void purge() override {
        if (SerialPort* port = owner_.open()) port->purge();
    }
    int write(std::string_view bytes) override { return Write(owner_.open(), bytes); }
    std::string readReply() override {
        return Read(owner_, owner_.open(), true, protocol::kResponseTime,
                    [](std::string_view reply) { return protocol::HasEndText(reply, kEnd); });
    }
    std::string readBlockReply(int fullLength, std::chrono::milliseconds quiet) override {
        // The rule keeps state from one look to the next, so the lambda holds it by reference and
        // it has to live until Read returns.
        protocol::BlockReplyRule rule(std::string(kEnd), fullLength, quiet, std::chrono::steady_clock::now());
        return Read(owner_, owner_.open(), true, protocol::kResponseTime, [&rule](std::string_view reply) {
            return rule.complete(reply, std::chrono::steady_clock::now());
        });
    }
    void waitUntil(std::chrono::steady_clock::time_point deadline) override { SleepUntil(deadline); }

private:
    SeamPort& owner_;
};

SeamPort::SeamPort() : line_(std::make_unique<Line>(*this)) {}
// Defined here because the unique_ptr needs the complete Line, which the header only declares.
SeamPort::~SeamPort() = default;

protocol::ModuleLine& SeamPort::line() { return *line_; }

// Stores the outcome of the attempt even on success, so an old failure does not linger. failures_
// has five slots so that ports 1 to 4 index it directly; slot 0 is not written. Any other number
// changes only lastFailure_.
std::unique_ptr<SerialPort> SeamPort::tryOpen(int port) {
    OpenFailure failure;
    auto opened = OpenSerialPort(ComPortDevice(port), LineSettings{}, &failure);
    lastFailure_ = failure;
    if (port >= 1 && port <= kPorts) failures_[port] = failure;
    return opened;
}

// Reuses the port while it is alive. After a failed attempt open_ is null, so the next call tries
// again.
SerialPort* SeamPort::open() {
    if (!open_ || !open_->alive()) open_ = tryOpen(port_);
    return open_.get();
}

void SeamPort::close() { open_.reset(); }

void SeamPort::setPort(int port) {
    // Choosing the same port again keeps an open connection.
    if (port == port_) return;
    close();
    port_ = port;
}

std::string SeamPort::devicePath(int port) const { return ComPortDevice(port); }

OpenFailure SeamPort::lastOpenFailure(int port) const {
    return port >= 1 && port <= kPorts ? failures_[port] : OpenFailure{};
}

// Succeeds without opening anything. A port in use elsewhere shows itself only later, when open()
// returns null.
bool SeamPort::holdLock() {
    // Windows opens a COM port for one program at a time: the open is the lock.
    held_ = true;
    return true;
}

void SeamPort::releaseLock() {
    held_ = false;
    close();
}

int SeamPort::scan(int first, int last) {
    // Our own open handle would make the search's open of the same port fail.
    close();
    // Each step opens its port again, as the window's serial component does.
    class Ports final : public protocol::ScanLine {
    public:
        explicit Ports(SeamPort& owner) : owner_(owner) {}
        bool open(int port) override {
            port_ = port;
            return reopen() != nullptr;
        }
        std::string listen(std::chrono::milliseconds wait) override {
            // The first step after open() uses the handle it left; later steps open the port anew,
            // because each step closes it at its end.
            SerialPort* port = line_ ? line_.get() : reopen();
            std::string heard = Read(owner_, port, false, wait,
                                     [](std::string_view reply) { return protocol::HasEndText(reply, kEnd); });
            line_.reset();
            return heard;
        }
        bool write(std::string_view bytes) override {
            SerialPort* port = line_ ? line_.get() : reopen();
            const bool written = Write(port, bytes) == static_cast<int>(bytes.size());
            line_.reset();
            return written;
        }

    private:
        SerialPort* reopen() {
            // The old handle has to go first, since Windows refuses a second open of the same COM
            // port.
            line_.reset();
            line_ = owner_.tryOpen(port_);
            return line_.get();
        }
        SeamPort& owner_;
        std::unique_ptr<SerialPort> line_;
        int port_ = 0;
    } ports(*this);
    const std::string probe = protocol::CommandFrame(protocol::kSearchProbeWord);
    const int found = protocol::ScanPorts(ports, first, last, kSearchWait,
                                          {protocol::kPresenceText, probe, protocol::kSearchReply});
    // Without a find, the chosen port stays as it was.
    if (found > 0) port_ = found;
    return found;
}

// Tries each port in turn and lists those that opened before those that exist but failed. If COM1
// is in use, COM2 is absent and the others open, the order is 3, 4, 1. lastOpenFailure() without a
// number then describes COM4's attempt.
form::PortPick SeamPort::pickList() {
    close();
    form::PortPick pick;
    std::vector<form::PortEntry> unavailable;
    for (int n = 1; n <= kPorts; ++n) {
        // The temporary pointer closes the port at the end of this statement; failures_[n] is
        // fresh from this attempt when it is read below.
        const bool opened = tryOpen(n) != nullptr;   // closed again at once
        if (opened)
            pick.ports.push_back({n, ComPortDevice(n), {}});
        else if (texts::DeviceExistsButFailed(failures_[n]))
            unavailable.push_back({n, ComPortDevice(n), texts::DescribeOpenFailure(failures_[n])});
    }
    pick.ports.insert(pick.ports.end(), unavailable.begin(), unavailable.end());
    pick.current = port_;
    return pick;
}

}  // namespace kavlo::win32
