// SPDX-License-Identifier: MIT
#include "serial/getpar_reply.h"

namespace kavlo {

namespace {

// SOH, the 256 block bytes and the CR: the reply without the full form's leading bytes.
constexpr qsizetype kBareReplyLength = 258;

bool CrAt(const QByteArray& bytes, qsizetype index) { return bytes.size() > index && bytes.at(index) == kCr; }

}  // namespace

QByteArray GetparReplyIn(const QByteArray& received) {
    const qsizetype start = received.indexOf(kSoh);
    if (start < 0) return received;
    const QByteArray reply = received.mid(start);
    if (CrAt(reply, kParameterFrameLength - 1)) return reply.left(kParameterFrameLength);
    // The bare form followed by a presence line: 266 bytes from its SOH would take the
    // start of that line for the end of a full reply.
    if (CrAt(reply, kBareReplyLength - 1)) return reply.left(kBareReplyLength);
    if (reply.size() >= kParameterFrameLength) return reply.left(kParameterFrameLength);
    const qsizetype lastCr = reply.lastIndexOf(kCr);
    return lastCr > 0 ? reply.left(lastCr + 1) : reply;
}

GetparReply InterpretGetparReply(const QByteArray& raw) {
    GetparReply result;
    result.reply = raw.size() == kParameterFrameLength ? kSoh + raw.mid(kFrameHeadLength, kBlockSize) : raw;
    result.count = static_cast<int>(result.reply.size());
    result.usable = !result.reply.isEmpty() && result.reply.at(0) == kSoh;
    if (result.usable) result.block = result.reply.mid(1, kBlockSize);
    return result;
}

}  // namespace kavlo
