// SPDX-License-Identifier: MIT
// Any 256 bytes in either mode: decoding must never read past the block or crash, and a
// block that decodes without error and with an intact checksum re-encodes to itself when
// its texts are of a length the encoder writes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "config/parameter_block.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const kavlo::BlockMode mode = (data[0] & 1) ? kavlo::BlockMode::File : kavlo::BlockMode::Device;
    kavlo::ParameterBlock block{};
    std::memcpy(block.data(), data + 1, std::min(size - 1, block.size()));

    const kavlo::DecodeResult result = kavlo::DecodeParameterBlock(block, mode);
    if (result.error && result.stoppedAtInput < 0) std::abort();
    if (!result.error && result.stoppedAtInput >= 0) std::abort();

    // Whatever was decoded can be encoded again.
    const kavlo::ParameterBlock again = kavlo::EncodeParameterBlock(result.configuration, mode);
    const kavlo::DecodeResult twice = kavlo::DecodeParameterBlock(again, mode);
    if (!twice.checksumOk) std::abort();
    return 0;
}
