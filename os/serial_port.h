// SPDX-License-Identifier: MIT
// The serial port as every system offers it: one open device, exclusive, raw 8N1 at the
// given rate with the modem lines dropped; what arrived before opening stays to be read.
// Each system has its backend (os/posix/ on Linux) and OpenSerialPort picks it; nothing
// above this interface sees the system's own calls.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "os/device_identity.h"
#include "os/open_failure.h"

namespace kavlo {

class PortLock;

struct LineSettings {
    int baud = 19200;
    bool hardwareFlow = false;   // CTS/RTS flow control
};

class SerialPort {
public:
    virtual ~SerialPort() = default;   // closes, putting the device's settings back as found

    virtual const std::string& path() const = 0;
    // False once the device has gone (unplugged, hang-up): the port is as good as closed.
    virtual bool alive() const = 0;
    virtual int bytesWaiting() const = 0;   // 0 when unknown
    virtual void purge() = 0;               // discards both directions
    // Appends whatever is waiting, without waiting. Returns the count appended.
    virtual int readAvailable(std::string& out) = 0;
    // Waits up to `timeout` for input. True when something can be read or the device went
    // away (the next read tells which).
    virtual bool waitReadable(std::chrono::milliseconds timeout) = 0;
    // Writes every byte, waiting for room for at most `limit`. Returns the count written.
    virtual int writeAll(const char* data, int size, std::chrono::milliseconds limit) = 0;
    // Waits until the output has left, for twice its time on the wire at most. False when
    // some is still queued.
    virtual bool drainOutput() = 0;
};

// Opens `path` with `settings`, exclusively. Null on failure, and `failure` (when given)
// says why; it is Reason::None after a successful open. With `expected`, a path that no
// longer leads to that device fails as NoDevice before anything is done to what it leads
// to now. With `held`, a lock the caller keeps over several opens, the lock is not taken
// again for the device it covers.
std::unique_ptr<SerialPort> OpenSerialPort(const std::string& path, const LineSettings& settings,
                                           OpenFailure* failure = nullptr,
                                           const DeviceIdentity* expected = nullptr,
                                           const PortLock* held = nullptr);

}  // namespace kavlo
