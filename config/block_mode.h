// SPDX-License-Identifier: MIT
// Moving a parameter block between device mode and file mode byte for byte, without
// decoding it: a module's block can then be kept in a file exactly as it was.
#pragma once

#include "config/block_checksum.h"
#include "config/parameter_block.h"

namespace kavlo {

// The block in mode `to`: bytes 0 to 7 scrambled or unscrambled, bytes 8 to 253 as they
// are, and the checksum moved by as much as the sum moved, so an intact block stays
// intact and a damaged one stays damaged by the same amount. For a block the encoder
// wrote this equals encoding the same record in mode `to`.
ParameterBlock ChangeBlockMode(const ParameterBlock& block, BlockMode from, BlockMode to);

}  // namespace kavlo
