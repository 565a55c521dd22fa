// SPDX-License-Identifier: MIT
// The command line of kavlo01-sim.
#include <gtest/gtest.h>

#include "sim/options.h"

namespace kavlo::sim {
namespace {

// Follows command-line words through ParseOptions into an options value, and from there through
// ProtocolSettingsFrom and TransmitSettingsFrom into the two groups of settings the simulator runs
// on. An empty error text is the sign of success, so the tests assert it before they look at any
// setting. One test pins the defaults, one sets the options and follows them to their fields, and
// a table of refused command lines pins the exact wording of each error.
TEST(SimOptions, DefaultsAreTheUsualModule) {
    const auto r = ParseOptions({});
    ASSERT_EQ(r.error, "");
    const auto p = ProtocolSettingsFrom(r.options);
    const auto t = TransmitSettingsFrom(r.options);
    EXPECT_EQ(p.version, "2.3");
    EXPECT_EQ(p.replyForm, 266);
    // Delays and intervals are kept in microseconds, so this is 30 ms.
    EXPECT_EQ(p.replyDelay, 30'000);
    // -1 marks "change nothing"; it lies outside the byte range 0 to 255 and cannot be given on
    // the command line, as the table below shows.
    EXPECT_EQ(p.changeByte, -1);
    EXPECT_EQ(p.shortLength, -1);
    EXPECT_FALSE(p.noProbe);
    EXPECT_EQ(p.misbehaviour, ReplyMisbehaviour::None);
    EXPECT_EQ(t.presenceInterval, 1'000'000);
    EXPECT_EQ(t.charDelay, 0);
    EXPECT_FALSE(t.silent);
    EXPECT_EQ(t.presenceCount, 0);
}

TEST(SimOptions, EveryOptionReachesItsSetting) {
    // Mixes both spellings, "--name value" and "--name=value". --garbage is left out because it
    // excludes --flood.
    const auto r = ParseOptions({"--state-dir", "/tmp/s", "--link=/tmp/l", "--silent", "--no-probe",
                                 "--presence-ms", "250", "--presence-count", "3", "--reply-delay-ms=5",
                                 "--version", "4.0",
                                 "--reply-form", "258", "--change-byte", "255", "--store-change-byte", "7", "--short", "12",
                                 "--char-delay-us", "800", "--vanish-after", "257",
                                 "--vanish-in-getpar", "--flood", "--presence-around-replies"});
    ASSERT_EQ(r.error, "");
    const auto& o = r.options;
    EXPECT_EQ(o.stateDir, "/tmp/s");
    EXPECT_EQ(o.link, "/tmp/l");
    const auto p = ProtocolSettingsFrom(o);
    const auto t = TransmitSettingsFrom(o);
    EXPECT_TRUE(t.silent);
    EXPECT_TRUE(p.noProbe);
    // Given in milliseconds and stored in microseconds: 250 becomes 250'000. --char-delay-us below
    // is already in microseconds and passes unchanged.
    EXPECT_EQ(t.presenceInterval, 250'000);
    EXPECT_EQ(t.presenceCount, 3);
    EXPECT_EQ(p.replyDelay, 5'000);
    EXPECT_EQ(p.version, "4.0");
    EXPECT_EQ(p.replyForm, 258);
    EXPECT_EQ(p.changeByte, 255);
    EXPECT_EQ(p.storeChangeByte, 7);
    EXPECT_EQ(p.shortLength, 12);
    EXPECT_EQ(t.charDelay, 800);
    // 257 is the highest count accepted: 256 block bytes and the closing CR.
    EXPECT_EQ(p.vanishAfter, 257);
    EXPECT_TRUE(p.vanishInGetpar);
    EXPECT_EQ(p.misbehaviour, ReplyMisbehaviour::Flood);
    EXPECT_TRUE(p.presenceAroundReplies);
}

struct BadCase {
    std::vector<std::string> arguments;
    std::string error;
};

class BadCommandLines : public testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLines, AreRefusedWithAReason) {
    EXPECT_EQ(ParseOptions(GetParam().arguments).error, GetParam().error);
}

// Several cases sit just past a limit, such as 256 for a byte value and 258 for --vanish-after. A
// missing value and an empty one give different errors. A CR in the version would end the answer
// early for a reader that stops at the first CR.
INSTANTIATE_TEST_SUITE_P(
    SimOptions, BadCommandLines,
    testing::Values(
        BadCase{{"--bogus"}, "unknown option --bogus"},
        BadCase{{"--state-dir"}, "--state-dir needs a value"},
        BadCase{{"--silent=1"}, "--silent takes no value"},
        BadCase{{"--reply-form", "260"}, "bad value for --reply-form: \"260\""},
        BadCase{{"--change-byte", "256"}, "bad value for --change-byte: \"256\""},
        BadCase{{"--change-byte", "-1"}, "bad value for --change-byte: \"-1\""},
        BadCase{{"--short", "257"}, "bad value for --short: \"257\""},
        BadCase{{"--presence-ms", "1s"}, "bad value for --presence-ms: \"1s\""},
        BadCase{{"--reply-delay-ms", ""}, "bad value for --reply-delay-ms: \"\""},
        BadCase{{"--vanish-after", "258"}, "bad value for --vanish-after: \"258\""},
        BadCase{{"--version", "2\r3"}, "bad value for --version: \"2\r3\""},
        BadCase{{"--cr-in-block", "--block-file", "x"},
                "--cr-in-block and --block-file exclude each other"},
        BadCase{{"--garbage", "--flood"}, "--garbage and --flood exclude each other"}));

}  // namespace
}  // namespace kavlo::sim
