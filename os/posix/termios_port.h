// SPDX-License-Identifier: MIT
// The serial port on Linux: one open terminal, exclusive, raw, with DTR and RTS dropped;
// what arrived before opening stays to be read. Owns the descriptor; closing puts the
// terminal's settings back as found and never hangs on output that cannot drain.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "os/posix/uucp_lock.h"
#include "os/serial_port.h"

struct termios;

namespace kavlo {

// The pure part of opening: the line settings as termios flags. Raw 8N1, CLOCAL|CREAD,
// HUPCL cleared (DTR is ours to drive), no software flow control, reads never wait in
// the driver (VMIN 0, VTIME 0). Returns false, leaving `tio` untouched, for a rate the
// driver has no constant for.
bool ApplyLineSettings(termios& tio, const LineSettings& settings);
// The termios speed constant for `baud`, or 0 (B0) when there is none.
unsigned BaudConstant(int baud);
// TIOCM_* lines to drop after the settings are written: DTR always, RTS unless the
// driver uses it for flow control.
int ModemLinesToDrop(const LineSettings& settings);

class TermiosPort final : public SerialPort {
public:
    using Clock = std::chrono::steady_clock;

    // Opens `path` O_RDWR|O_NOCTTY|O_NONBLOCK|O_CLOEXEC, takes it exclusively (flock and
    // TIOCEXCL), applies `settings` and drops the modem lines; its input is kept. Only a
    // terminal is opened: anything but a character device is refused before it is opened,
    // and one whose terminal settings cannot be read before anything is written or
    // locked (Reason::NotTerminal); settings that cannot be written fail too. A rate without a
    // termios constant is refused (Reason::Other, EINVAL). A device in use elsewhere is
    // Reason::InUse: its UUCP lock file (see UucpLock) names a live process, another
    // program holds its flock, or its TIOCEXCL is set already (which does not stop root).
    // The lock file is made for the time the port is open. With `expected`, a path that
    // no longer leads to that device fails (Reason::NoDevice, ENODEV) before anything is
    // done to what it leads to now. With `held`, a lock the caller keeps over several
    // opens, the lock is not taken again for the device it covers. Null on failure, and
    // `failure` (when given) says why; it is Reason::None after a successful open.
    static std::unique_ptr<TermiosPort> Open(const std::string& path, const LineSettings& settings,
                                             OpenFailure* failure = nullptr,
                                             const DeviceIdentity* expected = nullptr,
                                             const UucpLock* held = nullptr);
    ~TermiosPort() override;
    TermiosPort(const TermiosPort&) = delete;
    TermiosPort& operator=(const TermiosPort&) = delete;

    const std::string& path() const override { return path_; }
    // False after a hang-up, EIO or end of file.
    bool alive() const override { return alive_; }

    int bytesWaiting() const override;    // FIONREAD
    void purge() override;
    int readAvailable(std::string& out) override;
    bool waitReadable(std::chrono::milliseconds timeout) override;   // poll()
    int writeAll(const char* data, int size, std::chrono::milliseconds limit) override;
    // On a pseudo-terminal the output has left once the other end has read it.
    bool drainOutput() override;

private:
    TermiosPort(int fd, std::string path, UucpLock lock);
    // The device has gone: logged once with `what` happened and the system's text.
    void markGone(const char* what, int error);

    int fd_ = -1;
    std::string path_;
    UucpLock lock_;            // removed after the descriptor is closed
    int baud_ = 19200;
    std::unique_ptr<termios> found_;   // the settings found at opening
    bool restore_ = false;     // ours are applied: put found_ back at closing
    bool exclusive_ = false;   // TIOCEXCL is ours to undo
    bool alive_ = true;
    bool readable_ = false;    // poll() reported input
    bool hungUp_ = false;      // poll() reported a hang-up
};

}  // namespace kavlo
