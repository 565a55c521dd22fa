// SPDX-License-Identifier: MIT
// The window's port on the operating-system seam (os/serial_port.h), for a face that has no
// serial component of its own: the same policy as the Qt window's TQCCom32. The chosen COM
// number is opened for each write and each read and closed after it; the search and the
// manual choice bind the numbers to their devices, and later opens hold to them; a device
// command holds the port's lock and the device it found across its opens; each number keeps
// why its last open failed. Line settings: 19200 baud, no handshake; a reply ends at its CR.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "form/window_port.h"
#include "os/com_port_binding.h"
#include "os/port_lock.h"
#include "os/serial_port.h"

namespace kavlo::form {

// Takes `lock` for `device` over a device command: the device the command then holds to
// (its bound identity, or the one its path leads to now); none when the device is not
// there (the opens say why) or another program holds the lock.
std::optional<DeviceIdentity> HoldCommandLock(PortLock& lock, const BoundDevice& device);

class SeamWindowPort final : public WindowPort {
public:
    SeamWindowPort();
    ~SeamWindowPort() override;

    protocol::ModuleLine& line() override;
    void setWaitHook(std::function<void(bool userInput)> hook) override { hook_ = std::move(hook); }
    void bindPorts() override { binding_ = BindComPorts(); }
    int scan(int first, int last) override;
    PortPick pickList() override;
    int port() const override { return port_; }
    void setPort(int port) override;
    std::string devicePath(int port) const override { return deviceOf(port).path; }
    OpenFailure lastOpenFailure() const override { return lastFailure_; }
    OpenFailure lastOpenFailure(int port) const override;
    bool holdLock() override;
    void releaseLock() override;
    bool holdsLock() const override { return lock_.held(); }

private:
    class Line;

    BoundDevice deviceOf(int port) const;
    bool open();
    void close() { handle_.reset(); }
    // Writes all of `bytes` on the chosen port, opened for it: the count written, 0 when
    // not all of them went.
    int write(std::string_view bytes);
    // Reads on the chosen port, opened for it, until `complete`, the line going away or
    // `responseTime`; between two looks at the line the wait hook runs.
    std::string read(const std::function<bool(std::string_view)>& complete, std::chrono::milliseconds responseTime,
                     bool userInput);

    std::unique_ptr<Line> line_;
    std::function<void(bool)> hook_;
    int port_ = 1;
    std::unique_ptr<SerialPort> handle_;
    std::optional<ComPortBinding> binding_;
    OpenFailure lastFailure_;
    std::map<int, OpenFailure> failures_;       // by COM number
    PortLock lock_;                             // holdLock's, over one device command
    std::optional<DeviceIdentity> commandDevice_;   // the device holdLock found
    bool reading_ = false;                      // a read waits (a nested one is refused)
};

}  // namespace kavlo::form
