// SPDX-License-Identifier: MIT
// One port named on the command line and the module on it, driven through the protocol's
// exchanges with the window's link settings, framing and pacing. Unlike the window, a
// port is one transaction: opened once, then held open and locked (flock, TIOCEXCL, the
// UUCP lock file) from the backup read through the upload to the read-back, so no byte
// goes to another device and no other program gets in between.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "cli/port_line.h"
#include "cli/port_names.h"
#include "config/parameter_block.h"
#include "protocol/exchanges.h"

namespace kavlo::cli {

// Of the upload's frame bytes written, those of the block itself (its head and its closing
// CR are not counted): 0 to 256.
int BlockBytesSent(int frameBytesWritten);

class ModulePort {
public:
    explicit ModulePort(PortName name) : name_(std::move(name)) {}

    const PortName& name() const { return name_; }

    // Opens the port, taking the identity of the device it leads to, and holds it until
    // this object goes. Throws CommandError (CannotOpen) with the open's own reason.
    void open();

    // The module's block in device mode, as it answers "GETPAR"; not checked. Throws
    // CommandError (NoAnswer) when the reply carries no whole block.
    ParameterBlock readBlock();
    // The same from a whole, intact reply only (its checksum holds and it decodes), as a
    // read or a backup needs it: CommandError (NoAnswer) otherwise.
    ParameterBlock readIntactBlock();
    // The bytes of the last GETPAR reply as they came, empty when there was none.
    const std::string& lastReply() const { return lastReply_; }

    // "STOREPAR" and the block, byte by byte at the module's pace; `progress` is told the
    // block's bytes written (BlockBytesSent) as they go. A byte that cannot be written or a
    // second signal stops the upload there: the result says which, and how many of the
    // frame's bytes went out.
    protocol::UploadResult upload(const ParameterBlock& deviceBlock, const std::function<void(int)>& progress);

    // A command whose first empty reply earns a second attempt, as the window does for
    // "VER?" and "RESET" (none after a signal). Returns the last reply, empty when the
    // module stayed silent.
    std::string sendTwice(std::string_view word);

private:
    PortName name_;
    PortLine line_;
    std::string lastReply_;
};

}  // namespace kavlo::cli
