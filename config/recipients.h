// SPDX-License-Identifier: MIT
// Which GSM numbers can receive an input's message: a number is available when it and
// every number before it are entered, as the window's panels enable their columns. A
// recipient that is not available is not written to the module, by the window or the
// command line, so one file gives one block.
#pragma once

#include "config/parameter_block.h"

namespace kavlo {

// True when GSM number `k` (0-based) and every number before it are entered.
bool IsGsmNumberAvailable(const Configuration& configuration, int k);

// Clears every input's recipient flag of a GSM number that is not available. True when
// one was cleared.
bool ClearUnavailableRecipients(Configuration& configuration);

// The same for a block in `mode`: the block unchanged when it has nothing to clear or
// cannot be decoded whole, otherwise the block of the cleared record.
ParameterBlock WithoutUnavailableRecipients(const ParameterBlock& block, BlockMode mode);

}  // namespace kavlo
