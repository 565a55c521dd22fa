// SPDX-License-Identifier: MIT
// The rule for recipients that are not available: a GSM number receives an input's
// message only when it and every number before it are entered.
#include <gtest/gtest.h>

#include "config/recipients.h"

namespace kavlo {
namespace {

constexpr char kNumber[] = "38641123456";

// A record with the GSM numbers `entered` (true: a number), whose inputs 1 and 2 are
// sent to every GSM number.
Configuration WithNumbers(std::array<bool, kGsmNumbers> entered) {
    Configuration c = NewConfiguration();
    c.pin = "1234";
    c.accessCode = "9876";
    for (int k = 0; k < kGsmNumbers; ++k) c.gsmNumber[k] = entered[k] ? kNumber : "";
    for (int n : {0, 1}) c.input[n].sendTo = {true, true, true, true};
    return c;
}

TEST(RecipientsTest, OnlyNumbersEnteredWithAllBeforeThemReceive) {
    struct Case {
        const char* what;
        std::array<bool, kGsmNumbers> entered;
        std::array<bool, kGsmNumbers> available;
    };
    const Case cases[] = {
        {"all four", {true, true, true, true}, {true, true, true, true}},
        {"none", {false, false, false, false}, {false, false, false, false}},
        {"first two", {true, true, false, false}, {true, true, false, false}},
        {"a gap after the first", {true, false, true, true}, {true, false, false, false}},
        {"all but the first", {false, true, true, true}, {false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Configuration record = WithNumbers(c.entered);
        const bool anyUnavailable = c.available != std::array<bool, kGsmNumbers>{true, true, true, true};
        EXPECT_EQ(ClearUnavailableRecipients(record), anyUnavailable);
        for (int k = 0; k < kGsmNumbers; ++k) {
            EXPECT_EQ(IsGsmNumberAvailable(record, k), c.available[k]) << k;
            for (int n : {0, 1}) EXPECT_EQ(record.input[n].sendTo[k], c.available[k]) << n << "," << k;
            EXPECT_FALSE(record.input[2].sendTo[k]);
        }
        EXPECT_FALSE(ClearUnavailableRecipients(record)) << "nothing left to clear";
    }
    EXPECT_FALSE(IsGsmNumberAvailable(WithNumbers({true, true, true, true}), kGsmNumbers));
}

// Input 2 sent to GSM 3, which has no number: the block loses that bit and nothing else;
// a block without such a recipient stays as it is, byte for byte.
TEST(RecipientsTest, BlockLosesOnlyTheUnavailableRecipient) {
    Configuration record = WithNumbers({true, true, false, false});
    for (int n : {0, 1}) record.input[n].sendTo = {true, false, false, false};
    record.input[1].sendTo[2] = true;
    for (const BlockMode mode : {BlockMode::Device, BlockMode::File}) {
        const ParameterBlock block = EncodeParameterBlock(record, mode);
        const ParameterBlock cleared = WithoutUnavailableRecipients(block, mode);
        Configuration expected = record;
        expected.input[1].sendTo[2] = false;
        EXPECT_EQ(cleared, EncodeParameterBlock(expected, mode));
        EXPECT_NE(cleared, block);
        EXPECT_EQ(WithoutUnavailableRecipients(cleared, mode), cleared);
    }
}

}  // namespace
}  // namespace kavlo
