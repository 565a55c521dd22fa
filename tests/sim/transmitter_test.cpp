// SPDX-License-Identifier: MIT
// When the module sends: answers after their delay, the presence text, floods.
#include <gtest/gtest.h>

#include "sim/transmitter.h"

namespace kavlo::sim {
namespace {

constexpr Micros kStart = 5'000'000;

// Runs the transmitter as the main loop does, up to `until`; returns what went out when.
std::vector<std::pair<Micros, std::string>> RunUntil(Transmitter& t, Micros until) {
    std::vector<std::pair<Micros, std::string>> sent;
    Micros now = 0;
    while (auto due = t.NextDue()) {
        now = std::max(now, *due);
        if (now > until) break;
        const Outgoing out = t.TakeDue(now);
        if (!out.bytes.empty()) sent.emplace_back(now, out.bytes);
    }
    return sent;
}

using Sent = std::vector<std::pair<Micros, std::string>>;

TEST(Transmitter, PresenceTextAtItsIntervalWhileIdle) {
    Transmitter t({1'000'000, 0, false}, kStart);
    EXPECT_EQ(RunUntil(t, kStart + 3'500'000),
              (Sent{{kStart + 1'000'000, "AT\r"}, {kStart + 2'000'000, "AT\r"},
                    {kStart + 3'000'000, "AT\r"}}));
}

TEST(Transmitter, PresenceHeldBackTwoSecondsAfterAReceivedByte) {
    Transmitter t({300'000, 0, false}, kStart);
    t.Received(kStart + 100'000);
    const Sent sent = RunUntil(t, kStart + 2'500'000);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), (std::pair<Micros, std::string>{kStart + 2'100'000, "AT\r"}));
}

TEST(Transmitter, NoPresenceWhenSilentOrIntervalZero) {
    Transmitter silent({1'000'000, 0, true}, kStart);
    Transmitter none({0, 0, false}, kStart);
    EXPECT_FALSE(silent.NextDue().has_value());
    EXPECT_FALSE(none.NextDue().has_value());
}

TEST(Transmitter, AnswerWholeAtItsDueTime) {
    Transmitter t({0, 0, false}, kStart);
    t.Queue("READY\r", kStart + 30'000);
    EXPECT_EQ(t.TakeDue(kStart + 29'999).bytes, "");
    EXPECT_EQ(t.TakeDue(kStart + 30'000).bytes, "READY\r");
    EXPECT_FALSE(t.NextDue().has_value());
}

TEST(Transmitter, CharDelaySpacesTheBytesAndAnswersKeepTheirOrder) {
    Transmitter t({0, 1'000, false}, kStart);
    t.Queue("OK\r", kStart + 30'000);
    t.Queue("AT\r", kStart);   // due earlier, but never overtakes
    EXPECT_EQ(RunUntil(t, kStart + 1'000'000),
              (Sent{{kStart + 30'000, "O"}, {kStart + 31'000, "K"}, {kStart + 32'000, "\r"},
                    {kStart + 33'000, "A"}, {kStart + 34'000, "T"}, {kStart + 35'000, "\r"}}));
}

// A CR inside an answer never ends a piece (a reader may take a CR and a pause for the
// answer's end): it goes with the bytes after it up to one that is no CR.
TEST(Transmitter, CharDelayNeverEndsAPieceWithACrInside) {
    Transmitter t({0, 1'000, false}, kStart);
    t.Queue("a\rb\r\rc\r", kStart);
    EXPECT_EQ(RunUntil(t, kStart + 1'000'000),
              (Sent{{kStart, "a"}, {kStart + 1'000, "\rb"}, {kStart + 3'000, "\r\rc"}, {kStart + 6'000, "\r"}}));
}

TEST(Transmitter, NoPresenceWhileAnAnswerIsQueued) {
    Transmitter t({100'000, 200'000, false}, kStart);
    t.Queue(std::string(20, 'x'), kStart + 50'000);   // its bytes run until 3.85 s in
    const Sent sent = RunUntil(t, kStart + 4'000'000);
    ASSERT_EQ(sent.size(), 21u) << testing::PrintToString(sent);
    // The presence text keeps its interval after the answer's last byte too.
    EXPECT_EQ(sent.back(), (std::pair<Micros, std::string>{sent[19].first + 100'000, "AT\r"}));
}

// --presence-count: so many greetings at their interval, then none, answers still going.
TEST(Transmitter, PresenceCountEndsTheGreetings) {
    TransmitSettings settings;
    settings.presenceInterval = 100'000;
    settings.presenceCount = 2;
    Transmitter t(settings, kStart);
    EXPECT_EQ(RunUntil(t, kStart + 1'000'000),
              (Sent{{kStart + 100'000, "AT\r"}, {kStart + 200'000, "AT\r"}}));
    EXPECT_FALSE(t.NextDue().has_value()) << "nothing more to send of its own accord";
    t.Queue("READY\r", kStart + 1'100'000);
    EXPECT_EQ(RunUntil(t, kStart + 5'000'000), (Sent{{kStart + 1'100'000, "READY\r"}}));
}

TEST(Transmitter, VanishComesAfterTheLastByte) {
    Transmitter t({0, 1'000, false}, kStart);
    t.Queue("abc", kStart, true);
    EXPECT_FALSE(t.TakeDue(kStart + 1'000).vanishAfter);
    const Outgoing last = t.TakeDue(kStart + 2'000);
    EXPECT_EQ(last.bytes, "c");
    EXPECT_TRUE(last.vanishAfter);
}

TEST(Transmitter, SilentModuleSendsNothingButStillVanishes) {
    Transmitter t({1'000'000, 0, true}, kStart);
    t.Queue("READY\r", kStart);
    t.StartFlood(kStart);
    EXPECT_FALSE(t.NextDue().has_value());
    t.Queue("half", kStart, true);
    const Outgoing out = t.TakeDue(kStart);
    EXPECT_EQ(out.bytes, "");
    EXPECT_TRUE(out.vanishAfter);
}

TEST(Transmitter, FloodRunsUntilAByteArrives) {
    Transmitter t({1'000'000, 0, false}, kStart);
    t.Received(kStart);
    t.StartFlood(kStart + 30'000);
    const Sent sent = RunUntil(t, kStart + 1'030'000);
    // About the line's speed: 60 chunks of 32 bytes in the second.
    ASSERT_GE(sent.size(), 59u);
    ASSERT_LE(sent.size(), 61u);
    std::string all;
    for (const auto& s : sent) all += s.second;
    EXPECT_EQ(all.find('\r'), std::string::npos);
    EXPECT_EQ(all.find('Y'), std::string::npos);
    EXPECT_EQ(all.find("AT"), std::string::npos);
    t.Received(kStart + 1'040'000);
    ASSERT_TRUE(t.NextDue().has_value());
    EXPECT_EQ(*t.NextDue(), kStart + 1'040'000 + kPresenceQuiet);   // back to presence text
}

}  // namespace
}  // namespace kavlo::sim
