// SPDX-License-Identifier: MIT
// The window's port on the operating-system seam (os/): COM1 to COM4 are the system's own
// COM ports. A device command holds the chosen port open from its first exchange to its
// end; the search and the picker open each port only for their step.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "form/window_port.h"
#include "os/serial_port.h"

namespace kavlo::win32 {

class SeamPort final : public form::WindowPort {
public:
    SeamPort();
    ~SeamPort() override;

    protocol::ModuleLine& line() override;
    void setWaitHook(std::function<void(bool userInput)> hook) override { hook_ = std::move(hook); }
    void bindPorts() override {}
    int scan(int first, int last) override;
    form::PortPick pickList() override;
    int port() const override { return port_; }
    void setPort(int port) override;
    std::string devicePath(int port) const override;
    OpenFailure lastOpenFailure() const override { return lastFailure_; }
    OpenFailure lastOpenFailure(int port) const override;
    bool holdLock() override;
    void releaseLock() override;
    bool holdsLock() const override { return held_; }

    // The chosen port, opened when it is not open yet; null when it cannot be opened.
    SerialPort* open();
    void close();
    void wait(bool userInput) {
        if (hook_) hook_(userInput);
    }

private:
    std::unique_ptr<SerialPort> tryOpen(int port);

    class Line;
    std::unique_ptr<Line> line_;
    std::unique_ptr<SerialPort> open_;
    std::function<void(bool)> hook_;
    int port_ = 1;
    bool held_ = false;
    OpenFailure lastFailure_;
    OpenFailure failures_[5];
};

}  // namespace kavlo::win32
