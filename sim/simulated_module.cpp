// SPDX-License-Identifier: MIT
#include "sim/simulated_module.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace kavlo::sim {
namespace {

// Turns each received byte and its arrival time into a queue of events, which the caller collects
// with TakeEvents and carries out. Receive hands a byte to the handler of the current state. A
// command closed by CR goes through Dispatch to Reply, while STOREPAR switches straight to the
// upload, whose block replaces the stored one only when it ends properly. No clock is read here,
// so silence is noticed only when the caller calls Tick after Deadline, or Finish at the end.
constexpr std::string_view kStorepar = "STOREPAR";
// STOREPAR stands apart because it gets no reply and is recognised without a CR.
constexpr std::array<std::string_view, 4> kReplyingCommands = {"LDPEE", "VER?", "GETPAR", "RESET"};
// Shown in a violation; the rest of a long run of stray bytes is only counted.
constexpr std::size_t kStrayShown = 48;

// A module gone mad: no CR, no "Y", no "AT", so no reader mistakes it for an answer.
constexpr std::string_view kGarbage{"\x02\x7f\xfe%#garb\x00ge\x0a\x1b\x80\xff?!", 18};

// STOREPAR counts here for the sake of ReportStray; Dispatch never sees it, since ReceiveCommand
// leaves for the upload at its last letter.
bool IsKnownCommand(std::string_view text) {
    if (text == kStorepar) return true;
    for (auto c : kReplyingCommands)
        if (c == text) return true;
    return false;
}

std::string Hex(std::uint8_t byte) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "0x%02X", byte);
    return buffer;
}

}  // namespace

std::string Escape(const std::string& bytes) {
    std::string out;
    // Unsigned, so that 0xFE prints as \xFE and not as a sign-extended negative number. The
    // backslash is doubled to keep the text unambiguous.
    for (unsigned char c : bytes) {
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
            out += buffer;
        }
    }
    return out;
}

ModuleProtocol::ModuleProtocol(ProtocolSettings settings, const ParameterBlock& stored)
    : settings_(std::move(settings)), stored_(stored) {}

// The swap leaves the queue empty, so each event is handed out once, in the order it arose.
std::vector<Event> ModuleProtocol::TakeEvents() {
    std::vector<Event> taken;
    taken.swap(events_);
    return taken;
}

std::optional<Micros> ModuleProtocol::Deadline() const {
    if (state_ != State::Idle) return lastByte_ + kStallLimit;
    // Stray bytes that no CR or SOH follows need a deadline too, or they would stay unreported
    // until Finish.
    if (strayCount_ > 0) return lastByte_ + kStallLimit;
    return std::nullopt;
}

void ModuleProtocol::Tick(Micros now) {
    const auto deadline = Deadline();
    // Exactly at the deadline nothing happens yet: with the last byte at 5'000'000, Tick acts from
    // 6'000'001 on.
    if (!deadline || now <= *deadline) return;
    Abandon(false);
}

void ModuleProtocol::Finish() { Abandon(true); }

// Leaves the state Idle and the stray count at zero in every case, so a second call reports
// nothing.
void ModuleProtocol::Abandon(bool stopped) {
    switch (state_) {
    case State::Idle:
        ReportStray();
        break;
    case State::Skip:
        state_ = State::Idle;
        break;
    case State::Command:
        Violation("command frame \"" + Escape(command_) + "\" without CR " +
                  (stopped ? "when the module stopped" : "for over 1 s"));
        state_ = State::Idle;
        break;
    case State::Upload:
        Violation(stopped ? "STOREPAR upload unfinished when the module stopped: " + std::to_string(upload_.size()) +
                                " of 257 bytes"
                          : "STOREPAR upload stalled after " + std::to_string(upload_.size()) +
                                " of 257 bytes: nothing for over 1 s before its CR");
        EndUpload(false);
        break;
    }
}

void ModuleProtocol::Receive(std::uint8_t byte, Micros now) {
    switch (state_) {
    case State::Idle: ReceiveIdle(byte); break;
    case State::Command: ReceiveCommand(byte, now); break;
    case State::Upload: ReceiveUpload(byte, now); break;
    case State::Skip:
        // The rest of an overlong frame, already reported.
        if (byte == kCr) state_ = State::Idle;
        // SOH opens a new frame even though the overlong one never got its CR.
        if (byte == kSoh) ReceiveIdle(byte);
        break;
    }
    // Set only after the handler has run, because ReceiveUpload measures its gap from the previous
    // byte's time.
    lastByte_ = now;
}

