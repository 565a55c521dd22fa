// SPDX-License-Identifier: MIT
#include "config/recipients.h"

#include "config/entry_filters.h"

namespace kavlo {

// A number counts only if the run of entered numbers from the first reaches it, and both the
// clearing of flags and the rewriting of a block rest on that test. With numbers 1 and 3 entered,
// only k = 0 is available.
bool IsGsmNumberAvailable(const Configuration& configuration, int k) {
    if (k < 0 || k >= kGsmNumbers) return false;
    for (int i = 0; i <= k; ++i)
        if (!IsGsmNumberEntered(configuration.gsmNumber[i])) return false;
    return true;
}

bool ClearUnavailableRecipients(Configuration& configuration) {
    bool cleared = false;
    for (int k = 0; k < kGsmNumbers; ++k) {
        if (IsGsmNumberAvailable(configuration, k)) continue;
        for (InputSetting& input : configuration.input) {
            // The flag is read before it is cleared, so the result reports a recipient really
            // removed.
            cleared = cleared || input.sendTo[k];
            input.sendTo[k] = false;
        }
    }
    return cleared;
}

ParameterBlock WithoutUnavailableRecipients(const ParameterBlock& block, BlockMode mode) {
    DecodeResult decoded = DecodeParameterBlock(block, mode);
    // Re-encoded only when something changes: any other byte stays as the block has it.
    if (decoded.error || !ClearUnavailableRecipients(decoded.configuration)) return block;
    return EncodeParameterBlock(decoded.configuration, mode);
}

}  // namespace kavlo
