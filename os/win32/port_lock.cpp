// SPDX-License-Identifier: MIT
// On Windows a COM port opened without sharing is held by nobody else: the exclusive open
// is the lock. A PortLock takes nothing and holds nothing; between two opens of one
// command another program may take the port, and the next open then says it is in use.
#include "os/port_lock.h"

namespace kavlo {

class PortLock::Backend {};

PortLock::PortLock() : backend_(std::make_unique<Backend>()) {}

PortLock::~PortLock() = default;

bool PortLock::take(const std::string& /*devicePath*/, LockOwner* /*owner*/) { return true; }

void PortLock::release() {}

bool PortLock::held() const { return false; }

bool PortLock::covers(const std::string& /*devicePath*/) const { return false; }

}  // namespace kavlo
