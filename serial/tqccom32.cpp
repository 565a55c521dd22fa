// SPDX-License-Identifier: MIT
#include "serial/tqccom32.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "os/com_port_map.h"
#include "os/serial_port.h"
#include "protocol/scan.h"
#include "serial/dialogs.h"
#include "serial/end_of_response.h"
#include "serial/module_protocol.h"
#include "serial/scoped_value.h"
#include "serial/serial_log.h"

namespace kavlo {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Between two looks at the line a waiting read sleeps in poll() this long at most; short
// enough for the window to stay responsive when it processes its events in between.
constexpr milliseconds kPollSlice{10};
// A write of a few bytes takes milliseconds at 19200 baud; this only bounds a stuck line.
constexpr milliseconds kWriteLimit{2000};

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

QString TQCCom32::DevicePath(std::int32_t port) const {
    return QString::fromLocal8Bit(binding_ ? binding_->device(port).path : ComPortDevice(port));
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
    const BoundDevice device = CurrentDevice();
    // Nothing to lock for a device that is not there: the opens say why.
    const auto found = IdentityOfPath(device.path);
    if (!found || !found->characterDevice) return false;
    if (!heldLock_.take(device.path)) return false;
    commandDevice_ = device.identity ? device.identity : found;
    return true;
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
        written = handle_->writeAll(data.constData(), static_cast<int>(data.size()), kWriteLimit);
    // Held open, the port lets the bytes leave as a close would, so that the caller's
    // pacing counts from when they went.
    if (keepOpen_ && handle_) handle_->drainOutput();
    if (!keepOpen_) ClosePort();
    return written == data.size() ? written : 0;
}

bool TQCCom32::WriteText(const QByteArray& data) {
    return WriteTextCount(data) == data.size();
}

bool TQCCom32::ReadInto(QByteArray& reply) {
    if (!handle_) return false;
    std::string chunk;
    handle_->readAvailable(chunk);
    reply.append(chunk.data(), static_cast<qsizetype>(chunk.size()));
    return !chunk.empty();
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

bool TQCCom32::WaitForReply(QByteArray& reply, const std::function<bool()>& complete) {
    QPointer<TQCCom32> self(this);
    for (;;) {
        auto deadline = Clock::now() + milliseconds(responseTime_);
        timedOut_ = false;
        for (;;) {
            ReadInto(reply);
            if (complete()) return true;
            // A device that went away, or a port closed from an event handler, ends the
            // read as a port that does not deliver.
            if (!handle_ || !handle_->alive()) return true;
            const auto now = Clock::now();
            if (now > deadline) timedOut_ = true;
            if (allowEvents_) {
                QCoreApplication::processEvents();
                if (!self) return false;
            }
            if (waitTick_) waitTick_();
            if (timedOut_) break;
            if (!handle_) return true;
            // Wake at the slice's end, or just after the deadline so that it is passed.
            const auto untilDeadline =
                std::chrono::ceil<milliseconds>(deadline - Clock::now()) + milliseconds(1);
            handle_->waitReadable(std::clamp(untilDeadline, milliseconds(0), kPollSlice));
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

void TQCCom32::Read(QByteArray& reply, const std::function<bool()>& complete) {
    if (!BeginRead(reply)) return;
    if (endText_.isEmpty()) {
        ReadInto(reply);
    } else {
        // An event handler may have destroyed the component meanwhile.
        if (!WaitForReply(reply, complete)) return;
    }
    EndRead();
}

void TQCCom32::ReadResponse(QByteArray& reply) {
    Read(reply, [&] { return reply.contains(endText_); });
}

void TQCCom32::ReadBlockResponse(QByteArray& reply, int fullLength, int quietMs) {
    qsizetype sizeSeen = 0;
    auto lastArrival = Clock::now();
    Read(reply, [&] {
        const auto now = Clock::now();
        if (reply.size() != sizeSeen) {
            sizeSeen = reply.size();
            lastArrival = now;
        }
        // The reply begins at its SOH: presence lines before it are not an answer.
        const qsizetype start = reply.indexOf(kSoh);
        if (start < 0) return false;
        // Like every reply it needs its end text: bytes that never bring one (a flood of
        // noise) run to the response time instead of passing for a block.
        if (reply.indexOf(endText_, start) < 0) return false;
        return reply.size() - start >= fullLength || now - lastArrival >= milliseconds(quietMs);
    });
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
