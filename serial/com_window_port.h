// SPDX-License-Identifier: MIT
// TQCCom32 as the window's port (form/window_port.h): the exchanges on it with the link
// settings put on as each begins, the search's scan, the binding, the picker's list and
// the lock over a device command.
#pragma once

#include <memory>

#include "form/window_port.h"

namespace kavlo {

class TQCCom32;

class ComWindowPort final : public form::WindowPort {
public:
    explicit ComWindowPort(TQCCom32& com);
    ~ComWindowPort() override;

    protocol::ModuleLine& line() override;
    void setWaitHook(std::function<void(bool userInput)> hook) override;
    void bindPorts() override;
    int scan(int first, int last) override;
    form::PortPick pickList() override;
    int port() const override;
    void setPort(int port) override;
    std::string devicePath(int port) const override;
    OpenFailure lastOpenFailure() const override;
    OpenFailure lastOpenFailure(int port) const override;
    bool holdLock() override;
    void releaseLock() override;
    bool holdsLock() const override;

private:
    TQCCom32& com_;
    std::unique_ptr<protocol::ModuleLine> line_;
};

}  // namespace kavlo
