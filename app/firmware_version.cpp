// SPDX-License-Identifier: MIT
#include "app/firmware_version.h"

#include <algorithm>

#include "serial/module_protocol.h"

namespace kavlo {

bool IsFirmwareReply(const QByteArray& reply) { return reply.contains(kFirmwareWord); }

QByteArray FirmwareVersionText(const QByteArray& reply) {
    // Presence lines may come before and after the answer in the same chunk: only the
    // answer's own line, up to and with its CR, is looked at.
    QByteArray line = reply;
    if (const qsizetype word = reply.indexOf(kFirmwareWord); word >= 0) {
        const qsizetype begin = reply.lastIndexOf(kCr, word) + 1;
        const qsizetype cr = reply.indexOf(kCr, word);
        line = reply.mid(begin, cr < 0 ? -1 : cr + 1 - begin);
    }
    const qsizetype marker = line.indexOf(kVersionMarker);
    const qsizetype first = marker >= 0 ? marker + kVersionMarker.size() : 1;
    const qsizetype end = line.size() - 1;   // the last byte (the CR) is left out
    return line.mid(first, std::max<qsizetype>(0, end - first));
}

}  // namespace kavlo
