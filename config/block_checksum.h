// SPDX-License-Identifier: MIT
// Where the parameter block keeps its checksum: bytes 254 (high) and 255 (low) hold
// ComputeBlockChecksum of bytes 0 to 253.
#pragma once

#include <cstddef>
#include <cstdint>

#include "config/parameter_block.h"

namespace kavlo {

// The first byte of the checksum, and the count of bytes it covers.
inline constexpr std::size_t kChecksumOffset = 254;

std::uint16_t StoredChecksum(const ParameterBlock& block);
void StoreChecksum(ParameterBlock& block, std::uint16_t checksum);

// True when bytes 254 and 255 hold the checksum of bytes 0 to 253.
bool ChecksumHolds(const ParameterBlock& block);

}  // namespace kavlo
