// SPDX-License-Identifier: MIT
#include "config/block_mode.h"

namespace kavlo {

ParameterBlock ChangeBlockMode(const ParameterBlock& block, BlockMode from, BlockMode to) {
    if (from == to) return block;
    ParameterBlock changed = block;
    // Scrambling is an XOR with the masks, so the same step goes either way.
    for (std::size_t i = 0; i < kFileMasks.size(); ++i) changed[i] ^= kFileMasks[i];
    // The checksum is 0xFFFF minus the sum: it moves against the sum.
    const int shift = ComputeBlockChecksum(changed) - ComputeBlockChecksum(block);
    StoreChecksum(changed, static_cast<std::uint16_t>(StoredChecksum(block) + shift));
    return changed;
}

}  // namespace kavlo