void ModuleProtocol::ReceiveIdle(std::uint8_t byte) {
    if (byte == kSoh) {
        ReportStray();
        state_ = State::Command;
        command_.clear();
        return;
    }
    // Counts the CR as well, though the CR itself is never added to stray_.
    ++strayCount_;
    if (byte == kCr) {
        strayEndsInCr_ = true;
        ReportStray();
        return;
    }
    if (stray_.size() < kStrayShown) stray_ += static_cast<char>(byte);
}

void ModuleProtocol::ReportStray() {
    if (strayCount_ == 0) return;
    // A whole command that came without its SOH says more than "stray bytes".
    const bool endsInCr = strayEndsInCr_;
    // Equal to strayCount_ only if no byte was dropped at the 48-byte limit. "VER?" and CR give 4
    // + 1 = 5 of 5, a command without SOH; 60 bytes and CR give 49 of 61, shown with "...".
    const std::size_t shownCount = stray_.size() + (endsInCr ? 1 : 0);
    if (endsInCr && strayCount_ == shownCount && IsKnownCommand(stray_)) {
        Violation("missing SOH before command \"" + stray_ + "\"");
    } else {
        std::string shown = Escape(stray_) + (endsInCr ? "\\r" : "");
        if (strayCount_ > shownCount) shown += " ...";
        Violation(std::to_string(strayCount_) + " byte(s) outside a frame: \"" + shown + "\"");
    }
    stray_.clear();
    strayCount_ = 0;
    strayEndsInCr_ = false;
}

void ModuleProtocol::ReceiveCommand(std::uint8_t byte, Micros now) {
    if (byte == kSoh) {
        Violation("SOH inside a command frame after \"" + Escape(command_) + "\"");
        // The state stays Command: the second SOH starts the frame afresh.
        command_.clear();
        return;
    }
    if (byte == kCr) {
        state_ = State::Idle;
        Dispatch(now);
        return;
    }
    command_ += static_cast<char>(byte);
    // Must be checked at every byte, as no CR ends this word: the very next byte is already block
    // byte 0.
    if (command_ == kStorepar) {
        StartUpload(now);
        return;
    }
    // 16 characters may still wait for their CR; the 17th sends the frame to Skip.
    if (command_.size() > kMaxCommandLength) {
        Violation("command frame too long without CR: \"" + Escape(command_) + "...\"");
        state_ = State::Skip;
    }
}

void ModuleProtocol::Dispatch(Micros now) {
    if (command_.empty()) {
        Violation("empty command frame (SOH then CR)");
        return;
    }
    if (!IsKnownCommand(command_)) {
        Violation("unknown command \"" + Escape(command_) + "\"");
        return;
    }
    Emit(Event::Kind::Command, command_, now);
    if (command_ == "LDPEE") {
        Reply(settings_.noProbe ? "OK\r" : "READY\r", settings_.replyDelay);
    } else if (command_ == "VER?") {
        Reply("KAVLO-01 FIRMWARE V" + settings_.version + "\r", settings_.replyDelay);
    } else if (command_ == "GETPAR") {
        std::string reply = GetparReply();
        if (settings_.vanishInGetpar) {
            // The usual 266-byte reply is cut to its first 133 bytes, so its CR is never sent.
            reply.resize(reply.size() / 2);
            Reply(reply, settings_.replyDelay, true);
        } else {
            Reply(reply, settings_.replyDelay);
        }
    } else if (command_ == "RESET") {
        Reply("AT\r", settings_.resetDelay);
    }
}

std::string ModuleProtocol::GetparReply() const {
    ParameterBlock block = stored_;
    // A negative or too large index changes nothing. Only the local copy is altered, so the stored
    // block stays as it was.
    if (settings_.changeByte >= 0 && settings_.changeByte < static_cast<int>(kBlockSize))
        block[settings_.changeByte] ^= 0x01;
    std::string bytes(block.begin(), block.end());
    if (settings_.shortLength >= 0) {
        // Takes precedence over replyForm. A length of 10 gives 12 bytes with SOH and CR; anything
        // above 256 is cut to the whole block.
        const auto n = std::min<std::size_t>(settings_.shortLength, kBlockSize);
        return "\x01" + bytes.substr(0, n) + "\r";
    }
    if (settings_.replyForm == 258) return "\x01" + bytes + "\r";
    // The escape ends before "G", which is no hex digit. The length is 1 + 8 + 256 + 1 = 266.
    return "\x01GETPAR: " + bytes + "\r";
}

