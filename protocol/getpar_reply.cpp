// SPDX-License-Identifier: MIT
#include "protocol/getpar_reply.h"

namespace kavlo::protocol {

namespace {

// SOH, the 256 block bytes and the CR: the reply without the full form's leading bytes.
constexpr std::size_t kBareReplyLength = 258;
constexpr std::size_t kFullReplyLength = kParameterFrameLength;

bool CrAt(std::string_view bytes, std::size_t index) { return bytes.size() > index && bytes[index] == kCr; }

}  // namespace

std::string GetparReplyIn(std::string_view received) {
    const std::size_t start = received.find(kSoh);
    if (start == std::string_view::npos) return std::string(received);
    const std::string_view reply = received.substr(start);
    if (CrAt(reply, kFullReplyLength - 1)) return std::string(reply.substr(0, kFullReplyLength));
    // The bare form followed by a presence line: 266 bytes from its SOH would take the
    // start of that line for the end of a full reply.
    if (CrAt(reply, kBareReplyLength - 1)) return std::string(reply.substr(0, kBareReplyLength));
    if (reply.size() >= kFullReplyLength) return std::string(reply.substr(0, kFullReplyLength));
    const std::size_t lastCr = reply.rfind(kCr);
    return lastCr != std::string_view::npos && lastCr > 0 ? std::string(reply.substr(0, lastCr + 1))
                                                          : std::string(reply);
}

GetparReply InterpretGetparReply(std::string_view raw) {
    GetparReply result;
    result.reply = raw.size() == kFullReplyLength
                       ? std::string(1, kSoh) + std::string(raw.substr(kFrameHeadLength, kBlockSize))
                       : std::string(raw);
    result.count = static_cast<int>(result.reply.size());
    result.usable = !result.reply.empty() && result.reply.front() == kSoh;
    if (result.usable) result.block = result.reply.substr(1, kBlockSize);
    return result;
}

}  // namespace kavlo::protocol
