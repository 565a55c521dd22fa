// SPDX-License-Identifier: MIT
// The window's serial port as its form uses it: COM1 to COM4, bound to their devices by
// the search and the manual choice, one port chosen for the module, its lock held over a
// device command, and the protocol's exchanges on it. The Qt window offers TQCCom32 here;
// a system's own window offers the same on the operating-system seam.
#pragma once

#include <functional>
#include <string>

#include "form/face.h"
#include "os/open_failure.h"
#include "protocol/exchanges.h"

namespace kavlo::form {

class WindowPort {
public:
    virtual ~WindowPort() = default;

    // The chosen port as the exchanges drive it. While a reply is awaited the line calls
    // the wait hook (setWaitHook) between its slices.
    virtual protocol::ModuleLine& line() = 0;
    // Called in each slice of a wait: the form moves the animation on and pumps the face.
    // `userInput`: the wait may take the user's input (a command's reply), or not (the
    // scan's listening).
    virtual void setWaitHook(std::function<void(bool userInput)> hook) = 0;

    // Each COM number stays the device it leads to now, until the next binding: a port
    // whose path leads elsewhere later cannot be opened.
    virtual void bindPorts() = 0;
    // Listens on COM `first` to `last` in turn for the module: the first that answered
    // (it becomes the chosen port), or -1.
    virtual int scan(int first, int last) = 0;
    // The ports for the picker: those that open, then those that exist but did not.
    virtual PortPick pickList() = 0;

    virtual int port() const = 0;
    virtual void setPort(int port) = 0;
    // The device behind COM `port`, shown beside its number.
    virtual std::string devicePath(int port) const = 0;
    // Why the last open failed (Reason::None after a good one), and the same for the last
    // open of COM `port`.
    virtual OpenFailure lastOpenFailure() const = 0;
    virtual OpenFailure lastOpenFailure(int port) const = 0;

    // The chosen port's lock over one device command, across its opens and closes. False
    // when another program holds it (the opens then fail and say so).
    virtual bool holdLock() = 0;
    virtual void releaseLock() = 0;
    virtual bool holdsLock() const = 0;
};

}  // namespace kavlo::form
