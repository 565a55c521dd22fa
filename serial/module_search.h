// SPDX-License-Identifier: MIT
// The search for the module on a range of COM numbers: it listens for the text the
// module sends of its own accord, then sends the probe and looks for the answer.
#pragma once

#include <QByteArray>

#include <cstdint>

#include "protocol/scan.h"
#include "serial/qt_protocol_words.h"
#include "serial/tqccom32.h"

namespace kavlo {

constexpr int kSearchWaitMs = static_cast<int>(protocol::kSearchWait.count());

// The first port of `first`..`last` on which the module answered, or -1.
inline std::int32_t ScanForModule(TQCCom32& com, std::int32_t first, std::int32_t last) {
    return com.ScanPorts(first, last, kSearchWaitMs, kPresenceText, kSearchProbe, kSearchReply);
}

}  // namespace kavlo
