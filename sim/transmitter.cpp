// SPDX-License-Identifier: MIT
#include "sim/transmitter.h"

#include <algorithm>

namespace kavlo::sim {
namespace {

// Flood bytes: no CR, no "Y", no "AT".
constexpr char kFloodPattern[] = "0123456789abcdefghijklmnopqrstuvwxyz-.,;:#";

}  // namespace

Transmitter::Transmitter(TransmitSettings settings, Micros start)
    : settings_(settings), lastSent_(start), lastReceived_(start) {}

void Transmitter::Received(Micros now) {
    lastReceived_ = now;
    received_ = true;
    floodDue_.reset();
}

void Transmitter::Queue(const std::string& bytes, Micros due, bool vanishAfter) {
    if (settings_.silent) {
        if (vanishAfter) queue_.push_back({due, {}, true});
        return;
    }
    // A reply never overtakes the one before it.
    if (!queue_.empty()) due = std::max(due, queue_.back().due + settings_.charDelay);
    if (settings_.charDelay <= 0 || bytes.size() <= 1) {
        queue_.push_back({due, bytes, vanishAfter});
        return;
    }
    // Byte by byte, except that a CR inside the answer goes out with the bytes after it up
    // to one that is no CR: however late the machine runs the module, no piece but the
    // last ends in CR, which a reader may take for the answer's end.
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t first = i;
        std::string piece(1, bytes[i++]);
        while (piece.back() == '\r' && i < bytes.size()) piece += bytes[i++];
        queue_.push_back({due + static_cast<Micros>(first) * settings_.charDelay, std::move(piece),
                          i == bytes.size() && vanishAfter});
    }
}

void Transmitter::StartFlood(Micros due) {
    if (!settings_.silent) floodDue_ = due;
}

Micros Transmitter::PresenceDue() const {
    Micros due = lastSent_ + settings_.presenceInterval;
    if (received_) due = std::max(due, lastReceived_ + kPresenceQuiet);
    return due;
}

std::optional<Micros> Transmitter::NextDue() const {
    if (!queue_.empty()) return queue_.front().due;
    if (floodDue_) return floodDue_;
    if (!Greets()) return std::nullopt;
    return PresenceDue();
}

bool Transmitter::Greets() const {
    return !settings_.silent && settings_.presenceInterval > 0 &&
           (settings_.presenceCount <= 0 || presenceSent_ < settings_.presenceCount);
}

Outgoing Transmitter::TakeDue(Micros now) {
    Outgoing out;
    while (!queue_.empty() && queue_.front().due <= now) {
        out.bytes += queue_.front().bytes;
        lastSent_ = now;
        const bool vanish = queue_.front().vanishAfter;
        queue_.pop_front();
        if (vanish) {
            out.vanishAfter = true;
            return out;
        }
    }
    if (!queue_.empty()) return out;
    if (floodDue_) {
        if (*floodDue_ <= now) {
            for (std::size_t i = 0; i < kFloodChunk; ++i) {
                out.bytes += kFloodPattern[floodPhase_];
                floodPhase_ = (floodPhase_ + 1) % (sizeof kFloodPattern - 1);
            }
            floodDue_ = now + kFloodInterval;
        }
        return out;
    }
    if (Greets() && out.bytes.empty() && PresenceDue() <= now) {
        out.bytes += kPresenceText;
        lastSent_ = now;
        ++presenceSent_;
    }
    return out;
}

}  // namespace kavlo::sim
