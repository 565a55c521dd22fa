// SPDX-License-Identifier: MIT
// Why a serial device could not be opened: one of a closed set of kinds, the system's own
// text and code, and what the kind needs to be told well. Each system's backend fills it;
// the programs turn it into their texts.
#pragma once

#include <string>

namespace kavlo {

struct OpenFailure {
    enum class Reason { None, NoDevice, Permission, InUse, NotTerminal, Other };
    Reason reason = Reason::None;
    std::string device;
    std::string systemText;   // the system's words for `error` ("" without one)
    std::string group;   // with Permission: the group owning the device node, when the
                         // user is not in it and it is not root's (the one to join)
    int error = 0;       // the system's error code (errno on POSIX)
    // With InUse: a lock file whose process is gone but which we may not remove.
    std::string staleLockFile;
    long staleLockPid = 0;
    // With InUse: the lock file of the live process that holds the port, and its PID.
    std::string lockFile;
    long lockPid = 0;
    // With InUse: only the exclusive mode (TIOCEXCL) another program set stands in the way;
    // no lock names who set it.
    bool exclusiveOnly = false;
};

}  // namespace kavlo
