// SPDX-License-Identifier: MIT
// The words and sizes of the module's serial protocol, for the window and the command
// line alike. (The simulated module writes its side down for itself.)
#pragma once

#include <string>
#include <string_view>

#include "config/parameter_block.h"

namespace kavlo::protocol {

// A command goes as SOH, its word and CR; the module ends its answers with CR.
inline constexpr char kSoh = '\x01';
inline constexpr char kCr = '\r';

inline constexpr std::string_view kGetParameters = "GETPAR";     // answered with the block
inline constexpr std::string_view kStoreParameters = "STOREPAR"; // followed by the block
inline constexpr std::string_view kVersionQuery = "VER?";        // "... FIRMWARE ... V<version>"
inline constexpr std::string_view kResetCommand = "RESET";       // answered with the presence text

// The version's answer: the line with this word, the version after the marker.
inline constexpr std::string_view kFirmwareWord = "FIRMWARE";
inline constexpr std::string_view kVersionMarker = " V";

// A frame that carries the block: a nine-byte head (SOH and an eight-letter word in the
// upload; nine bytes not examined in the full GETPAR answer), the 256 block bytes and a
// last byte, 266 in all.
inline constexpr int kFrameHeadLength = 9;
inline constexpr int kParameterFrameLength = kFrameHeadLength + static_cast<int>(kBlockSize) + 1;

// SOH, `word`, CR: the frame of a command.
inline std::string CommandFrame(std::string_view word) {
    std::string frame(1, kSoh);
    frame += word;
    frame += kCr;
    return frame;
}

// What the module sends of its own accord now and then (and once it has restarted), the
// search's probe, and the probe's answer.
inline constexpr std::string_view kPresenceText = "AT";
inline constexpr std::string_view kSearchProbeWord = "LDPEE";
inline constexpr std::string_view kSearchReply = "READY";

}  // namespace kavlo::protocol
