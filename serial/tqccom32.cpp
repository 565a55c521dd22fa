// SPDX-License-Identifier: MIT
#include "serial/tqccom32.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "form/seam_port.h"
#include "os/com_port_map.h"
#include "os/serial_port.h"
#include "protocol/reply_wait.h"
#include "protocol/scan.h"
#include "serial/dialogs.h"
#include "serial/qt_end_of_response.h"
#include "serial/qt_protocol_words.h"
#include "serial/qt_serial_log.h"
#include "serial/scoped_value.h"
#include "texts/open_failure_text.h"

namespace kavlo {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using protocol::BlockReplyRule;
using protocol::ReplyWaiter;
using protocol::WaitEnd;

}  // namespace

TQCCom32::TQCCom32(QObject* owner) : QObject(owner) { RouteSerialLog(); }

TQCCom32::~TQCCom32() { ClosePort(); }

// A new setting applies to an open port at once; a closed one takes it at its next open.
void TQCCom32::ReopenIfOpen() {
    if (!Opened()) return;
    ClosePort();
    OpenPort();
}

void TQCCom32::SetBaud(std::int32_t value) {
    if (value == baud_) return;
    baud_ = value;
    ReopenIfOpen();
}

void TQCCom32::SetEndOfResponse(const QByteArray& value) {
    endOfResponse_ = value;
    endText_ = DecodeEndOfResponse(value);
}

void TQCCom32::SetHandshaking(THandshake value) {
    if (value == handshaking_) return;
    handshaking_ = value;
    ReopenIfOpen();
}

void TQCCom32::SetPort(std::int32_t value) {
    if (value == port_) return;
    port_ = value;
    ReopenIfOpen();
}

std::int32_t TQCCom32::InCount() const { return handle_ ? handle_->bytesWaiting() : 0; }

bool TQCCom32::Opened() const { return handle_ != nullptr; }

QString TQCCom32::DevicePath(std::int32_t port) const { return QString::fromLocal8Bit(DeviceName(port)); }

std::string TQCCom32::DeviceName(std::int32_t port) const {
    return binding_ ? binding_->device(port).path : ComPortDevice(port);
}

form::PortPick TQCCom32::PortChoices() {
    form::PortPick pick;
    const ScopedValue quiet(showErrors_, false);
    const std::int32_t chosen = port_;
    const ScopedValue keep(port_, port_);
    std::vector<form::PortEntry> unavailable;
    for (std::int32_t n = 1; n <= kComPortCount; ++n) {
        port_ = n;
        if (OpenPort())
            pick.ports.push_back({n, DeviceName(n), {}});
        else if (texts::DeviceExistsButFailed(lastOpenFailure_))
            unavailable.push_back({n, DeviceName(n), texts::DescribeOpenFailure(lastOpenFailure_)});
        // Nothing stays held while the user chooses.
        ClosePort();
    }
    // Below the ports that can be chosen: those that exist but did not open, and why.
    pick.ports.insert(pick.ports.end(), unavailable.begin(), unavailable.end());
    pick.current = chosen;
    return pick;
}

DialogButton TQCCom32::Ask(MessageKind kind, const QString& text, DialogButtons buttons) {
    // Without a dialog to ask, the answer that ends the attempts.
    if (!dialogs_) return buttons.testFlag(DialogButton::Abort) ? DialogButton::Abort : DialogButton::Ok;
    return dialogs_->message(kind, text, buttons);
}

OpenFailure TQCCom32::LastOpenFailure(std::int32_t port) const {
    const auto found = openFailures_.find(port);
    return found != openFailures_.end() ? found->second : OpenFailure{};
}

BoundDevice TQCCom32::CurrentDevice() const {
    // A device named by path (SetDevice) is opened as it is.
    return !device_.empty() ? BoundDevice{device_, deviceIdentity_}
           : binding_       ? binding_->device(port_)
                            : BoundDevice{ComPortDevice(port_), {}};
}

bool TQCCom32::HoldLock() {
    commandDevice_ = form::HoldCommandLock(heldLock_, CurrentDevice());
    return commandDevice_.has_value();
}

bool TQCCom32::OpenPort() {
    if (Opened()) ClosePort();
    const LineSettings settings{baud_, handshaking_ == hsHardware};
    for (;;) {
        // Looked up at every attempt: a retry may find a device that was missing.
        const BoundDevice device = CurrentDevice();
        const std::optional<DeviceIdentity>& expected = device.identity ? device.identity : commandDevice_;
        handle_ = OpenSerialPort(device.path, settings, &lastOpenFailure_, expected ? &*expected : nullptr,
                                 &heldLock_);
        openFailures_[port_] = lastOpenFailure_;
        if (handle_ || !showErrors_) break;
        const DialogButton answer =
            Ask(MessageKind::Warning, QStringLiteral("Error opening COM%1: ").arg(port_),
                DialogButton::Abort | DialogButton::Retry);
        if (answer == DialogButton::Abort) break;
    }
    return Opened();
}

void TQCCom32::ClosePort() { handle_.reset(); }

void TQCCom32::PurgePort() {
    if (handle_) handle_->purge();
}

