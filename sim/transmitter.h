// SPDX-License-Identifier: MIT
// When the module sends what: replies after their delay (optionally byte by byte), the
// presence text while the line is idle, and a flood. Pure timing, no I/O.
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "sim/simulated_module.h"

namespace kavlo::sim {

inline constexpr char kPresenceText[] = "AT\r";
// No presence text this long after a received byte, so it never lands inside a reply.
inline constexpr Micros kPresenceQuiet = 2'000'000;
// A flood comes at about the line's speed (19200 8N1 is 1920 bytes per second).
inline constexpr std::size_t kFloodChunk = 32;
inline constexpr Micros kFloodInterval = 16'667;

struct TransmitSettings {
    Micros presenceInterval = 1'000'000;   // 0: no presence text
    Micros charDelay = 0;                  // between the bytes of a reply
    bool silent = false;                   // nothing is ever sent
    int presenceCount = 0;                 // presence texts before it falls quiet (0: no limit)
};

struct Outgoing {
    std::string bytes;
    bool vanishAfter = false;   // the module disappears once these are sent
};

class Transmitter {
public:
    Transmitter(TransmitSettings settings, Micros start);

    // Any received byte: holds back the presence text and ends a flood.
    void Received(Micros now);
    void Queue(const std::string& bytes, Micros due, bool vanishAfter = false);
    void StartFlood(Micros due);

    // When TakeDue() next has something; nullopt: nothing until a byte is received.
    std::optional<Micros> NextDue() const;
    Outgoing TakeDue(Micros now);

private:
    struct Entry {
        Micros due;
        std::string bytes;
        bool vanishAfter;
    };
    Micros PresenceDue() const;
    bool Greets() const;   // a presence text is still to come

    TransmitSettings settings_;
    std::deque<Entry> queue_;
    Micros lastSent_;      // presence text waits an interval after anything sent
    Micros lastReceived_;
    bool received_ = false;
    std::optional<Micros> floodDue_;
    unsigned floodPhase_ = 0;
    int presenceSent_ = 0;
};

}  // namespace kavlo::sim
