// SPDX-License-Identifier: MIT
// What the window makes of the module's reply to "GETPAR" (protocol/getpar_reply.h), on
// Qt's bytes.
#pragma once

#include <QByteArray>

#include "protocol/getpar_reply.h"
#include "serial/qt_protocol_words.h"

namespace kavlo {

struct GetparReply {
    QByteArray reply;      // a 266-byte reply reduced to SOH + its 256 block bytes; others unchanged
    int count = 0;         // reply.size(): 257 for a full reply, 0 for none
    bool usable = false;   // not empty and beginning with SOH
    QByteArray block;      // with `usable`: at most 256 bytes that follow the SOH
};

inline QByteArray GetparReplyIn(const QByteArray& received) {
    return Bytes(protocol::GetparReplyIn(View(received)));
}

inline GetparReply InterpretGetparReply(const QByteArray& raw) {
    const protocol::GetparReply core = protocol::InterpretGetparReply(View(raw));
    return {Bytes(core.reply), core.count, core.usable, Bytes(core.block)};
}

}  // namespace kavlo
