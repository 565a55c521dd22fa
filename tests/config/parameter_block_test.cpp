// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <numeric>
#include <random>

#include "config/parameter_block.h"

namespace kavlo {
namespace {

using Bytes = std::vector<int>;

// Widens each byte to int, so a failed comparison prints numbers rather than characters. Nothing
// checks the range: from + count must not pass 256.
Bytes Slice(const ParameterBlock& block, std::size_t from, std::size_t count) {
    return Bytes(block.begin() + static_cast<std::ptrdiff_t>(from),
                 block.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// Takes the block by value, so the caller's copy keeps its old checksum. The sum leaves out bytes
// 254 and 255, so whatever they held before does not matter; the high byte goes first.
ParameterBlock WithChecksum(ParameterBlock block) {
    const std::uint16_t c = ComputeBlockChecksum(block);
    block[254] = static_cast<std::uint8_t>(c >> 8);
    block[255] = static_cast<std::uint8_t>(c & 0xFF);
    return block;
}

TEST(EncodeParameterBlock, NewConfigurationGivesTheKnownDeviceBlock) {
    const ParameterBlock b = EncodeParameterBlock(NewConfiguration(), BlockMode::Device);
    EXPECT_EQ(Slice(b, 0, 8), Bytes(8, 0xFF));
    // The four number fields start at 8, 16, 24 and 32. An empty one has digit count 0, six bytes
    // of 0xFF for the unused digits and a reserved zero.
    for (std::size_t field = 8; field < 40; field += 8)
        EXPECT_EQ(Slice(b, field, 8), (Bytes{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00})) << field;
    // 0x08 is the bit of the first GSM number, then come ring count 1, one call minute and 0x02
    // for duplicated system messages.
    EXPECT_EQ(Slice(b, 40, 8), (Bytes{0x08, 0x01, 0x01, 0x02, 0, 0, 0, 0}));
    for (std::size_t r = 48; r < 240; r += 24) {
        EXPECT_EQ(Slice(b, r, 2), (Bytes{0, 0})) << r;
        EXPECT_EQ(Slice(b, r + 2, 22), Bytes(22, ' ')) << r;
    }
    EXPECT_EQ(Slice(b, 240, 14), Bytes(14, 0));
    // 32 bytes of 0xFF give 8160, bytes 40-43 give 12 and 176 spaces give 5632, together 13804.
    // 65535 - 13804 = 51731 = 0xCA13, the two checksum bytes below.
    EXPECT_EQ(std::accumulate(b.begin(), b.begin() + 254, 0), 13804);
    EXPECT_EQ(b[254], 0xCA);
    EXPECT_EQ(b[255], 0x13);
}

TEST(EncodeParameterBlock, GsmNumberFields) {
    struct Case { std::string number; Bytes field; };
    // The first byte is the digit count, then two digits share a byte with the earlier one in the
    // low half: "38" becomes 0x83. An odd last digit gets F as its partner, so the final 6 of the
    // first row is stored as 0xF6.
    const Case cases[] = {
        {"38641123456", {0x0B, 0x83, 0x46, 0x11, 0x32, 0x54, 0xF6, 0x00}},
        {"386411234567", {0x0C, 0x83, 0x46, 0x11, 0x32, 0x54, 0x76, 0x00}},
        {"", {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}},
        {"1", {0x01, 0xF1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}},
    };
    for (const Case& c : cases) {
        Configuration config = NewConfiguration();
        config.gsmNumber[2] = c.number;
        EXPECT_EQ(Slice(EncodeParameterBlock(config, BlockMode::Device), 24, 8), c.field) << c.number;
    }
}

TEST(EncodeParameterBlock, ShortCodesArePaddedWithFFAndScrambledInFileMode) {
    Configuration config = NewConfiguration();
    config.pin = "12";
    config.accessCode = "9876";
    const ParameterBlock device = EncodeParameterBlock(config, BlockMode::Device);
    EXPECT_EQ(Slice(device, 0, 8), (Bytes{'1', '2', 0xFF, 0xFF, '9', '8', '7', '6'}));
    const ParameterBlock file = EncodeParameterBlock(config, BlockMode::File);
    // Each of the eight bytes XOR its own mask of the file format (5A A7 3C C9 96 2D E1 4B).
    EXPECT_EQ(Slice(file, 0, 8), (Bytes{0x6B, 0x95, 0xC3, 0x36, 0xAF, 0x15, 0xD6, 0x7D}));
}

// A zero mask would leave its byte the same in both modes, and two equal masks would turn equal
// characters into equal bytes.
TEST(EncodeParameterBlock, FileMasksAreDistinctAndNotZero) {
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_NE(kFileMasks[i], 0);
        for (std::size_t j = i + 1; j < 8; ++j) EXPECT_NE(kFileMasks[i], kFileMasks[j]);
    }
}

TEST(EncodeParameterBlock, FlagBytesAndRecords) {
    Configuration config = NewConfiguration();
    config.systemMessageTo = {false, true, false, true};
    config.listenIn = false;
    config.ringCount = 7;                 // not stored while listen-in is off
    config.callMinutes = 300;             // the low eight bits
    config.duplicateSystemMessages = false;
    config.input[2] = {"Vlom", {true, false, true, false}, true, true, true};
    config.input[7].longDelay = true;
    config.input[0].message = std::string(30, 'x');   // only 22 characters fit
    const ParameterBlock b = EncodeParameterBlock(config, BlockMode::Device);
    // The first number has the highest of the four bits, so numbers 2 and 4 give 0x04 + 0x01. 300
    // minutes are stored as 300 - 256 = 44.
    EXPECT_EQ(Slice(b, 40, 4), (Bytes{0x05, 0x00, 300 & 0xFF, 0x00}));
    // Input 3's record starts at 48 + 2 * 24 = 96: length, flags, then 22 characters.
    EXPECT_EQ(b[96], 4);
    // 0x40 and 0x10 are the two repeat flags; 0x08 and 0x02 are GSM numbers 1 and 3.
    EXPECT_EQ(b[97], 0x40 | 0x10 | 0x08 | 0x02);
    EXPECT_EQ(Slice(b, 98, 6), (Bytes{'V', 'l', 'o', 'm', ' ', ' '}));
    // The length byte holds the message's full length, not the 22 characters that were stored.
    EXPECT_EQ(b[48], 30);
    EXPECT_EQ(b[71], 'x');               // the 22nd character ends the record
    EXPECT_EQ(b[72], 0);                 // input 2 follows untouched
    // The long delays share one byte with input 1 in the top bit, so input 3 is 0x20 and input 8
    // is 0x01.
    EXPECT_EQ(b[253], 0x20 | 0x01);
}

TEST(EncodeParameterBlock, ModesAgreeOutsideTheCodesAndEachChecksumHolds) {
    Configuration config = NewConfiguration();
    config.pin = "1234";
    config.gsmNumber[0] = "38640111222";
    const ParameterBlock device = EncodeParameterBlock(config, BlockMode::Device);
    const ParameterBlock file = EncodeParameterBlock(config, BlockMode::File);
    EXPECT_EQ(Slice(device, 8, 246), Slice(file, 8, 246));
    // The checksum is taken after masking. Here the eight code bytes add up to 1222 in device mode
    // and 1049 in file mode, so the sums must differ.
    EXPECT_NE(Slice(device, 254, 2), Slice(file, 254, 2));
    for (const ParameterBlock* b : {&device, &file}) {
        const int sum = std::accumulate(b->begin(), b->begin() + 254, 0);
        // No wrap-around can hide an error here: 254 bytes of 255 add up to 64770, still below
        // 65535.
        EXPECT_EQ(sum + 256 * (*b)[254] + (*b)[255], 65535);
    }
}

TEST(DecodeParameterBlock, ReadsEveryFieldBack) {
    Configuration config = NewConfiguration();
    config.pin = "0042";
    config.accessCode = "7";
    config.gsmNumber = {"38641123456", "386411234567", "38630000000", ""};
    config.systemMessageTo = {true, false, true, true};
    config.ringCount = 10;
    config.callMinutes = 15;
    config.input[4] = {"Požar", {false, true, true, true}, false, true, true};
    for (BlockMode mode : {BlockMode::Device, BlockMode::File}) {
        const DecodeResult r = DecodeParameterBlock(EncodeParameterBlock(config, mode), mode);
        EXPECT_TRUE(r.checksumOk);
        EXPECT_FALSE(r.error);
        Configuration expected = config;
        // A code is read back as its four stored bytes, so only the one-character access code
        // needs adjusting; the PIN already fills its place.
        expected.accessCode = std::string("7") + "\xFF\xFF\xFF";   // 0xFF stays in the text
        EXPECT_EQ(r.configuration, expected);
    }
}

TEST(DecodeParameterBlock, FlagRules) {
    ParameterBlock b = EncodeParameterBlock(NewConfiguration(), BlockMode::Device);
    b[40] = 0xF4;         // high bits ignored: only number 2
    b[41] = 0;            // listen-in off, ring count 0
    // The encoder writes 2 for this flag, but the decoder must not depend on that value.
    b[43] = 1;            // any non-zero value
    b[49] = 0x80 | 0x01;  // bit 7 alone is a repeat alert
    b[73] = 0x20;         // bit 5 alone is a repeat cancel
    b[253] = 0x80;
    // The edits above change the sum, so it has to be renewed for the checksumOk check at the end.
    const DecodeResult r = DecodeParameterBlock(WithChecksum(b), BlockMode::Device);
    const Configuration& c = r.configuration;
    EXPECT_EQ(c.systemMessageTo, (std::array<bool, 4>{false, true, false, false}));
    EXPECT_FALSE(c.listenIn);
    EXPECT_EQ(c.ringCount, 0);
    EXPECT_TRUE(c.duplicateSystemMessages);
    EXPECT_TRUE(c.input[0].repeatAlert);
    EXPECT_FALSE(c.input[0].repeatCancel);
    EXPECT_EQ(c.input[0].sendTo, (std::array<bool, 4>{false, false, false, true}));
    EXPECT_TRUE(c.input[1].repeatCancel);
    EXPECT_FALSE(c.input[1].repeatAlert);
    EXPECT_TRUE(c.input[0].longDelay);
    EXPECT_FALSE(c.input[1].longDelay);
    EXPECT_TRUE(r.checksumOk);
}

TEST(DecodeParameterBlock, RingCountIsByte41AsItIs) {
    ParameterBlock b = EncodeParameterBlock(NewConfiguration(), BlockMode::Device);
    // The checksum is left stale on purpose of brevity: a mismatch only clears checksumOk and the
    // fields are decoded all the same.
    b[41] = 200;
    EXPECT_EQ(DecodeParameterBlock(b, BlockMode::Device).configuration.ringCount, 200);
}

TEST(DecodeParameterBlock, DamagedGsmFieldsShowHalfBytesInDecimalAndReadOn) {
    ParameterBlock b = EncodeParameterBlock(NewConfiguration(), BlockMode::Device);
    b[8] = 3;
    b[9] = 0xAF;          // digit 1 = 15, digit 2 = 10
    b[10] = 0xF1;
    // Low halves come first: 0xAF gives 15 then 10, and 0xF1 gives 1 as the third digit, which
    // join to "15101".
    EXPECT_EQ(DecodeParameterBlock(b, BlockMode::Device).configuration.gsmNumber[0], "15101");
    b[32] = 16;           // number 4 longer than 12 reads the reserved byte and beyond
    const std::string n4 = DecodeParameterBlock(b, BlockMode::Device).configuration.gsmNumber[3];
    // Twelve empty positions ("15" each), then the reserved byte 39 = 0 and byte 40 = 0x08.
    EXPECT_EQ(n4, "151515151515151515151515" "0080");
}

TEST(DecodeParameterBlock, ChecksumFlagIsComputedOnTheStoredBytes) {
    Configuration config = NewConfiguration();
    config.pin = "1234";
    ParameterBlock file = EncodeParameterBlock(config, BlockMode::File);
    EXPECT_TRUE(DecodeParameterBlock(file, BlockMode::File).checksumOk);
    // The same bytes read in device mode still have an intact checksum.
    EXPECT_TRUE(DecodeParameterBlock(file, BlockMode::Device).checksumOk);
    for (std::size_t i : {254u, 255u}) {
        ParameterBlock damaged = file;
        // Only the stored checksum is damaged, so the flag must drop while the decoded
        // configuration stays the same.
        damaged[i] ^= 0x10;
        const DecodeResult r = DecodeParameterBlock(damaged, BlockMode::File);
        EXPECT_FALSE(r.checksumOk) << i;
        EXPECT_EQ(r.configuration, DecodeParameterBlock(file, BlockMode::File).configuration);
    }
}

TEST(DecodeParameterBlock, MessageLengthsAreNotComparedWith22) {
    ParameterBlock b = EncodeParameterBlock(NewConfiguration(), BlockMode::Device);
    b[48] = 30;           // input 1 reads on into input 2's record
    const DecodeResult r = DecodeParameterBlock(b, BlockMode::Device);
    EXPECT_FALSE(r.error);
    EXPECT_EQ(r.configuration.input[0].message.size(), 30u);
    // Message 1 starts at byte 50, so its characters 22 and 23 are bytes 72 and 73, the zero
    // length and flags of input 2. The explicit size is needed because the literal would otherwise
    // end at its first zero.
    EXPECT_EQ(r.configuration.input[0].message.substr(22, 2), std::string("\0\0", 2));
}

TEST(DecodeParameterBlock, StopsAtAMessageThatRunsPastTheBlock) {
    struct Case { std::size_t input; int length; bool stops; };
    // The limit is the end of the block, not of the record. Input 1's text starts at 50 and 50 +
    // 206 = 256 just fits; input 8's starts at 218, which leaves room for 38.
    const Case cases[] = {
        {0, 206, false}, {0, 207, true}, {7, 38, false}, {7, 39, true}, {7, 40, true}, {3, 255, true},
    };
    for (const Case& c : cases) {
        Configuration config = NewConfiguration();
        config.gsmNumber[0] = "38641123456";
        for (auto& in : config.input) in.sendTo[0] = true;
        for (auto& in : config.input) in.longDelay = true;
        ParameterBlock b = EncodeParameterBlock(config, BlockMode::Device);
        const std::size_t r = 48 + 24 * c.input;
        b[r] = static_cast<std::uint8_t>(c.length);
        const DecodeResult result = DecodeParameterBlock(b, BlockMode::Device);
        ASSERT_EQ(result.error.has_value(), c.stops) << c.input << " " << c.length;
        if (!c.stops) continue;
        const Configuration& got = result.configuration;
        EXPECT_EQ(result.stoppedAtInput, static_cast<int>(c.input));
        EXPECT_FALSE(result.checksumOk);
        EXPECT_EQ(got.gsmNumber[0], "38641123456");
        // The text that could be read is kept up to byte 255, for input 1 that is 206 characters.
        EXPECT_EQ(got.input[c.input].message.size(), 256 - (r + 2));
        EXPECT_FALSE(got.input[c.input].sendTo[0]);   // its flags are not decoded
        for (std::size_t n = 0; n < c.input; ++n) EXPECT_TRUE(got.input[n].sendTo[0]) << n;
        // Inputs after the stop keep the values of a new configuration, although the block has
        // their first recipient set.
        for (std::size_t n = c.input + 1; n < 8; ++n) EXPECT_FALSE(got.input[n].sendTo[0]) << n;
        // All eight delay bits are set in the block, yet none may show: a stop at any input leaves
        // byte 253 undecoded.
        for (const auto& in : got.input) EXPECT_FALSE(in.longDelay);
    }
}

// Draws only values that the block can hold, since anything cut or reduced on encoding would not
// describe the bytes it produced.
Configuration RandomEncodableConfiguration(std::mt19937& rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto digits = [&](int count) {
        std::string s;
        for (int i = 0; i < count; ++i) s += static_cast<char>('0' + pick(0, 9));
        return s;
    };
    Configuration c;
    c.pin = digits(pick(0, 4));
    c.accessCode = digits(pick(0, 4));
    for (auto& n : c.gsmNumber) n = digits(pick(0, 12));
    for (auto& s : c.systemMessageTo) s = pick(0, 1);
    c.duplicateSystemMessages = pick(0, 1);
    c.listenIn = pick(0, 1);
    // Byte 41 holds both settings, with 0 meaning listen-in off, so a count of 0 with listen-in on
    // could not be told apart.
    c.ringCount = c.listenIn ? pick(1, 255) : 0;
    c.callMinutes = pick(0, 255);
    for (auto& in : c.input) {
        in.message.clear();
        for (int i = pick(0, 22); i > 0; --i) in.message += static_cast<char>(pick(0, 255));
        for (auto& s : in.sendTo) s = pick(0, 1);
        in.repeatAlert = pick(0, 1);
        in.repeatCancel = pick(0, 1);
        in.longDelay = pick(0, 1);
    }
    return c;
}

// A ".kavlo" file written by earlier versions: PIN 1234, access code 5678, input 1 with
// the 10 s delay, everything else as a new configuration. Its bytes are fixed by the files
// users already keep, so they are written out here rather than computed.
ParameterBlock KnownFileBlock() {
    // Device mode serves as the base because the modes differ only in the codes and the checksum,
    // and both are overwritten below.
    ParameterBlock b = EncodeParameterBlock(NewConfiguration(), BlockMode::Device);   // pinned above
    const Bytes scrambledCodes = {0x6B, 0x95, 0x0F, 0xFD, 0xA3, 0x1B, 0xD6, 0x73};
    for (std::size_t i = 0; i < 8; ++i) b[i] = static_cast<std::uint8_t>(scrambledCodes[i]);
    b[253] = 0x80;   // the long delays: input 1
    b[254] = 0xCD;   // 0xFFFF - 12935
    b[255] = 0x78;
    return b;
}

Configuration KnownFileConfiguration() {
    Configuration c = NewConfiguration();
    c.pin = "1234";
    c.accessCode = "5678";
    c.input[0].longDelay = true;
    return c;
}

// Compares with fixed bytes because a round trip would still pass if encoder and decoder changed
// their format together.
TEST(KavloFileBytes, EncodedAsEarlierFilesHoldThem) {
    EXPECT_EQ(EncodeParameterBlock(KnownFileConfiguration(), BlockMode::File), KnownFileBlock());
}

TEST(KavloFileBytes, EarlierFilesReadBackUnchanged) {
    const DecodeResult r = DecodeParameterBlock(KnownFileBlock(), BlockMode::File);
    EXPECT_TRUE(r.checksumOk);
    EXPECT_EQ(r.configuration, KnownFileConfiguration());
}

// The checksum covers byte 253 too: blocks that differ only there have different sums.
TEST(ComputeBlockChecksum, CountsEveryByteUpTo253) {
    struct Case { std::size_t position; std::uint8_t value; std::uint16_t checksum; };
    // One non-zero byte in an empty block makes the result 0xFFFF minus that byte; at 254 and 255
    // it stays 0xFFFF, as the checksum does not count itself.
    const Case cases[] = {{0, 0x01, 0xFFFE}, {100, 0x10, 0xFFEF}, {253, 0x80, 0xFF7F}, {254, 0x55, 0xFFFF},
                          {255, 0x55, 0xFFFF}};
    for (const Case& c : cases) {
        ParameterBlock b{};
        b[c.position] = c.value;
        EXPECT_EQ(ComputeBlockChecksum(b), c.checksum) << c.position;
    }
}

TEST(ParameterBlockRoundTrip, EncodeDecodeEncodeIsByteIdenticalInBothModes) {
    // The fixed seed repeats the same configurations on each run with the same standard library,
    // so the index printed on failure can be found again.
    std::mt19937 rng(20261215);
    for (int i = 0; i < 2000; ++i) {
        const Configuration c = RandomEncodableConfiguration(rng);
        for (BlockMode mode : {BlockMode::Device, BlockMode::File}) {
            const ParameterBlock first = EncodeParameterBlock(c, mode);
            const DecodeResult decoded = DecodeParameterBlock(first, mode);
            ASSERT_TRUE(decoded.checksumOk);
            // Compares bytes, not configurations: a code shorter than four characters comes back
            // with its 0xFF pads and would differ from the original record, yet it encodes to the
            // same block.
            ASSERT_EQ(EncodeParameterBlock(decoded.configuration, mode), first) << i;
        }
    }
}

}  // namespace
}  // namespace kavlo
