// SPDX-License-Identifier: MIT
// A device's lock that a program keeps over several opens of one command, so that no
// other program that honours it gets the port in between. What the lock is belongs to the
// system (UUCP lock files on Linux); the backend defines it.
#pragma once

#include <memory>
#include <string>

namespace kavlo {

// Who holds a device's lock, when take() fails.
struct LockOwner {
    long pid = 0;        // the process the lock names (0: none that can be read)
    std::string file;    // the lock's file, where it has one
    bool stale = false;  // its process is gone, but the lock cannot be removed by us
};

class PortLock {
public:
    class Backend;   // the system's lock

    PortLock();
    ~PortLock();
    PortLock(const PortLock&) = delete;
    PortLock& operator=(const PortLock&) = delete;

    // Takes the lock of the device `devicePath` leads to; false when another holds it
    // (`owner` says who).
    bool take(const std::string& devicePath, LockOwner* owner = nullptr);
    void release();
    bool held() const;
    // True when this lock is held for the device `devicePath` leads to.
    bool covers(const std::string& devicePath) const;

    const Backend& backend() const { return *backend_; }

private:
    std::unique_ptr<Backend> backend_;
};

}  // namespace kavlo
