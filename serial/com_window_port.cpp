// SPDX-License-Identifier: MIT
#include "serial/com_window_port.h"

#include "os/com_port_binding.h"
#include "serial/link_operations.h"
#include "serial/module_search.h"
#include "serial/tqccom32.h"

namespace kavlo {

ComWindowPort::ComWindowPort(TQCCom32& com) : com_(com), line_(MakeComLine(com)) {}

ComWindowPort::~ComWindowPort() { com_.SetWaitTick({}); }

protocol::ModuleLine& ComWindowPort::line() { return *line_; }

void ComWindowPort::setWaitHook(std::function<void(bool userInput)> hook) {
    if (!hook) {
        com_.SetWaitTick({});
        return;
    }
    // The component runs the window's events itself where it allows them; the hook is
    // told which kind of wait this is.
    com_.SetWaitTick([this, hook = std::move(hook)] { hook(com_.AllowEvents()); });
}

void ComWindowPort::bindPorts() { com_.SetPortBinding(BindComPorts()); }

int ComWindowPort::scan(int first, int last) {
    // The line settings of an exchange, whatever the last command left.
    ApplyLinkSettings(com_);
    return ScanForModule(com_, first, last);
}

form::PortPick ComWindowPort::pickList() { return com_.PortChoices(); }

int ComWindowPort::port() const { return com_.Port(); }

void ComWindowPort::setPort(int port) { com_.SetPort(port); }

std::string ComWindowPort::devicePath(int port) const { return com_.DeviceName(port); }

OpenFailure ComWindowPort::lastOpenFailure() const { return com_.LastOpenFailure(); }

OpenFailure ComWindowPort::lastOpenFailure(int port) const { return com_.LastOpenFailure(port); }

bool ComWindowPort::holdLock() { return com_.HoldLock(); }

void ComWindowPort::releaseLock() { com_.ReleaseLock(); }

bool ComWindowPort::holdsLock() const { return com_.HoldsLock(); }

}  // namespace kavlo
