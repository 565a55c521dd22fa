// SPDX-License-Identifier: MIT
#include "config/block_mode.h"

namespace kavlo {
namespace {

constexpr std::size_t kChecksumHigh = 254;
constexpr std::size_t kChecksumLow = 255;

std::uint16_t StoredChecksum(const ParameterBlock& block) {
    return static_cast<std::uint16_t>(block[kChecksumHigh] << 8 | block[kChecksumLow]);
}

}  // namespace

bool ChecksumHolds(const ParameterBlock& block) {
    return StoredChecksum(block) == ComputeBlockChecksum(block);
}

ParameterBlock ChangeBlockMode(const ParameterBlock& block, BlockMode from, BlockMode to) {
    if (from == to) return block;
    ParameterBlock changed = block;
    // Scrambling is an XOR with the masks, so the same step goes either way.
    for (std::size_t i = 0; i < kFileMasks.size(); ++i) changed[i] ^= kFileMasks[i];
    // The checksum is 0xFFFF minus the sum: it moves against the sum.
    const int shift = ComputeBlockChecksum(changed) - ComputeBlockChecksum(block);
    const auto checksum = static_cast<std::uint16_t>(StoredChecksum(block) + shift);
    changed[kChecksumHigh] = static_cast<std::uint8_t>(checksum >> 8);
    changed[kChecksumLow] = static_cast<std::uint8_t>(checksum & 0xFF);
    return changed;
}

}  // namespace kavlo