// Every answer passes through here, so a misbehaviour setting affects all replying commands alike.
void ModuleProtocol::Reply(std::string bytes, Micros delay, bool vanishAfter) {
    switch (settings_.misbehaviour) {
    case ReplyMisbehaviour::Garbage:
        Emit(Event::Kind::Reply, std::string(kGarbage), 0, delay, vanishAfter);
        return;
    case ReplyMisbehaviour::Flood:
        Emit(Event::Kind::Flood, {}, 0, delay);
        return;
    case ReplyMisbehaviour::None:
        if (settings_.presenceAroundReplies) bytes = kPresenceLine + bytes + kPresenceLine;
        Emit(Event::Kind::Reply, std::move(bytes), 0, delay, vanishAfter);
        return;
    }
}

void ModuleProtocol::Emit(Event::Kind kind, std::string text, Micros at, Micros delay,
                          bool vanishAfterSending) {
    Event event;
    event.kind = kind;
    event.text = std::move(text);
    event.at = at;
    event.delay = delay;
    event.vanishAfterSending = vanishAfterSending;
    events_.push_back(std::move(event));
}

void ModuleProtocol::Violation(std::string text) {
    Emit(Event::Kind::Violation, std::move(text));
}

void ModuleProtocol::StartUpload(Micros now) {
    Emit(Event::Kind::Command, std::string(kStorepar), now);
    state_ = State::Upload;
    upload_.clear();
    incoming_.fill(0);
    // Handled here because ReceiveUpload checks the limit only after a byte has come.
    if (settings_.vanishAfter == 0) {
        EndUpload(false);
        Emit(Event::Kind::Vanish);
    }
}

void ModuleProtocol::ReceiveUpload(std::uint8_t byte, Micros now) {
    const int index = static_cast<int>(upload_.size());
    const Micros gap = now - lastByte_;
    upload_.push_back({index, byte, gap});
    // Byte 0 is exempt, its gap running from the command word. A gap of 12'500 is reported as
    // 12.500 ms, yet the byte is still accepted.
    if (index > 0 && gap < kMinUploadGap) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.3f", gap / 1000.0);
        Violation("upload byte " + std::to_string(index) + " came " + buffer +
                  " ms after the previous one (15 ms required)");
    }
    if (index < static_cast<int>(kBlockSize)) {
        // The position alone decides: SOH and CR values within the first 256 bytes are plain data.
        incoming_[index] = byte;
    } else if (byte == kCr) {
        EndUpload(true);
        // EndUpload keeps upload_, so its size is 257 here: with vanishAfter 257 the block is
        // stored before the module goes.
        if (settings_.vanishAfter == static_cast<int>(upload_.size())) Emit(Event::Kind::Vanish);
        return;
    } else {
        // The received block is discarded and the stored one stays.
        Violation("STOREPAR block not followed by CR (" + Hex(byte) + " after 256 bytes)");
        EndUpload(false);
        // A new frame may already be starting.
        if (byte == kSoh) ReceiveIdle(byte);
        return;
    }
    // Up to 256, the module vanishes before the CR, so nothing is stored.
    if (settings_.vanishAfter >= 0 && static_cast<int>(upload_.size()) >= settings_.vanishAfter) {
        EndUpload(false);
        Emit(Event::Kind::Vanish);
    }
}

// upload_ is left filled for LastUpload() until the next StartUpload clears it.
void ModuleProtocol::EndUpload(bool complete) {
    state_ = State::Idle;
    if (complete) {
        stored_ = incoming_;
        // This change lasts and shows in later GETPAR replies; if changeByte names the same byte,
        // the two XORs cancel out.
        if (settings_.storeChangeByte >= 0 && settings_.storeChangeByte < static_cast<int>(kBlockSize))
            stored_[settings_.storeChangeByte] ^= 0x01;
        Emit(Event::Kind::Stored);
    }
    Emit(Event::Kind::UploadEnded);
}

}  // namespace kavlo::sim
