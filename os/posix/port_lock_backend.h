// SPDX-License-Identifier: MIT
// On Linux a PortLock is the UUCP lock file that the serial programs share.
#pragma once

#include "os/port_lock.h"
#include "os/posix/uucp_lock.h"

namespace kavlo {

class PortLock::Backend {
public:
    UucpLock lock;
};

}  // namespace kavlo
