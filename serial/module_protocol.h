// SPDX-License-Identifier: MIT
// The words and sizes of the module's serial protocol, for the window and the command
// line alike. (The simulated module writes its side down for itself.)
#pragma once

#include <QByteArray>

#include "config/parameter_block.h"

namespace kavlo {

// A command goes as SOH, its word and CR; the module ends its answers with CR.
inline constexpr char kSoh = '\x01';
inline constexpr char kCr = '\r';

inline const QByteArray kGetParameters = QByteArrayLiteral("GETPAR");     // answered with the block
inline const QByteArray kStoreParameters = QByteArrayLiteral("STOREPAR"); // followed by the block
inline const QByteArray kVersionQuery = QByteArrayLiteral("VER?");        // "... FIRMWARE ... V<version>"
inline const QByteArray kResetCommand = QByteArrayLiteral("RESET");       // answered with the presence text

// The version's answer: the line with this word, the version after the marker.
inline const QByteArray kFirmwareWord = QByteArrayLiteral("FIRMWARE");
inline const QByteArray kVersionMarker = QByteArrayLiteral(" V");

// A frame that carries the block: a nine-byte head (SOH and an eight-letter word in the
// upload; nine bytes not examined in the full GETPAR answer), the 256 block bytes and a
// last byte, 266 in all.
inline constexpr int kFrameHeadLength = 9;
inline constexpr int kParameterFrameLength = kFrameHeadLength + static_cast<int>(kBlockSize) + 1;

// SOH, `word`, CR: the frame of a command.
inline QByteArray CommandFrame(const QByteArray& word) { return kSoh + word + kCr; }

// What the module sends of its own accord now and then (and once it has restarted), the
// search's probe, and the probe's answer.
inline const QByteArray kPresenceText = QByteArrayLiteral("AT");
inline const QByteArray kSearchProbe = CommandFrame(QByteArrayLiteral("LDPEE"));
inline const QByteArray kSearchReply = QByteArrayLiteral("READY");

}  // namespace kavlo
