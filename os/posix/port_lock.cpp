// SPDX-License-Identifier: MIT
#include "os/port_lock.h"

#include "os/posix/port_lock_backend.h"

namespace kavlo {

// Forwards each call to the UUCP lock in the backend, always with kLockDirectory as the folder.
PortLock::PortLock() : backend_(std::make_unique<Backend>()) {}

// Defaulted here because unique_ptr needs the complete Backend to delete it.
PortLock::~PortLock() = default;

bool PortLock::take(const std::string& devicePath, LockOwner* owner) {
    return backend_->lock.take(devicePath, kLockDirectory, owner);
}

void PortLock::release() { backend_->lock.release(); }

bool PortLock::held() const { return !backend_->lock.files().empty(); }

bool PortLock::covers(const std::string& devicePath) const { return backend_->lock.covers(devicePath); }

}  // namespace kavlo
