// SPDX-License-Identifier: MIT
// What is made of the module's reply to "GETPAR".
#pragma once

#include <string>
#include <string_view>

#include "protocol/module_protocol.h"

namespace kavlo::protocol {

struct GetparReply {
    std::string reply;     // a 266-byte reply reduced to SOH + its 256 block bytes; others unchanged
    int count = 0;         // reply.size(): 257 for a full reply, 0 for none
    bool usable = false;   // not empty and beginning with SOH
    std::string block;     // with `usable`: at most 256 bytes that follow the SOH
};

// The module's reply in what the read received. It begins at the first SOH: presence
// lines that came before it are no part of it, and without an SOH nothing was answered
// (`received` is returned as it is). It is at most kParameterFrameLength bytes long and ends
// with its CR, so presence lines that came after it in the same chunk are dropped: the
// full form ends 266 bytes after the SOH, SOH + block + CR after 258; a shorter reply
// ends at its last CR (all of it when it has none).
std::string GetparReplyIn(std::string_view received);

// A reply of exactly 266 bytes is nine leading bytes (not examined, they may even begin
// with SOH), the 256 block bytes and one trailing byte. Any other length is taken as it is.
GetparReply InterpretGetparReply(std::string_view raw);

}  // namespace kavlo::protocol
