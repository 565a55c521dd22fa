// SPDX-License-Identifier: MIT
#include "config/parameter_block.h"

#include "config/block_checksum.h"

#include <string>

namespace kavlo {
namespace {

// Converts between the configuration record and its fixed 256-byte layout, with the offsets below
// shared by both directions. Encoding fills a zeroed block field by field and adds the checksum
// last; decoding reads the same places and checks the checksum at the end. The block mode affects
// only the two codes in the first eight bytes. Encoding doesn't check lengths or ranges, so texts
// and numbers must already fit their fields.
constexpr std::size_t kPinOffset = 0;
constexpr std::size_t kAccessOffset = 4;
constexpr std::size_t kGsmOffset = 8;        // four fields of 8 bytes
constexpr std::size_t kGsmFieldSize = 8;
constexpr std::size_t kSystemRecipients = 40;
constexpr std::size_t kRingCount = 41;
constexpr std::size_t kCallMinutes = 42;
constexpr std::size_t kDuplicate = 43;
// The records take bytes 48 to 239, since 48 + 8 * 24 = 240. Changing the record size or count
// must leave kDelays and the checksum clear.
constexpr std::size_t kInputOffset = 48;     // eight records of 24 bytes
constexpr std::size_t kInputRecordSize = 24;
constexpr std::size_t kDelays = 253;
constexpr std::uint8_t kPad = 0xFF;

// Position counts from the start of the block and must be below 8 in file mode, the size of
// kFileMasks. The 0 for device mode makes the XOR leave the byte as it is.
std::uint8_t Mask(std::size_t position, BlockMode mode) {
    return mode == BlockMode::File ? kFileMasks[position] : 0;
}

// A short code is filled up with 0xFF and a longer one is cut at four. The pads are masked too:
// "12" is 31 32 FF FF before the XOR.
void EncodeCode(ParameterBlock& block, std::size_t offset, const std::string& code,
                BlockMode mode) {
    for (std::size_t i = 0; i < kCodeLength; ++i) {
        const std::uint8_t c = i < code.size() ? static_cast<std::uint8_t>(code[i]) : kPad;
        block[offset + i] = c ^ Mask(offset + i, mode);
    }
}

// Returns four characters, pads included; CodeWithoutPads removes them for display.
std::string DecodeCode(const ParameterBlock& block, std::size_t offset, BlockMode mode) {
    std::string code(kCodeLength, '\0');
    for (std::size_t i = 0; i < kCodeLength; ++i)
        code[i] = static_cast<char>(block[offset + i] ^ Mask(offset + i, mode));
    return code;
}

// Two digits share a byte, the earlier one in the low half. "041" is stored as length 3, then
// 0x40, 0xF1 and four bytes of 0xFF. The length byte takes the size as given though only 12 digits
// have room.
void EncodeGsmNumber(ParameterBlock& block, std::size_t field, const std::string& number) {
    block[field] = static_cast<std::uint8_t>(number.size());
    auto nibble = [&](std::size_t k) -> std::uint8_t {
        const std::uint8_t c = k < number.size() ? static_cast<std::uint8_t>(number[k]) : kPad;
        return c & 0x0F;
    };
    for (std::size_t j = 0; j < std::size_t{kGsmNumberDigits / 2}; ++j)
        block[field + 1 + j] = static_cast<std::uint8_t>(nibble(2 * j) | (nibble(2 * j + 1) << 4));
    block[field + 7] = 0;
}

// Half-bytes are written in decimal, so a damaged field shows "10".."15" as two characters.
// The length is not checked against 12: a longer one reads on into the following bytes,
// which can reach byte 32 + 1 + 127 = 160 at most.
std::string DecodeGsmNumber(const ParameterBlock& block, std::size_t field) {
    const std::size_t length = block[field];
    std::string number;
    for (std::size_t k = 0; k < length; ++k) {
        const std::uint8_t byte = block[field + 1 + k / 2];
        const int value = (k % 2 == 0) ? (byte & 0x0F) : (byte >> 4);
        number += std::to_string(value);
    }
    return number;
}

}  // namespace

Configuration NewConfiguration() {
    Configuration c;
    c.systemMessageTo = {true, false, false, false};
    c.duplicateSystemMessages = true;
    c.listenIn = true;
    c.ringCount = 1;
    c.callMinutes = 1;
    return c;
}

std::uint16_t ComputeBlockChecksum(const ParameterBlock& block) {
    unsigned sum = 0;
    // The sum can't exceed 254 * 255 = 64770, so subtracting it from 0xFFFF never goes below zero.
    for (std::size_t i = 0; i < kChecksumOffset; ++i) sum += block[i];
    return static_cast<std::uint16_t>(0xFFFFu - sum);
}

ParameterBlock EncodeParameterBlock(const Configuration& c, BlockMode mode) {
    // Starting from zeros gives the bytes no field uses, 44 to 47 and 240 to 252, a fixed value
    // that the checksum also covers.
    ParameterBlock block{};
    EncodeCode(block, kPinOffset, c.pin, mode);
    EncodeCode(block, kAccessOffset, c.accessCode, mode);
    for (std::size_t k = 0; k < kGsmNumbers; ++k)
        EncodeGsmNumber(block, kGsmOffset + kGsmFieldSize * k, c.gsmNumber[k]);

    // GSM number 1 is the highest of the four bits: number 1 alone gives 0x08, numbers 1 and 4
    // give 0x09.
    block[kSystemRecipients] = static_cast<std::uint8_t>(
        (c.systemMessageTo[0] << 3) | (c.systemMessageTo[1] << 2) |
        (c.systemMessageTo[2] << 1) | (c.systemMessageTo[3] << 0));
    // Listen-in has no byte of its own: a ring count of 0 means off. The count is therefore lost
    // when listen-in is off and decodes as 0.
    block[kRingCount] = static_cast<std::uint8_t>(c.listenIn ? c.ringCount : 0);
    block[kCallMinutes] = static_cast<std::uint8_t>(c.callMinutes);
    block[kDuplicate] = c.duplicateSystemMessages ? 2 : 0;

    for (std::size_t n = 0; n < kInputs; ++n) {
        const InputSetting& in = c.input[n];
        const std::size_t r = kInputOffset + kInputRecordSize * n;
        block[r] = static_cast<std::uint8_t>(in.message.size());
        block[r + 1] = static_cast<std::uint8_t>(
            (in.repeatAlert ? 0x40 : 0) | (in.repeatCancel ? 0x10 : 0) |
            (in.sendTo[0] << 3) | (in.sendTo[1] << 2) | (in.sendTo[2] << 1) | (in.sendTo[3] << 0));
        // Unused places are filled with spaces; the length byte before them tells the decoder
        // where the text ends.
        for (std::size_t i = 0; i < kMessageLength; ++i)
            block[r + 2 + i] = i < in.message.size() ? static_cast<std::uint8_t>(in.message[i]) : ' ';
    }

    std::uint8_t delays = 0;
    // Input 1 is the top bit and input 8 the lowest, so delays on inputs 1 and 3 give 0x80 | 0x20
    // = 0xA0.
    for (std::size_t n = 0; n < kInputs; ++n)
        if (c.input[n].longDelay) delays |= static_cast<std::uint8_t>(0x80 >> n);
    block[kDelays] = delays;

    // Must stay last, since a byte changed after this would no longer match the stored sum.
    StoreChecksum(block, ComputeBlockChecksum(block));
    return block;
}

DecodeResult DecodeParameterBlock(const ParameterBlock& block, BlockMode mode) {
    DecodeResult result;
    Configuration& c = result.configuration;
    c.pin = DecodeCode(block, kPinOffset, mode);
    c.accessCode = DecodeCode(block, kAccessOffset, mode);
    for (std::size_t k = 0; k < kGsmNumbers; ++k)
        c.gsmNumber[k] = DecodeGsmNumber(block, kGsmOffset + kGsmFieldSize * k);

    const std::uint8_t recipients = block[kSystemRecipients];
    for (std::size_t k = 0; k < kGsmNumbers; ++k) c.systemMessageTo[k] = (recipients >> (3 - k)) & 1;
    c.listenIn = block[kRingCount] != 0;
    c.ringCount = block[kRingCount];
    c.callMinutes = block[kCallMinutes];
    c.duplicateSystemMessages = block[kDuplicate] != 0;

    for (std::size_t n = 0; n < kInputs; ++n) {
        InputSetting& in = c.input[n];
        const std::size_t r = kInputOffset + kInputRecordSize * n;
        const std::size_t length = block[r];
        const std::size_t first = r + 2;
        // Only the end of the block is a limit, not the 22 characters: a longer length reads on
        // into the next records. For input 8 the text starts at 218, so 38 still fits and 39 stops
        // here.
        if (first + length > kBlockSize) {
            in.message.assign(block.begin() + static_cast<std::ptrdiff_t>(first), block.end());
            result.stoppedAtInput = static_cast<int>(n);
            result.error = "Dolžina sporočila " + std::to_string(n + 1) + ". vhoda (" +
                           std::to_string(length) + " znakov) presega konec bloka parametrov.";
            // Leaves before the delays and the checksum are read, so longDelay and checksumOk stay
            // false.
            return result;
        }
        in.message.assign(block.begin() + static_cast<std::ptrdiff_t>(first),
                          block.begin() + static_cast<std::ptrdiff_t>(first + length));
        const std::uint8_t flags = block[r + 1];
        for (std::size_t k = 0; k < kGsmNumbers; ++k) in.sendTo[k] = (flags >> (3 - k)) & 1;
        // Either bit of the pair counts as on, though the encoder sets just 0x40 here and 0x10 for
        // the cancel flag.
        in.repeatAlert = (flags & 0xC0) != 0;
        in.repeatCancel = (flags & 0x30) != 0;
    }

    for (std::size_t n = 0; n < kInputs; ++n) c.input[n].longDelay = (block[kDelays] >> (7 - n)) & 1;

    // A mismatch only clears checksumOk; the decoded configuration is still returned.
    result.checksumOk = ChecksumHolds(block);
    return result;
}

}  // namespace kavlo
