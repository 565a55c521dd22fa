#include "app/firmware_version.h"

#include <algorithm>

namespace kavlo {

bool IsFirmwareReply(const QByteArray& reply) { return reply.contains("FIRMWARE"); }

QByteArray FirmwareVersionText(const QByteArray& reply) {
    const qsizetype marker = reply.indexOf(" V");
    const qsizetype first = marker >= 0 ? marker + 2 : 1;
    const qsizetype end = reply.size() - 1;   // the last byte is left out
    return reply.mid(first, std::max<qsizetype>(0, end - first));
}

}  // namespace kavlo
