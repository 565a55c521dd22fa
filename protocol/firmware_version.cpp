// SPDX-License-Identifier: MIT
#include "protocol/firmware_version.h"

#include "protocol/module_protocol.h"

namespace kavlo::protocol {

bool IsFirmwareReply(std::string_view reply) { return reply.find(kFirmwareWord) != std::string_view::npos; }

std::string FirmwareVersionText(std::string_view reply) {
    // Presence lines may come before and after the answer in the same chunk: only the
    // answer's own line, up to and with its CR, is looked at.
    std::string_view line = reply;
    if (const std::size_t word = reply.find(kFirmwareWord); word != std::string_view::npos) {
        const std::size_t previousCr = reply.rfind(kCr, word);
        const std::size_t begin = previousCr == std::string_view::npos ? 0 : previousCr + 1;
        const std::size_t cr = reply.find(kCr, word);
        line = reply.substr(begin, cr == std::string_view::npos ? std::string_view::npos : cr + 1 - begin);
    }
    const std::size_t marker = line.find(kVersionMarker);
    const std::size_t first = marker != std::string_view::npos ? marker + kVersionMarker.size() : 1;
    const std::size_t end = line.empty() ? 0 : line.size() - 1;   // the last byte (the CR) is left out
    return first < end ? std::string(line.substr(first, end - first)) : std::string();
}

}  // namespace kavlo::protocol
