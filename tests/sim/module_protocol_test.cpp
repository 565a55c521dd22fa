// SPDX-License-Identifier: MIT
// The module's handling of received bytes, fed with chosen arrival times.
#include <gtest/gtest.h>

#include <random>

#include "sim/simulated_module.h"

namespace kavlo::sim {
namespace {

// Drives the module's protocol on a clock that moves only when a test says so, in microseconds, so
// gaps and stalls are exact and nothing sleeps. Feeder passes each byte on with its arrival time,
// looks at the line after a pause, and sorts the events that come out into an Outcome. A test
// feeds bytes, lets time pass or stops the module where leftovers matter, and then takes the
// events, which also empties the queue. Stored block and upload records are read from the protocol
// directly. Tables of cases cover framing, answer forms, byte gaps, stopping and vanishing.
constexpr Micros kPaced = 15'000;

// Events sorted by kind: the order within a list is kept, the order between lists is lost. Entry i
// of delays belongs to entry i of replies, because both are filled from the same event.
struct Outcome {
    std::vector<std::string> replies;
    std::vector<Micros> delays;
    std::vector<std::string> commands;
    std::vector<std::string> violations;
    int stored = 0;
    int uploadsEnded = 0;
    int vanished = 0;
    int floods = 0;
    bool vanishAfterReply = false;
};

class Feeder {
public:
    explicit Feeder(ProtocolSettings settings = {}, const ParameterBlock& stored = DefaultBlock())
        : protocol(std::move(settings), stored) {}

    static ParameterBlock DefaultBlock() {
        ParameterBlock block{};
        // Byte i holds the value i, so a shifted or cut answer shows where it went wrong. SOH (1)
        // and CR (13) stand inside the block as plain data.
        for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i);
        return block;
    }

    // Each byte `step` after the previous one.
    void Feed(const std::string& bytes, Micros step = 1'000) {
        // Taken as unsigned char so that a byte such as 0xFF arrives as 255 and not as a negative
        // number.
        for (unsigned char b : bytes) {
            // The clock moves before the byte is handed over, so the step of a call is also the
            // gap between its first byte and whatever came before. Tests rely on this to give one
            // chosen byte its own gap: Feed("\r", 2'000) puts the CR 2 ms after the last block
            // byte.
            now += step;
            protocol.Receive(b, now);
        }
    }
    void Wait(Micros span) {
        now += span;
        // One look at the line, at the end of the span. Feed never calls Tick, so a frame can end
        // by time only through here.
        protocol.Tick(now);
    }
    Outcome Take() {
        Outcome o;
        for (const auto& e : protocol.TakeEvents()) {
            switch (e.kind) {
            case Event::Kind::Reply:
                o.replies.push_back(e.text);
                o.delays.push_back(e.delay);
                // Once set it stays set, so a later ordinary reply in the same batch does not hide
                // it.
                o.vanishAfterReply = o.vanishAfterReply || e.vanishAfterSending;
                break;
            case Event::Kind::Flood: ++o.floods; break;
            case Event::Kind::Violation: o.violations.push_back(e.text); break;
            case Event::Kind::Command: o.commands.push_back(e.text); break;
            case Event::Kind::UploadEnded: ++o.uploadsEnded; break;
            case Event::Kind::Stored: ++o.stored; break;
            case Event::Kind::Vanish: ++o.vanished; break;
            }
        }
        return o;
    }

