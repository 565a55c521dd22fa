// SPDX-License-Identifier: MIT
// What the KAVLO-01 does with the bytes it receives: framing, the five commands, the
// paced STOREPAR upload, and what it notices as a protocol violation. No I/O here:
// the caller feeds bytes with their arrival time and carries out the events.
//
// The protocol's words and sizes are written down here again, not taken from
// protocol/module_protocol.h, on purpose: the simulated module is the independent side of
// the tests, and a word the program gets wrong must not be wrong here too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/parameter_block.h"

namespace kavlo::sim {

using Micros = std::int64_t;   // microseconds on the caller's steady clock

inline constexpr std::uint8_t kSoh = 1;
inline constexpr std::uint8_t kCr = 13;
// A line the module's GSM part prints of its own accord, which may come right before and
// after an answer.
inline constexpr char kPresenceLine[] = "AT+CMGF=1\r";

enum class ReplyMisbehaviour { None, Garbage, Flood };

struct ProtocolSettings {
    std::string version = "2.3";
    int replyForm = 266;            // 266 or 258
    int changeByte = -1;            // block byte XORed with 0x01 in GETPAR replies
    int storeChangeByte = -1;       // block byte XORed with 0x01 in every block stored
    int shortLength = -1;           // GETPAR reply is SOH + this many block bytes + CR
    bool noProbe = false;           // LDPEE answered "OK\r"
    ReplyMisbehaviour misbehaviour = ReplyMisbehaviour::None;
    int vanishAfter = -1;           // upload bytes received before the module disappears
    bool vanishInGetpar = false;    // half a GETPAR reply, then gone
    bool presenceAroundReplies = false;   // kPresenceLine before and after every reply
    Micros replyDelay = 30'000;
    Micros resetDelay = 200'000;
};

// Gaps between upload bytes below this count as unpaced (15 ms required, 2 ms slack).
inline constexpr Micros kMinUploadGap = 13'000;
// A frame or upload that stops for longer than this is abandoned.
inline constexpr Micros kStallLimit = 1'000'000;
// Longest command word accepted before the frame counts as garbage.
inline constexpr std::size_t kMaxCommandLength = 16;

struct UploadRecord {
    int index;              // 0..255 block bytes, 256 the closing byte
    std::uint8_t value;
    Micros gap;             // since the previous byte (byte 0: since the command word)

    bool operator==(const UploadRecord&) const = default;
};

struct Event {
    enum class Kind {
        Reply,       // send `bytes` after `delay`; then disappear if `vanishAfterSending`
        Flood,       // after `delay`, send bytes without CR until something is received
        Violation,   // `text`
        Command,     // a recognised command `text` arrived at `at`
        UploadEnded, // an upload finished or was abandoned: LastUpload() holds its bytes
        Stored,      // a complete upload replaced the stored block
        Vanish,      // the module disappears now
    };
    Kind kind = Kind::Violation;
    std::string text;       // reply bytes, violation or command text
    Micros at = 0;
    Micros delay = 0;
    bool vanishAfterSending = false;
};

class ModuleProtocol {
public:
    ModuleProtocol(ProtocolSettings settings, const ParameterBlock& stored);

    // A byte that arrived at `now`. Bytes that came together (one read, one time) are
    // framed as they came, one by one: a byte is never taken for a stall, whatever the
    // time since the one before it, since a busy machine may hand over bytes late.
    void Receive(std::uint8_t byte, Micros now);
    // Abandons a frame or upload that has stalled; call at Deadline() or later, after a
    // look at the line found nothing more.
    void Tick(Micros now);
    std::optional<Micros> Deadline() const;
    // The module is told to stop: what it holds is reported now (stray bytes, a frame
    // without its end, an unfinished upload), as a stall would report it later.
    void Finish();

    std::vector<Event> TakeEvents();

    const ParameterBlock& Stored() const { return stored_; }
    const std::vector<UploadRecord>& LastUpload() const { return upload_; }
    bool InFrame() const { return state_ != State::Idle; }

    // The GETPAR reply as the settings shape it.
    std::string GetparReply() const;

private:
    enum class State { Idle, Command, Upload, Skip };

    void ReceiveIdle(std::uint8_t byte);
    void ReceiveCommand(std::uint8_t byte, Micros now);
    void ReceiveUpload(std::uint8_t byte, Micros now);
    void Dispatch(Micros now);
    void StartUpload(Micros now);
    void EndUpload(bool complete);
    void Reply(std::string bytes, Micros delay, bool vanishAfter = false);
    void Emit(Event::Kind kind, std::string text = {}, Micros at = 0, Micros delay = 0,
              bool vanishAfterSending = false);
    void Violation(std::string text);
    void ReportStray();
    void Abandon(bool stopped);   // the frame or upload held is ended and reported

    ProtocolSettings settings_;
    ParameterBlock stored_;
    State state_ = State::Idle;
    Micros lastByte_ = 0;

    std::string command_;
    std::string stray_;             // bytes outside a frame since the last report
    std::size_t strayCount_ = 0;
    bool strayEndsInCr_ = false;

    ParameterBlock incoming_{};
    std::vector<UploadRecord> upload_;

    std::vector<Event> events_;
};

// Bytes as readable text: printable ASCII kept, others as \r or \xNN.
std::string Escape(const std::string& bytes);

}  // namespace kavlo::sim
