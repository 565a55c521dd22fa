#include "serial/getpar_reply.h"

namespace kavlo {

GetparReply InterpretGetparReply(const QByteArray& raw) {
    constexpr int kLeading = 9;
    constexpr int kBlock = 256;
    constexpr char kSoh = '\x01';

    GetparReply result;
    result.reply = raw.size() == kGetparReplyLength ? kSoh + raw.mid(kLeading, kBlock) : raw;
    result.count = static_cast<int>(result.reply.size());
    result.usable = !result.reply.isEmpty() && result.reply.at(0) == kSoh;
    if (result.usable) result.block = result.reply.mid(1, kBlock);
    return result;
}

}  // namespace kavlo