std::int32_t TQCCom32::WriteTextCount(const QByteArray& data) {
    if (!Opened() && !keepOpen_) OpenPort();
    int written = 0;
    if (handle_ && !data.isEmpty())
        written = handle_->writeAll(data.constData(), static_cast<int>(data.size()), protocol::kWriteLimit);
    // Held open, the port lets the bytes leave as a close would, so that the caller's
    // pacing counts from when they went.
    if (keepOpen_ && handle_) handle_->drainOutput();
    if (!keepOpen_) ClosePort();
    return written == data.size() ? written : 0;
}

bool TQCCom32::WriteText(const QByteArray& data) {
    return WriteTextCount(data) == data.size();
}

bool TQCCom32::BeginRead(QByteArray& reply) {
    reply.clear();
    if (inUse_) {
        if (showErrors_)
            Ask(MessageKind::Plain, QStringLiteral("Port is in use -- operation aborted"));
        return false;
    }
    if (!Opened() && !keepOpen_) OpenPort();
    if (!Opened()) return false;
    inUse_ = true;
    return true;
}

void TQCCom32::EndRead() {
    inUse_ = false;
    if (!keepOpen_) ClosePort();
}

bool TQCCom32::WaitForReply(std::string& reply, const std::function<bool(std::string_view)>& complete) {
    // The component's part of the wait: the window's events and its tick between two
    // looks at the line; the wait itself (what comes in, when it is whole, the response
    // time) is protocol::WaitForReply's.
    class Waiter final : public ReplyWaiter {
    public:
        explicit Waiter(TQCCom32& com) : com_(&com) {}
        SerialPort* port() override { return com_->handle_.get(); }
        bool pump(bool timedOut) override {
            com_->timedOut_ = timedOut;
            if (com_->allowEvents_) {
                QCoreApplication::processEvents();
                if (!com_) return false;
            }
            if (com_->waitTick_) com_->waitTick_();
            return true;
        }

    private:
        QPointer<TQCCom32> com_;
    };
    QPointer<TQCCom32> self(this);
    Waiter waiter(*this);
    for (;;) {
        timedOut_ = false;
        switch (protocol::WaitForReply(waiter, reply, milliseconds(responseTime_), complete)) {
            case WaitEnd::Complete:
            case WaitEnd::LineGone: return true;
            case WaitEnd::Abandoned: return false;
            case WaitEnd::TimedOut: break;
        }
        if (onTimeout_) {
            onTimeout_(this);
            if (!self) return false;
        }
        if (!showErrors_) return true;
        const DialogButton answer = Ask(MessageKind::Warning, QStringLiteral("Timeout waiting for response."),
                                        DialogButton::Abort | DialogButton::Retry);
        if (!self) return false;
        if (answer != DialogButton::Retry || !handle_) return true;
    }
}

void TQCCom32::Read(QByteArray& reply, const std::function<bool(std::string_view)>& complete) {
    if (!BeginRead(reply)) return;
    std::string bytes;
    bool alive = true;
    if (endText_.isEmpty()) {
        protocol::ReadWaiting(*handle_, bytes);
    } else {
        alive = WaitForReply(bytes, complete);
    }
    // The caller's bytes, even when an event handler destroyed the component meanwhile.
    reply = Bytes(bytes);
    if (alive) EndRead();
}

void TQCCom32::ReadResponse(QByteArray& reply) {
    Read(reply,
         [end = std::string(View(endText_))](std::string_view bytes) { return protocol::HasEndText(bytes, end); });
}

void TQCCom32::ReadBlockResponse(QByteArray& reply, int fullLength, int quietMs) {
    BlockReplyRule rule(std::string(View(endText_)), fullLength, milliseconds(quietMs), Clock::now());
    Read(reply, [&rule](std::string_view bytes) { return rule.complete(bytes, Clock::now()); });
}

std::int32_t TQCCom32::ScanPorts(std::int32_t firstPort, std::int32_t lastPort, std::int32_t waitTime,
                                 const QByteArray& presenceText, const QByteArray& probe,
                                 const QByteArray& expectedReply) {
    // The component's ports as the search goes over them.
    class Ports final : public protocol::ScanLine {
    public:
        explicit Ports(TQCCom32& com) : com_(com) {}
        bool open(int port) override {
            com_.port_ = port;
            return com_.OpenPort();
        }
        std::string listen(milliseconds wait) override {
            // Each listen takes no window events.
            com_.allowEvents_ = false;
            com_.responseTime_ = static_cast<std::uint32_t>(wait.count());
            QByteArray heard;
            com_.ReadResponse(heard);
            return std::string(View(heard));
        }
        bool write(std::string_view bytes) override { return com_.WriteText(Bytes(bytes)); }

    private:
        TQCCom32& com_;
    };
    // A port without the module is no error to report; both settings come back when the
    // scan ends.
    const ScopedValue quiet(showErrors_, false);
    const ScopedValue events(allowEvents_, allowEvents_);
    Ports ports(*this);
    return protocol::ScanPorts(ports, firstPort, lastPort, milliseconds(waitTime),
                               {View(presenceText), View(probe), View(expectedReply)});
}

}  // namespace kavlo
