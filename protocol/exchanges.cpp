// SPDX-License-Identifier: MIT
#include "protocol/exchanges.h"

#include <chrono>

#include "protocol/getpar_reply.h"
#include "protocol/module_protocol.h"

namespace kavlo::protocol {

namespace {

// A full "GETPAR" reply (kParameterFrameLength) may hold the byte 13 in its block, so the
// read ends by length, or by a quiet line after a CR for the shorter reply form that ends
// in CR.
constexpr std::chrono::milliseconds kGetparQuiet{100};

}  // namespace

CommandResult SendCommand(ModuleLine& line, std::string_view word) {
    CommandResult result;
    line.begin();
    line.purge();
    result.written = line.write(CommandFrame(word));
    if (word == kGetParameters)
        result.reply = GetparReplyIn(line.readBlockReply(kParameterFrameLength, kGetparQuiet));
    else
        result.reply = line.readReply();
    if (result.written == 0) result.fault = ExchangeFault::WriteFailed;
    return result;
}

CommandResult SendCommandTwice(ModuleLine& line, std::string_view word,
                               const std::function<bool(const CommandResult&)>& afterEach) {
    CommandResult result;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        result = SendCommand(line, word);
        // Only an empty first reply earns a second attempt.
        if (!afterEach(result) || !result.reply.empty()) break;
    }
    return result;
}

UploadResult UploadParameters(ModuleLine& line, std::optional<std::string_view> block, UploadObserver& observer) {
    UploadResult result;
    line.begin();
    line.purge();
    observer.written(0, false);
    // SOH and the command word go whole; the rest byte by byte.
    std::string head(1, kSoh);
    head += kStoreParameters;
    result.written = line.write(head);
    observer.written(result.written, false);
    if (result.written == 0) {
        // Without the command word the module would take the block for garbage.
        result.fault = ExchangeFault::WriteFailed;
        return result;
    }
    if (!block) return result;
    std::string rest(*block);
    rest += kCr;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const int written = line.write(std::string_view(rest).substr(i, 1));
        const auto sent = std::chrono::steady_clock::now();
        result.written += written;
        observer.written(result.written, true);
        if (written == 0) {
            result.fault = ExchangeFault::WriteFailed;
            return result;
        }
        if (i + 1 < rest.size() && observer.stopRequested()) {
            result.fault = ExchangeFault::Stopped;
            return result;
        }
        line.waitUntil(sent + kUploadByteGap);
    }
    return result;
}

}  // namespace kavlo::protocol