    ModuleProtocol protocol;
    Micros now = 0;
};

// Built from the whole range, because the default block starts with a zero byte and a C string
// would end there.
std::string Bytes(const ParameterBlock& block) { return {block.begin(), block.end()}; }

// --- Framing and the commands that answer -------------------------------------------

struct FrameCase {
    const char* name;
    std::string input;
    std::vector<std::string> replies;
    std::vector<std::string> commands;
    std::vector<std::string> violations;   // each must occur in the violation at its place
    ProtocolSettings settings = {};        // the module's switches
};

class Frames : public testing::TestWithParam<FrameCase> {};

TEST_P(Frames, RepliesCommandsAndViolations) {
    const auto& c = GetParam();
    Feeder feeder(c.settings);
    feeder.Feed(c.input);
    // One microsecond past the limit, since a silence of exactly kStallLimit does not yet end a
    // frame. The cases without a closing CR depend on this for their violation.
    feeder.Wait(kStallLimit + 1);   // anything left over is reported now
    const Outcome o = feeder.Take();
    EXPECT_EQ(o.replies, c.replies);
    EXPECT_EQ(o.commands, c.commands);
    // Stops the test on a different count, because the loop below indexes both lists together.
    ASSERT_EQ(o.violations.size(), c.violations.size()) << testing::PrintToString(o.violations);
    for (std::size_t i = 0; i < c.violations.size(); ++i)
        EXPECT_NE(o.violations[i].find(c.violations[i]), std::string::npos) << o.violations[i];
    EXPECT_FALSE(feeder.protocol.InFrame());
}

const std::string kVersionReply = "KAVLO-01 FIRMWARE V2.3\r";

// A hex escape in a string literal swallows every hex digit after it. "\x01VER?" works because V
// is not one, but a command starting with A to F needs its SOH in a separate literal, as the
// overlong case has it. In SohInsideFrame the second SOH drops the unfinished "VE" and opens a new
// frame, so one input gives both a violation and an answer.
INSTANTIATE_TEST_SUITE_P(
    Module, Frames,
    testing::Values(
        FrameCase{"Version", "\x01VER?\r", {kVersionReply}, {"VER?"}, {}},
        FrameCase{"Probe", "\x01LDPEE\r", {"READY\r"}, {"LDPEE"}, {}},
        FrameCase{"Reset", "\x01RESET\r", {"AT\r"}, {"RESET"}, {}},
        FrameCase{"TwoFramesBackToBack", "\x01VER?\r\x01LDPEE\r", {kVersionReply, "READY\r"},
                  {"VER?", "LDPEE"}, {}},
        FrameCase{"MissingSoh", "VER?\r", {}, {}, {"missing SOH before command \"VER?\""}},
        FrameCase{"StrayBytesBeforeAFrame", "xy\x01VER?\r", {kVersionReply}, {"VER?"},
                  {"2 byte(s) outside a frame: \"xy\""}},
        FrameCase{"LoneCr", "\r", {}, {}, {"1 byte(s) outside a frame: \"\\r\""}},
        FrameCase{"StrayBytesWithoutEnd", "abc", {}, {}, {"3 byte(s) outside a frame: \"abc\""}},
        FrameCase{"UnknownCommand", "\x01HELLO\r", {}, {}, {"unknown command \"HELLO\""}},
        FrameCase{"LowerCaseIsUnknown", "\x01ver?\r", {}, {}, {"unknown command \"ver?\""}},
        FrameCase{"ControlBytesEscaped", "\x01V\x02\xff\r", {}, {},
                  {"unknown command \"V\\x02\\xFF\""}},
        FrameCase{"EmptyFrame", "\x01\r", {}, {}, {"empty command frame"}},
        FrameCase{"SohInsideFrame", "\x01VE\x01VER?\r", {kVersionReply}, {"VER?"},
                  {"SOH inside a command frame after \"VE\""}},
        FrameCase{"OverlongFrameReportedOnce",
                  "\x01" + std::string(40, 'A') + "\r\x01VER?\r", {kVersionReply}, {"VER?"},
                  {"command frame too long"}},
        FrameCase{"FrameWithoutCr", "\x01VER?", {}, {},
                  {"command frame \"VER?\" without CR for over 1 s"}},
        // The switches that change what the module answers.
        FrameCase{"RefusedProbe", "\x01LDPEE\r", {"OK\r"}, {"LDPEE"}, {}, [] {
                      // The lambda is called on the spot, so the case changes one switch and
                      // leaves the others at their defaults. The command is still reported as
                      // received; only the answer differs.
                      ProtocolSettings settings;
                      settings.noProbe = true;
                      return settings;
                  }()},
        FrameCase{"OtherVersion", "\x01VER?\r", {"KAVLO-01 FIRMWARE V9.1\r"}, {"VER?"}, {}, [] {
                      ProtocolSettings settings;
                      settings.version = "9.1";
                      return settings;
                  }()},
        FrameCase{"PresenceLinesAroundEveryAnswer", "\x01VER?\r\x01RESET\r",
                  {"AT+CMGF=1\r" + kVersionReply + "AT+CMGF=1\r", "AT+CMGF=1\rAT\rAT+CMGF=1\r"}, {"VER?", "RESET"}, {},
                  [] {
                      // The lines before and after an answer belong to the same reply event, so
                      // two commands give two replies and not six.
                      ProtocolSettings settings;
                      settings.presenceAroundReplies = true;
                      return settings;
                  }()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModuleProtocol, AnswersWaitForTheReplyDelayAndResetLonger) {
    ProtocolSettings settings;
    settings.replyDelay = 45'000;
    Feeder feeder(settings);
    feeder.Feed("\x01VER?\r\x01RESET\r");
    // The delays are values carried by the reply events, so the clock need not move for them. VER?
    // gets the 45 ms that were set, while RESET gets 200 ms.
    EXPECT_EQ(feeder.Take().delays, (std::vector<Micros>{45'000, 200'000}));
}

// --- GETPAR answer forms -------------------------------------------------------------

struct GetparCase {
    const char* name;
    int replyForm;
    // Index of the block byte whose lowest bit is flipped in the answer. Index 0 is a real choice,
    // so -1 means no change.
    int changeByte;
    // Number of block bytes sent. 0 is a real choice that leaves only SOH and CR, so -1 means the
    // whole block. A short answer drops the "GETPAR: " text even when the form is 266.
    int shortLength;
    std::string expected;
};

std::string Block() { return Bytes(Feeder::DefaultBlock()); }
std::string BlockWithFlip(std::size_t at) {
    std::string b = Block();
    // Flips the lowest bit only: in the default block byte 0 becomes 1, byte 3 becomes 2 and byte
    // 255 becomes 254.
    b[at] = static_cast<char>(b[at] ^ 1);
    return b;
}

class GetparForms : public testing::TestWithParam<GetparCase> {};

TEST_P(GetparForms, AnswerCarriesTheStoredBlock) {
    const auto& c = GetParam();
    ProtocolSettings settings;
    settings.replyForm = c.replyForm;
    settings.changeByte = c.changeByte;
    settings.shortLength = c.shortLength;
    Feeder feeder(settings);
    feeder.Feed("\x01GETPAR\r");
    const Outcome o = feeder.Take();
    ASSERT_EQ(o.replies.size(), 1u);
    EXPECT_EQ(o.replies[0], c.expected);
    EXPECT_EQ(o.commands, std::vector<std::string>{"GETPAR"});
}

INSTANTIATE_TEST_SUITE_P(
    Module, GetparForms,
    testing::Values(
        GetparCase{"Form266", 266, -1, -1, "\x01GETPAR: " + Block() + "\r"},
        GetparCase{"Form258", 258, -1, -1, "\x01" + Block() + "\r"},
        GetparCase{"ChangedFirstByte", 258, 0, -1, "\x01" + BlockWithFlip(0) + "\r"},
        GetparCase{"ChangedLastByte266", 266, 255, -1, "\x01GETPAR: " + BlockWithFlip(255) + "\r"},
        GetparCase{"Short", 266, -1, 100, "\x01" + Block().substr(0, 100) + "\r"},
        GetparCase{"ShortEmpty", 266, -1, 0, "\x01\r"},
        GetparCase{"ShortWithChange", 266, 3, 10, "\x01" + BlockWithFlip(3).substr(0, 10) + "\r"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModuleProtocol, Getpar266IsExactly266Bytes) {
    Feeder feeder;
    // SOH, the eight characters of "GETPAR: ", 256 block bytes and CR: 1 + 8 + 256 + 1 = 266.
    EXPECT_EQ(feeder.protocol.GetparReply().size(), 266u);
}

// --- STOREPAR upload ------------------------------------------------------------------

// Every value, so SOH and CR stand inside the block.
ParameterBlock AllValues() {
    ParameterBlock block{};
    // Counts down where the default block counts up, so the two differ at every index and a block
    // that was not replaced cannot pass for this one. CR stands at index 242 and SOH at 254.
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(255 - i);
    return block;
}

void Upload(Feeder& feeder, const ParameterBlock& block, Micros gap = kPaced) {
    // The command word goes fast, as pacing concerns the block and its CR. The gap given by the
    // caller then stands before each of those 257 bytes, the first one included.
    feeder.Feed("\x01STOREPAR", 100);
    feeder.Feed(Bytes(block), gap);
    feeder.Feed("\r", gap);
}

TEST(ModuleProtocol, PacedUploadIsStoredAndReturned) {
    ProtocolSettings settings;
    settings.replyForm = 258;
    Feeder feeder(settings);
    const ParameterBlock block = AllValues();
    Upload(feeder, block);
    const Outcome o = feeder.Take();
    EXPECT_EQ(o.commands, std::vector<std::string>{"STOREPAR"});
    EXPECT_TRUE(o.violations.empty()) << testing::PrintToString(o.violations);
    EXPECT_TRUE(o.replies.empty());
    EXPECT_EQ(o.stored, 1);
    EXPECT_EQ(o.uploadsEnded, 1);
    EXPECT_EQ(feeder.protocol.Stored(), block);

    const auto& records = feeder.protocol.LastUpload();
    // 256 block bytes and the closing CR. A record holds index, value and the gap since the byte
    // before: index 254 has 255 - 254 = 1, which is SOH taken as data, and index 256 has 13, the
    // CR.
    ASSERT_EQ(records.size(), 257u);
    EXPECT_EQ(records[0], (UploadRecord{0, 255, kPaced}));
    EXPECT_EQ(records[254], (UploadRecord{254, 1, kPaced}));
    EXPECT_EQ(records[256], (UploadRecord{256, 13, kPaced}));

    feeder.Feed("\x01GETPAR\r");
    EXPECT_EQ(feeder.Take().replies, std::vector<std::string>{"\x01" + Bytes(block) + "\r"});
}

// A module that stores a block with one bit wrong: the block it held answers as it was,
// the one uploaded comes back changed.
TEST(ModuleProtocol, StoreChangeByteChangesOnlyWhatIsStored) {
    ProtocolSettings settings;
    settings.replyForm = 258;
    settings.storeChangeByte = 100;
    Feeder feeder(settings);
    const ParameterBlock before = feeder.protocol.Stored();
    feeder.Feed("\x01GETPAR\r");
    EXPECT_EQ(feeder.Take().replies, std::vector<std::string>{"\x01" + Bytes(before) + "\r"});
    ParameterBlock block = AllValues();
    Upload(feeder, block);
    // Drops the upload's events; what counts here is the block the module now holds.
    feeder.Take();
    // Makes the same change to the expected block: byte 100 was 255 - 100 = 155 and becomes 154.
    block[100] ^= 0x01;
    EXPECT_EQ(feeder.protocol.Stored(), block);
}

TEST(ModuleProtocol, FirstUploadByteMayFollowTheCommandWordAtOnce) {
    Feeder feeder;
    feeder.Feed("\x01STOREPAR", 100);
    feeder.Feed(std::string(1, 'x'), 500);    // no pacing before the first block byte
    feeder.Feed(std::string(255, 'x'), kPaced);
    feeder.Feed("\r", kPaced);
    const Outcome o = feeder.Take();
    EXPECT_TRUE(o.violations.empty()) << testing::PrintToString(o.violations);
    EXPECT_EQ(o.stored, 1);
    EXPECT_EQ(feeder.protocol.LastUpload()[0].gap, 500);
}

struct GapCase {
    const char* name;
    int index;          // the byte that comes early (1..256)
    Micros gap;
    bool violation;
};

class UploadGaps : public testing::TestWithParam<GapCase> {};

TEST_P(UploadGaps, ByteGapsBelow13MsAreReported) {
    const auto& c = GetParam();
    Feeder feeder;
    feeder.Feed("\x01STOREPAR", 100);
    const std::string bytes = Bytes(AllValues()) + "\r";
    // Fed one byte at a time so that only the chosen one has another gap. Index 256 is the CR
    // after the block.
    for (int i = 0; i < 257; ++i) feeder.Feed(bytes.substr(i, 1), i == c.index ? c.gap : kPaced);
    const Outcome o = feeder.Take();
    EXPECT_EQ(o.stored, 1);   // a fast byte is still taken
    if (c.violation) {
        ASSERT_EQ(o.violations.size(), 1u);
        // The word after the number matters: without it, a search for byte 1 would also accept a
        // message about byte 128.
        EXPECT_NE(o.violations[0].find("upload byte " + std::to_string(c.index) + " came"),
                  std::string::npos)
            << o.violations[0];
    } else {
        EXPECT_TRUE(o.violations.empty()) << testing::PrintToString(o.violations);
    }
}

// The limit lies between 12'999 and 13'000 us, although the message names 15 ms as required. Only
// early bytes count: a CR that comes 900 ms late is no violation.
INSTANTIATE_TEST_SUITE_P(
    Module, UploadGaps,
    testing::Values(GapCase{"SecondByteAt12999us", 1, 12'999, true},
                    GapCase{"SecondByteAt13000us", 1, 13'000, false},
                    GapCase{"MiddleByteTogether", 128, 0, true},
                    GapCase{"ClosingCrEarly", 256, 2'000, true},
                    GapCase{"ClosingCrLate", 256, 900'000, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModuleProtocol, UnpacedUploadReportsEveryEarlyByte) {
    Feeder feeder;
    Upload(feeder, AllValues(), 1'000);
    const Outcome o = feeder.Take();
    EXPECT_EQ(o.violations.size(), 256u);   // bytes 1..256; byte 0 needs no pacing
    EXPECT_EQ(o.stored, 1);
}

TEST(ModuleProtocol, BlockNotFollowedByCrIsNotStored) {
    Feeder feeder;
    const ParameterBlock before = feeder.protocol.Stored();
    feeder.Feed("\x01STOREPAR", 100);
    feeder.Feed(Bytes(AllValues()), kPaced);
    // The x stands where the CR belongs. The upload is over all the same, so uploadsEnded rises
    // while stored stays at 0 and the old block is kept.
    feeder.Feed("x", kPaced);
    Outcome o = feeder.Take();
    ASSERT_EQ(o.violations.size(), 1u);
    EXPECT_NE(o.violations[0].find("not followed by CR (0x78"), std::string::npos) << o.violations[0];
    EXPECT_EQ(o.stored, 0);
    EXPECT_EQ(o.uploadsEnded, 1);
    EXPECT_EQ(feeder.protocol.Stored(), before);
}

TEST(ModuleProtocol, FrameRightAfterAnUnterminatedBlockIsStillAnswered) {
    Feeder feeder;
    feeder.Feed("\x01STOREPAR", 100);
    feeder.Feed(Bytes(AllValues()), kPaced);
    // The SOH arrives in the place of the CR. It causes the violation and also opens the next
    // frame, otherwise VER? would go unanswered.
    feeder.Feed("\x01VER?\r", kPaced);
    const Outcome o = feeder.Take();
    EXPECT_EQ(o.violations.size(), 1u);
    EXPECT_EQ(o.replies, std::vector<std::string>{kVersionReply});
}

// A busy machine may hand the module a paced block's bytes late and in one piece: the
// first of them seconds after the byte before. They are framed as they came; only a look
// at the line that finds it empty past the deadline (Tick) ends a frame by time.
TEST(ModuleProtocol, BytesHandedOverLateAndTogetherStillMakeTheUpload) {
    Feeder feeder;
    const ParameterBlock block = AllValues();
    const std::string bytes = Bytes(block) + "\r";
    feeder.Feed("\x01STOREPAR", 100);
    feeder.Feed(bytes.substr(0, 100), kPaced);
    feeder.Feed(bytes.substr(100, 1), 3 * kStallLimit);   // the machine stood still
    feeder.Feed(bytes.substr(101), 0);                     // and the rest came in one read
    const Outcome o = feeder.Take();
    EXPECT_EQ(o.stored, 1);
    EXPECT_EQ(feeder.protocol.Stored(), block);
    // The upload has 257 bytes and the last piece starts at index 101, which leaves 257 - 101 =
    // 156 with no gap. Byte 100 came late, and lateness is not reported.
    ASSERT_EQ(o.violations.size(), 156u) << "bytes 101..256 came 0 ms apart";
    for (const std::string& violation : o.violations)
        EXPECT_NE(violation.find("(15 ms required)"), std::string::npos) << violation;
}

struct FinishCase {
    const char* name;
    std::string input;
    std::vector<std::string> violations;
    int uploadsEnded;
};

class Finish : public testing::TestWithParam<FinishCase> {};

TEST_P(Finish, ReportsWhatTheModuleHeldAndNothingMore) {
    const auto& c = GetParam();
    Feeder feeder;
    // Fed at 1 ms a byte, which is too fast for a block. The upload case sends a single block
    // byte, which needs no pacing, so no gap violation joins the expected one.
    feeder.Feed(c.input);
    // Reports leftovers at once, without the clock passing the stall limit. The texts therefore
    // speak of the module stopping and not of a second without CR.
    feeder.protocol.Finish();
    const Outcome o = feeder.Take();
    EXPECT_EQ(o.violations, c.violations);
    EXPECT_EQ(o.uploadsEnded, c.uploadsEnded);
    EXPECT_EQ(o.stored, 0);
    EXPECT_FALSE(feeder.protocol.InFrame());
}

INSTANTIATE_TEST_SUITE_P(
    Module, Finish,
    testing::Values(FinishCase{"Nothing", "", {}, 0},
                    FinishCase{"AfterWholeFrames", "\x01VER?\r", {}, 0},
                    FinishCase{"StrayBytes", "ab", {"2 byte(s) outside a frame: \"ab\""}, 0},
                    FinishCase{"FrameWithoutCr", "\x01VER?", {"command frame \"VER?\" without CR when the module stopped"}, 0},
                    FinishCase{"UploadBegun", "\x01STOREPARx",
                               {"STOREPAR upload unfinished when the module stopped: 1 of 257 bytes"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModuleProtocol, StalledUploadIsAbandonedAndTheModuleListensAgain) {
    Feeder feeder;
    const ParameterBlock before = feeder.protocol.Stored();
    feeder.Feed("\x01STOREPAR", 100);
    feeder.Feed(std::string(100, '\x0d'), kPaced);   // CRs inside the block end nothing
    ASSERT_TRUE(feeder.protocol.InFrame());
    feeder.Wait(kStallLimit);                         // not yet over 1 s
    EXPECT_TRUE(feeder.protocol.InFrame());
    // The silence adds up over both waits, so this single microsecond takes it past the limit.
    feeder.Wait(1);
    Outcome o = feeder.Take();
    ASSERT_EQ(o.violations.size(), 1u);
    EXPECT_NE(o.violations[0].find("stalled after 100 of 257 bytes"), std::string::npos)
        << o.violations[0];
    EXPECT_EQ(o.stored, 0);
    EXPECT_EQ(o.uploadsEnded, 1);
    // The records of an abandoned upload stay readable, although its bytes never reach the stored
    // block.
    EXPECT_EQ(feeder.protocol.LastUpload().size(), 100u);
    EXPECT_EQ(feeder.protocol.Stored(), before);
    feeder.Feed("\x01VER?\r");
    EXPECT_EQ(feeder.Take().replies, std::vector<std::string>{kVersionReply});
}

TEST(ModuleProtocol, SecondUploadReplacesTheFirst) {
    Feeder feeder;
    ParameterBlock second{};
    // A block made of CRs only: the byte count ends a block, not its content.
    second.fill(0x0D);
    Upload(feeder, AllValues());
    Upload(feeder, second);
    // Both uploads were fed before the events were taken, so their two Stored events are counted
    // together.
    EXPECT_EQ(feeder.Take().stored, 2);
    EXPECT_EQ(feeder.protocol.Stored(), second);
}

// --- Misbehaviour on purpose ----------------------------------------------------------

struct VanishCase {
    int after;
    std::size_t uploadBytesBeforeVanish;
};

class VanishDuringUpload : public testing::TestWithParam<VanishCase> {};

TEST_P(VanishDuringUpload, GoneAfterTheGivenNumberOfBytes) {
    ProtocolSettings settings;
    settings.vanishAfter = GetParam().after;
    Feeder feeder(settings);
    feeder.Feed("\x01STOREPAR", 100);
    std::size_t fed = 0;
    int vanished = 0;
    // Events are taken before each byte is fed, so a module set to vanish after 0 bytes is noticed
    // while fed is still 0. The bound ends the loop once the CR has gone out, even if the module
    // never vanishes.
    while (vanished == 0 && fed < 257) {
        vanished = feeder.Take().vanished;
        if (vanished) break;
        // 256 block bytes, then the closing CR.
        feeder.Feed(fed < 256 ? "x" : "\r", kPaced);
        ++fed;
    }
    // With 257 the loop ends on its bound before the last events are taken, so the vanishing and
    // the Stored event are both found here. In the shorter cases the loop has already taken the
    // vanishing and this batch is empty.
    const Outcome last = feeder.Take();
    if (!vanished) vanished = last.vanished;
    EXPECT_EQ(vanished, 1);
    EXPECT_EQ(fed, GetParam().uploadBytesBeforeVanish);
    EXPECT_EQ(feeder.protocol.LastUpload().size(), GetParam().uploadBytesBeforeVanish);
    EXPECT_EQ(last.stored, GetParam().uploadBytesBeforeVanish == 257 ? 1 : 0)
        << "only a whole upload, CR included, is kept before the module goes";
}

INSTANTIATE_TEST_SUITE_P(Module, VanishDuringUpload,
                         testing::Values(VanishCase{0, 0}, VanishCase{1, 1}, VanishCase{130, 130},
                                         VanishCase{256, 256}, VanishCase{257, 257}));

TEST(ModuleProtocol, VanishInGetparSendsHalfAnAnswer) {
    ProtocolSettings settings;
    settings.vanishInGetpar = true;
    Feeder feeder(settings);
    feeder.Feed("\x01VER?\r\x01GETPAR\r");
    const Outcome o = feeder.Take();
    ASSERT_EQ(o.replies.size(), 2u);
    EXPECT_EQ(o.replies[0], kVersionReply);
    // Half of 266 is 133: SOH, the eight characters of the text and the first 124 block bytes. The
    // VER? before it is answered whole, so the switch touches GETPAR alone.
    EXPECT_EQ(o.replies[1], ("\x01GETPAR: " + Block()).substr(0, 133));
    EXPECT_TRUE(o.vanishAfterReply);
}

TEST(ModuleProtocol, GarbageAnswersHoldNoCrAndNoProbeAnswer) {
    ProtocolSettings settings;
    settings.misbehaviour = ReplyMisbehaviour::Garbage;
    Feeder feeder(settings);
    feeder.Feed("\x01LDPEE\r\x01VER?\r\x01GETPAR\r\x01RESET\r");
    const Outcome o = feeder.Take();
    ASSERT_EQ(o.replies.size(), 4u);
    for (const auto& reply : o.replies) {
        EXPECT_FALSE(reply.empty());
        // Without a CR the garbage never completes a line. The pieces looked for below come from
        // the ordinary answers: Y from READY, AT from the RESET answer and FIRMWARE from the
        // version.
        EXPECT_EQ(reply.find('\r'), std::string::npos);
        EXPECT_EQ(reply.find('Y'), std::string::npos);
        EXPECT_EQ(reply.find("AT"), std::string::npos);
        EXPECT_EQ(reply.find("FIRMWARE"), std::string::npos);
    }
}

TEST(ModuleProtocol, FloodReplacesEveryAnswer) {
    ProtocolSettings settings;
    settings.misbehaviour = ReplyMisbehaviour::Flood;
    Feeder feeder(settings);
    feeder.Feed("\x01LDPEE\r\x01GETPAR\r");
    const Outcome o = feeder.Take();
    EXPECT_TRUE(o.replies.empty());
    // Each command gives one Flood event in place of its Reply event, and is still listed as
    // received.
    EXPECT_EQ(o.floods, 2);
    EXPECT_EQ(o.commands, (std::vector<std::string>{"LDPEE", "GETPAR"}));
}

// --- Any byte sequence ------------------------------------------------------------------

TEST(ModuleProtocol, RecoversFromAnyByteSequence) {
    // A fixed seed makes every run draw the same bytes, so the round number in a failure is enough
    // to repeat it.
    std::mt19937 random(20240601);
    for (int round = 0; round < 200; ++round) {
        Feeder feeder;
        const int length = static_cast<int>(random() % 600);
        for (int i = 0; i < length; ++i) {
            // Mostly framing bytes and command letters, so every state is reached.
            static const std::string alphabet = "\x01\r\x01\rSTOREPAR GETPAR VER? LDPEE RESET";
            const unsigned pick = random() % 4;
            const std::uint8_t byte = pick == 0 ? static_cast<std::uint8_t>(random())
                                              : static_cast<std::uint8_t>(alphabet[random() % alphabet.size()]);
            // Gaps run from 0 to just under 20 ms, so block bytes can come both too early and well
            // paced.
            feeder.Feed(std::string(1, static_cast<char>(byte)), random() % 20'000);
        }
        feeder.Take();
        // After a pause over 1 s and a CR, the module takes a command again.
        feeder.Wait(kStallLimit + 1);
        feeder.Feed("\r\x01VER?\r");
        const Outcome o = feeder.Take();
        // Only replies are compared, since the leading CR may itself be reported as a stray byte.
        ASSERT_EQ(o.replies, std::vector<std::string>{kVersionReply}) << "round " << round;
    }
}

}  // namespace
}  // namespace kavlo::sim
