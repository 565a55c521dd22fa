// SPDX-License-Identifier: MIT
// The configuration record of the KAVLO-01 and its 256-byte parameter block.
// Texts are std::string holding Windows-1250 bytes, one byte per character.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace kavlo {

// The module's four GSM numbers and eight digital inputs; the PIN and the access code are
// four characters long, an input's message at most 22, a GSM number at most 12 digits (the
// block has six bytes of two digits for it).
inline constexpr int kGsmNumbers = 4;
inline constexpr int kInputs = 8;
inline constexpr int kCodeLength = 4;
inline constexpr int kMessageLength = 22;
inline constexpr int kGsmNumberDigits = 12;

struct InputSetting {
    std::string message;              // up to kMessageLength characters
    std::array<bool, kGsmNumbers> sendTo{};     // index 0 is GSM number 1
    bool repeatAlert = false;
    bool repeatCancel = false;
    bool longDelay = false;           // 10 s instead of 1 s

    bool operator==(const InputSetting&) const = default;
};

struct Configuration {
    std::array<std::string, kGsmNumbers> gsmNumber;   // digits, index 0 is number 1
    std::array<bool, kGsmNumbers> systemMessageTo{};
    bool duplicateSystemMessages = false;
    bool listenIn = false;
    int ringCount = 0;
    int callMinutes = 0;
    std::string pin;
    std::string accessCode;
    std::array<InputSetting, kInputs> input;      // index 0 is input 1

    bool operator==(const Configuration&) const = default;
};

// The state of a new configuration (and of the window when it opens).
Configuration NewConfiguration();

// Device mode: PIN and access code plain, as exchanged with the module.
// File mode: PIN and access code scrambled, as stored in ".kavlo" files.
enum class BlockMode { Device, File };

using ParameterBlock = std::array<std::uint8_t, 256>;

inline constexpr std::size_t kBlockSize = 256;

// File format: in file mode byte i (0..7) of the block is its device-mode value
// XOR kFileMasks[i]. Bytes 0-3 are the PIN, bytes 4-7 the access code. These eight
// values are part of the ".kavlo" format: changing one makes every saved file unreadable.
inline constexpr std::array<std::uint8_t, 8> kFileMasks = {
    0x5A, 0xA7, 0x3C, 0xC9, 0x96, 0x2D, 0xE1, 0x4B};

// 0xFFFF minus the sum of bytes 0..253, as stored in bytes 254 (high) and 255 (low).
std::uint16_t ComputeBlockChecksum(const ParameterBlock& block);

ParameterBlock EncodeParameterBlock(const Configuration& configuration, BlockMode mode);

struct DecodeResult {
    Configuration configuration;   // the fields decoded (all of them unless `error`)
    bool checksumOk = false;
    // Set when a message length runs past the end of the block: decoding stopped there.
    // A message for the user, in UTF-8 (unlike the record's texts).
    std::optional<std::string> error;
    // With `error`: the input (0-based) whose message is damaged; its message holds
    // the characters up to byte 255, its flags and everything after it are not decoded.
    int stoppedAtInput = -1;
};

DecodeResult DecodeParameterBlock(const ParameterBlock& block, BlockMode mode);

}  // namespace kavlo
