// SPDX-License-Identifier: MIT
#include "config/block_checksum.h"

namespace kavlo {

// Keeps the checksum in the block high byte first by explicit shifts, so the stored bytes don't
// depend on the host's byte order: 0x1234 is stored as 0x12, 0x34.
std::uint16_t StoredChecksum(const ParameterBlock& block) {
    return static_cast<std::uint16_t>(block[kChecksumOffset] << 8 | block[kChecksumOffset + 1]);
}

void StoreChecksum(ParameterBlock& block, std::uint16_t checksum) {
    block[kChecksumOffset] = static_cast<std::uint8_t>(checksum >> 8);
    block[kChecksumOffset + 1] = static_cast<std::uint8_t>(checksum & 0xFF);
}

bool ChecksumHolds(const ParameterBlock& block) { return StoredChecksum(block) == ComputeBlockChecksum(block); }

}  // namespace kavlo
