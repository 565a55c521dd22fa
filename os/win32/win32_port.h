// SPDX-License-Identifier: MIT
// The serial port on Windows: a COM port opened without sharing (Windows' exclusive open
// is the lock), 8N1 at the given rate with DTR and RTS off and no flow control. Reads
// never wait in the driver: only the bytes waiting are read, and waitReadable polls for
// them. Closing puts the port's settings back as found.
#pragma once

#include <windows.h>

#include <chrono>
#include <memory>
#include <string>

#include "os/serial_port.h"

namespace kavlo {

// The pure part of opening: the line settings written into `dcb`. False, leaving it
// untouched, for a rate that is no rate.
bool ApplyLineSettings(DCB& dcb, const LineSettings& settings);
// The reason an open failed with GetLastError's `error`.
OpenFailure::Reason ReasonOfOpenError(DWORD error);
// "COM5" -> "\\.\COM5", the name CreateFileW needs for every COM number (COM10 and up
// have no other); a name given in that form stays as it is.
std::wstring DeviceNameOf(const std::string& path);

class Win32Port final : public SerialPort {
public:
    using Clock = std::chrono::steady_clock;

    // Opens `path` ("COM5"). A port another program has open fails as Reason::InUse, one
    // that is not there as Reason::NoDevice, a handle that is no serial port as
    // Reason::NotTerminal. With `expected`, a name that now leads to another device fails
    // as Reason::NoDevice before it is opened. The input already waiting is kept.
    static std::unique_ptr<Win32Port> Open(const std::string& path, const LineSettings& settings,
                                           OpenFailure* failure = nullptr,
                                           const DeviceIdentity* expected = nullptr);
    ~Win32Port() override;
    Win32Port(const Win32Port&) = delete;
    Win32Port& operator=(const Win32Port&) = delete;

    const std::string& path() const override { return path_; }
    bool alive() const override { return alive_; }
    int bytesWaiting() const override;   // ClearCommError's input queue
    // Waits for the output to leave first: clearing the output of a terminal under wine
    // discards what the other end has not read yet.
    void purge() override;
    int readAvailable(std::string& out) override;
    bool waitReadable(std::chrono::milliseconds timeout) override;
    int writeAll(const char* data, int size, std::chrono::milliseconds limit) override;
    bool drainOutput() override;

private:
    Win32Port(HANDLE handle, std::string path, int baud);
    // The device has gone: logged once with what failed and the system's text.
    void markGone(const char* what, DWORD error);
    bool setWriteLimit(std::chrono::milliseconds limit);

    HANDLE handle_;
    std::string path_;
    int baud_;
    DCB found_{};
    COMMTIMEOUTS foundTimeouts_{};
    bool restore_ = false;
    bool alive_ = true;
    bool fineTimer_ = false;        // timeBeginPeriod(1) is ours to end
    long long writeLimitMs_ = -1;   // the write time-out set now
};

}  // namespace kavlo
