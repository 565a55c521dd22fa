// SPDX-License-Identifier: MIT
// TQCCom32: owns one serial port and offers blocking, synchronous exchanges of byte
// strings. The port is open only for one write or one read: every write and every read
// closes it when it ends, and a read or write that finds it closed opens it first
// (unless SetKeepOpen says otherwise).
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "form/face.h"
#include "os/com_port_binding.h"
#include "os/port_lock.h"
#include "serial/dialogs.h"
#include "serial/qt_open_failure.h"

namespace kavlo {

class SerialPort;

enum THandshake { hsNone = 0, hsHardware = 1 };

class TQCCom32 : public QObject {
    Q_OBJECT
public:
    // Constructor defaults: AllowEvents false, Baud 9600, EndOfResponse empty,
    // Handshaking hsNone, ResponseTime 1000, Port 1, ShowErrors true, Version "1.4.0".
    explicit TQCCom32(QObject* owner = nullptr);
    ~TQCCom32() override;   // closes the port

    // --- properties ---
    bool AllowEvents() const { return allowEvents_; }
    void SetAllowEvents(bool value) { allowEvents_ = value; }

    std::int32_t Baud() const { return baud_; }
    void SetBaud(std::int32_t value);                  // reopens an open port on change

    QByteArray EndOfResponse() const { return endOfResponse_; }
    void SetEndOfResponse(const QByteArray& value);    // recomputes EndText
    QByteArray EndText() const { return endText_; }

    THandshake Handshaking() const { return handshaking_; }
    void SetHandshaking(THandshake value);             // reopens an open port on change

    std::int32_t InCount() const;                      // bytes waiting; 0 while closed
    bool InUse() const { return inUse_; }

    std::uint32_t ResponseTime() const { return responseTime_; }
    void SetResponseTime(std::uint32_t ms) { responseTime_ = ms; }

    using TimeoutHandler = std::function<void(TQCCom32* sender)>;
    TimeoutHandler OnTimeout() const { return onTimeout_; }
    void SetOnTimeout(TimeoutHandler handler) { onTimeout_ = std::move(handler); }

    bool Opened() const;

    std::int32_t Port() const { return port_; }
    void SetPort(std::int32_t value);                  // closes an open port, opens the new one

    bool ShowErrors() const { return showErrors_; }
    void SetShowErrors(bool value) { showErrors_ = value; }

    bool TimedOut() const { return timedOut_; }

    QByteArray Version() const { return version_; }
    void SetVersion(const QByteArray& value) { version_ = value; }

    // Where message boxes and the port picker go (none: they are not shown).
    void SetDialogs(Dialogs* dialogs) { dialogs_ = dialogs; }
    Dialogs* dialogs() const { return dialogs_; }

    // Called in every slice (about 10 ms) of a waiting read, also when window events are
    // not processed, so the window can keep its search animation moving.
    void SetWaitTick(std::function<void()> tick) { waitTick_ = std::move(tick); }

    // The devices the COM numbers are bound to (BindComPorts, done by the search and the
    // manual choice). Every later open holds to it: a port whose path leads to another
    // device, or to none, cannot be opened. Until one is set, each open looks the number
    // up in the COM map afresh.
    void SetPortBinding(ComPortBinding binding) { binding_ = std::move(binding); }
    const std::optional<ComPortBinding>& PortBinding() const { return binding_; }

    // The device of "COM" n (bound, or from the COM map), for showing next to the port
    // number.
    QString DevicePath(std::int32_t port) const;
    std::string DeviceName(std::int32_t port) const;   // the same as the system's bytes

    // A device to open instead of the one the COM map gives for Port ("" goes back to
    // the map): the command line names its ports by path as well. With `identity`, an
    // open fails where the path no longer leads to that device.
    void SetDevice(std::string path, std::optional<DeviceIdentity> identity = std::nullopt) {
        device_ = std::move(path);
        deviceIdentity_ = identity;
    }

    // For a program that holds its port for a whole transaction (the command line): with
    // this on, reads and writes neither open nor close the port; only OpenPort and
    // ClosePort do. A port found closed is not opened again behind the caller's back, so
    // the bytes stay with the device first opened, wherever its path leads meanwhile.
    void SetKeepOpen(bool value) { keepOpen_ = value; }
    bool KeepOpen() const { return keepOpen_; }

