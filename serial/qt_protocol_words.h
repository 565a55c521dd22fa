// SPDX-License-Identifier: MIT
// The module's protocol (protocol/module_protocol.h) as the Qt programs hold it: its words
// as byte arrays, and the conversions between Qt's bytes and the core's.
#pragma once

#include <QByteArray>

#include <string>
#include <string_view>

#include "protocol/firmware_version.h"
#include "protocol/module_protocol.h"

namespace kavlo {

// Carries the protocol's words and helpers over to QByteArray. Bytes copies into an array of its
// own, while View only borrows; the wrappers below pass their argument in through View and copy
// the text they get back out through Bytes.
inline QByteArray Bytes(std::string_view bytes) {
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
// The view is good only while `bytes` lives unchanged, so do not keep one made from a temporary.
inline std::string_view View(const QByteArray& bytes) {
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

using protocol::kCr;
using protocol::kFrameHeadLength;
using protocol::kParameterFrameLength;
using protocol::kSoh;

inline const QByteArray kGetParameters = Bytes(protocol::kGetParameters);
inline const QByteArray kStoreParameters = Bytes(protocol::kStoreParameters);
inline const QByteArray kVersionQuery = Bytes(protocol::kVersionQuery);
inline const QByteArray kResetCommand = Bytes(protocol::kResetCommand);

inline QByteArray CommandFrame(const QByteArray& word) { return Bytes(protocol::CommandFrame(View(word))); }

inline const QByteArray kPresenceText = Bytes(protocol::kPresenceText);
// Already framed, unlike the bare command words above, which still need CommandFrame or
// SendCommand around them.
inline const QByteArray kSearchProbe = Bytes(protocol::CommandFrame(protocol::kSearchProbeWord));
inline const QByteArray kSearchReply = Bytes(protocol::kSearchReply);

inline bool IsFirmwareReply(const QByteArray& reply) { return protocol::IsFirmwareReply(View(reply)); }
// The result is a copy, so it can outlive `reply`.
inline QByteArray FirmwareVersionText(const QByteArray& reply) {
    return Bytes(protocol::FirmwareVersionText(View(reply)));
}

}  // namespace kavlo
