// SPDX-License-Identifier: MIT
// What stops a write to the module, for the window and the command line alike, and which
// of the panels' controls the record leaves open.
#include <gtest/gtest.h>

#include "config/panel_states.h"
#include "config/write_rules.h"

namespace kavlo {
namespace {

// Eleven digits, the shortest length accepted below; the row with ten is refused.
constexpr char kNumber[] = "38641123456";

TEST(WriteRulesTest, TheFirstRefusalThatApplies) {
    struct Case {
        const char* what;
        const char* gsm1;
        const char* pin;
        const char* accessCode;
        WriteRefusal refusal;
    };
    // Rows with several faults fix the order: GSM number 1, then PIN, then access code. Both codes
    // are judged without their 0xFF pads, so "12" with two pads counts as two characters, and a
    // PIN of five is refused as well as one of three.
    const Case cases[] = {
        {"all there", kNumber, "1234", "9876", WriteRefusal::None},
        {"twelve digits", "386411234567", "1234", "9876", WriteRefusal::None},
        {"no number", "", "1234", "9876", WriteRefusal::GsmNumber},
        {"ten digits", "3864112345", "1234", "9876", WriteRefusal::GsmNumber},
        {"number before PIN", "", "", "", WriteRefusal::GsmNumber},
        {"short PIN", kNumber, "123", "9876", WriteRefusal::Pin},
        {"PIN padded in the block", kNumber, "12\xFF\xFF", "9876", WriteRefusal::Pin},
        {"long PIN", kNumber, "12345", "9876", WriteRefusal::Pin},
        {"PIN before access code", kNumber, "", "", WriteRefusal::Pin},
        {"no access code", kNumber, "1234", "\xFF\xFF\xFF\xFF", WriteRefusal::AccessCode},
    };
    for (const Case& c : cases) {
        // GSM numbers 2 to 4 stay empty in each row, so the None rows also show that a write needs
        // only the first.
        Configuration record = NewConfiguration();
        record.gsmNumber[0] = c.gsm1;
        record.pin = c.pin;
        record.accessCode = c.accessCode;
        EXPECT_EQ(RefusalBeforeWrite(record), c.refusal) << c.what;
    }
}

TEST(PanelStatesTest, OpenAsFarAsTheNumbersBeforeAreEntered) {
    struct Case {
        const char* what;
        std::array<const char*, kGsmNumbers> numbers;
        std::array<bool, kGsmNumbers> open;
        std::array<bool, kGsmNumbers> usable;
    };
    // A number is open when all those before it are usable, and usable when it is open and long
    // enough itself. In "gap at 2" the complete numbers 3 and 4 stay closed behind the empty
    // second; in "1 to 3" the fourth is open, but its single digit does not make it usable.
    const Case cases[] = {
        {"none", {"", "", "", ""}, {true, false, false, false}, {false, false, false, false}},
        {"number 1 short", {"3864112345", kNumber, "", ""}, {true, false, false, false}, {false, false, false, false}},
        {"number 1", {kNumber, "", "", ""}, {true, true, false, false}, {true, false, false, false}},
        {"gap at 2", {kNumber, "", kNumber, kNumber}, {true, true, false, false}, {true, false, false, false}},
        {"1 to 3", {kNumber, kNumber, kNumber, "1"}, {true, true, true, true}, {true, true, true, false}},
        {"all", {kNumber, kNumber, kNumber, kNumber}, {true, true, true, true}, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        Configuration record = NewConfiguration();
        for (int k = 0; k < kGsmNumbers; ++k) record.gsmNumber[k] = c.numbers[k];
        const PanelStates states = EnableStates(record);
        EXPECT_EQ(states.gsmNumberOpen, c.open) << c.what;
        EXPECT_EQ(states.gsmNumberUsable, c.usable) << c.what;
        // The inputs depend on the first number alone, whatever the other three hold.
        EXPECT_EQ(states.inputsOpen, c.usable[0]) << c.what;
    }
}

TEST(PanelStatesTest, RingCountOpenWithListenIn) {
    Configuration record = NewConfiguration();
    EXPECT_TRUE(EnableStates(record).ringCountOpen);
    record.listenIn = false;
    // A count left over from before must not open the box: the state follows listenIn, not the
    // number.
    record.ringCount = 5;
    EXPECT_FALSE(EnableStates(record).ringCountOpen);
}

}  // namespace
}  // namespace kavlo