    // Why the last open failed (Reason::None after a successful open), and the same for
    // the last open of "COM" `port` (Reason::None when it has not been tried).
    OpenFailure LastOpenFailure() const { return lastOpenFailure_; }
    OpenFailure LastOpenFailure(std::int32_t port) const;

    // Takes the UUCP lock of the device Port (or SetDevice) names now and keeps it until
    // ReleaseLock, across the opens and closes of one device command: no second program
    // that honours the lock gets the port between them. False when another holds it
    // (the opens then fail as before). The command also holds to that device: a path that
    // leads elsewhere meanwhile cannot be opened until ReleaseLock.
    bool HoldLock();
    void ReleaseLock() {
        heldLock_.release();
        commandDevice_.reset();
    }
    bool HoldsLock() const { return heldLock_.held(); }

    // --- operations ---
    bool OpenPort();
    void ClosePort();
    void PurgePort();
    bool WriteText(const QByteArray& data);
    std::int32_t WriteTextCount(const QByteArray& data);
    void ReadResponse(QByteArray& reply);
    // The read for a reply that carries a parameter block, which may hold the byte 13.
    // The reply begins with SOH; what comes before it (presence lines) does not end the
    // read. Once the end text has followed the SOH it ends when `fullLength` bytes from
    // the SOH are there or the line has been quiet for `quietMs`; otherwise it waits for
    // the response time (TimedOut, OnTimeout as ReadResponse). `reply` keeps every byte
    // received.
    void ReadBlockResponse(QByteArray& reply, int fullLength, int quietMs);
    bool PickPort();   // in pick_port.cpp, with the dialog (kavlo_serial_widgets)
    // The ports the picker offers: those that open now, then those that exist but did not,
    // with why; nothing stays open. The chosen port stays as it was.
    form::PortPick PortChoices();
    std::int32_t ScanPorts(std::int32_t firstPort, std::int32_t lastPort, std::int32_t waitTime,
                           const QByteArray& presenceText, const QByteArray& probe,
                           const QByteArray& expectedReply);

private:
    BoundDevice CurrentDevice() const;   // the device an open reaches now
    void ReopenIfOpen();
    DialogButton Ask(MessageKind kind, const QString& text, DialogButtons buttons = DialogButton::Ok);
    bool BeginRead(QByteArray& reply);                // InUse refusal, opening
    void EndRead();
    // Begins the read, waits until `complete` (or reads once without an end text), ends it.
    void Read(QByteArray& reply, const std::function<bool(std::string_view)>& complete);
    // Waits until `complete` says so, the device goes away or the response time passes
    // (TimedOut, OnTimeout, the time-out question), processing window events meanwhile
    // where allowed. False when an event handler destroyed the component meanwhile.
    bool WaitForReply(std::string& reply, const std::function<bool(std::string_view)>& complete);

    bool allowEvents_ = false;
    std::int32_t baud_ = 9600;
    QByteArray endOfResponse_;
    QByteArray endText_;
    THandshake handshaking_ = hsNone;
    bool inUse_ = false;
    std::uint32_t responseTime_ = 1000;
    TimeoutHandler onTimeout_;
    std::int32_t port_ = 1;
    bool showErrors_ = true;
    bool timedOut_ = false;
    QByteArray version_ = "1.4.0";
    Dialogs* dialogs_ = nullptr;
    std::function<void()> waitTick_;
    std::string device_;                    // with SetDevice: opened whatever Port says
    std::optional<DeviceIdentity> deviceIdentity_;   // with SetDevice
    bool keepOpen_ = false;                 // SetKeepOpen
    std::unique_ptr<SerialPort> handle_;     // PortHandle: null while closed
    std::optional<ComPortBinding> binding_;
    OpenFailure lastOpenFailure_;
    std::map<std::int32_t, OpenFailure> openFailures_;   // by port number
    PortLock heldLock_;                     // HoldLock's, over one device command
    std::optional<DeviceIdentity> commandDevice_;   // the device HoldLock found
};

}  // namespace kavlo
