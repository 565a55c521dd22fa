// SPDX-License-Identifier: MIT
// The exchanges with the module, on the line the program drives: one command and its
// reply, a command whose empty reply earns a second attempt, the GETPAR read and the paced
// STOREPAR upload. Each returns what happened as values; the programs make their texts.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kavlo::protocol {

// The line to the module as the exchanges need it. The program's serial component offers
// it with its own policy of opening, waiting and asking.
class ModuleLine {
public:
    virtual ~ModuleLine() = default;
    // As each exchange begins: the component puts on the link settings.
    virtual void begin() = 0;
    virtual void purge() = 0;
    // Writes all of `bytes`: the count written, 0 when not all of them went.
    virtual int write(std::string_view bytes) = 0;
    // The bytes received up to the end of the reply (its CR) or the response time.
    virtual std::string readReply() = 0;
    // A reply that carries a block and may hold CRs: from its SOH, `fullLength` bytes, or
    // whatever came once its CR is in and the line has been quiet for `quiet`.
    virtual std::string readBlockReply(int fullLength, std::chrono::milliseconds quiet) = 0;
    // Returns at `deadline` or just after, never before: the pause between the bytes of an
    // upload, which the system's own sleep may stretch to twice its length.
    virtual void waitUntil(std::chrono::steady_clock::time_point deadline) = 0;
};

enum class ExchangeFault {
    None,
    WriteFailed,   // a byte could not be written (no port, or the device went away)
    Stopped,       // the caller asked to stop
};

struct CommandResult {
    int written = 0;     // bytes of the command frame written; 0 when the write failed
    std::string reply;   // for "GETPAR" only the reply itself (GetparReplyIn)
    ExchangeFault fault = ExchangeFault::None;
};

// SOH + `word` + CR, then its reply.
CommandResult SendCommand(ModuleLine& line, std::string_view word);

// SendCommand, and once more when the reply was empty. `afterEach` sees every attempt's
// result; false from it ends the attempts.
CommandResult SendCommandTwice(ModuleLine& line, std::string_view word,
                               const std::function<bool(const CommandResult&)>& afterEach);

struct UploadResult {
    int written = 0;   // bytes of the 266-byte frame that went out
    ExchangeFault fault = ExchangeFault::None;
};

// What the upload tells while it runs.
class UploadObserver {
public:
    virtual ~UploadObserver() = default;
    // Before the first write (0), and after every write with the frame bytes written so
    // far; `ofBlock` for the writes after the command word.
    virtual void written(int count, bool ofBlock) = 0;
    // Asked after every byte but the last: true stops the upload there.
    virtual bool stopRequested() { return false; }
};

// The module takes the block one byte at a time and needs this long between bytes.
inline constexpr std::chrono::milliseconds kUploadByteGap{15};

// SOH and "STOREPAR" in one write, then every byte of `block` and a CR, one byte per write,
// at least kUploadByteGap apart (without a block: the command word alone). Stops at the
// first byte that cannot be written.
UploadResult UploadParameters(ModuleLine& line, std::optional<std::string_view> block, UploadObserver& observer);

}  // namespace kavlo::protocol
