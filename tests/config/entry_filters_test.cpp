// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "config/entry_filters.h"
#include "config/field_conversion.h"

namespace kavlo {
namespace {

TEST(FilterNumberText, KeepsDigitsAndPutsTheCaretAtTheFirstRemovedCharacter) {
    struct Case { std::string in; bool changed; std::string out; int caret; };
    const Case cases[] = {
        {"38641123456", false, "", 0},
        {"", false, "", 0},
        {"+", true, "", 0},
        {"12a3", true, "123", 2},
        {"386 41 123 456", true, "38641123456", 3},
        {"0041-", true, "0041", 4},
        // Only the first 20 characters count; the rest goes with the rewrite.
        {"1234567890123456789x99", true, "1234567890123456789", 19},
        {"\xC8" "1", true, "1", 0},
    };
    for (const Case& c : cases) {
        const FilterResult r = FilterNumberText(c.in);
        EXPECT_EQ(r.changed, c.changed) << c.in;
        if (!c.changed) continue;
        EXPECT_EQ(r.text, c.out) << c.in;
        EXPECT_EQ(r.caret, c.caret) << c.in;
    }
}

TEST(FilterNumberText, ADigitOnlyTextLongerThan20IsLeftAlone) {
    // Nothing is removed, so nothing is rewritten (the box's own limit keeps it short).
    EXPECT_FALSE(FilterNumberText(std::string(25, '7')).changed);
}

TEST(FilterMessageText, ReplacesTheTenLettersAndPlacesTheCaret) {
    struct Case { std::string in; bool changed; std::string out; int caret; };
    const Case cases[] = {
        {"Alarm", false, "", 0},
        {"\xE8", true, "c", 1},                                   // č
        {"Po\x9A" "ar", true, "Posar", 3},                           // š typed third
        {"\xC8\xC6\x8A\x8E\xD0\xE8\xE6\x9A\x9E\xF0", true, "CCSZDccszd", 10},
        // A paste of several: the caret follows the first š, the last letter in the
        // table's order present here, not the last one in the text.
        {"\x9A" "a\xC8" "b\x9A", true, "saCbs", 1},
        {"\xE4\xF6\xFC", false, "", 0},                           // ä ö ü stay
        {std::string(22, 'a') + "\xE8", false, "", 0},            // beyond the 22 considered
        {std::string(21, 'a') + "\xE8\xE8", true, std::string(21, 'a') + "c", 22},
    };
    for (const Case& c : cases) {
        const FilterResult r = FilterMessageText(c.in);
        EXPECT_EQ(r.changed, c.changed) << c.in;
        if (!c.changed) continue;
        EXPECT_EQ(r.text, c.out) << c.in;
        EXPECT_EQ(r.caret, c.caret) << c.in;
    }
}

// Unlike the boxes' filters, these see the whole text: a long paste is filtered first
// and cut to fit afterwards.
TEST(WholeTextFilters, LookPastTheBoxesWindows) {
    EXPECT_EQ(DigitsOf("Tel. stevilka modula: +386 41 123 456"), "38641123456");
    EXPECT_EQ(DigitsOf(""), "");
    const std::string message = "Vhod " + std::string(20, '.') + "\xC8\x8A\xE8\x9E\xF0 \xE4";
    EXPECT_EQ(WithPlainLetters(message), "Vhod " + std::string(20, '.') + "CSczd \xE4");
}

TEST(EntryRules, EnteredNumbersAndFourCharacterCodes) {
    EXPECT_FALSE(IsGsmNumberEntered("3864112345"));
    EXPECT_TRUE(IsGsmNumberEntered("38641123456"));
    EXPECT_TRUE(IsGsmNumberEntered("386411234567"));
    EXPECT_FALSE(HasFourCharacters("123"));
    EXPECT_TRUE(HasFourCharacters("1234"));
    EXPECT_FALSE(HasFourCharacters(""));
}

TEST(FieldConversion, WholeNumbers) {
    struct Case { std::string text; bool ok; int value; };
    const Case cases[] = {
        {"1", true, 1}, {"15", true, 15}, {" 7", true, 7}, {"+3", true, 3}, {"-2", true, -2},
        {"", false, 0}, {"abc", false, 0}, {"1 ", false, 0}, {"1.5", false, 0}, {"-", false, 0},
        {"2147483647", true, 2147483647}, {"2147483648", false, 0}, {"99999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        if (c.ok) {
            EXPECT_EQ(ParseWholeNumber(c.text, "polje"), c.value) << c.text;
        } else {
            EXPECT_THROW(ParseWholeNumber(c.text, "polje"), ConversionError) << c.text;
        }
    }
}

TEST(FieldConversion, ByteNumbersRefuseWhatDoesNotFitAByte) {
    EXPECT_EQ(ParseByteNumber("0", "x"), 0);
    EXPECT_EQ(ParseByteNumber("255", "x"), 255);
    EXPECT_THROW(ParseByteNumber("256", "x"), ConversionError);
    EXPECT_THROW(ParseByteNumber("-1", "x"), ConversionError);
    try {
        ParseByteNumber("300", "trajanje govorne zveze");
        FAIL() << "300 minutes must be refused";
    } catch (const ConversionError& e) {
        EXPECT_NE(std::string(e.what()).find("trajanje govorne zveze"), std::string::npos);
    }
}

TEST(FieldConversion, DelayTexts) {
    struct Case { std::string text; bool ok; bool longDelay; };
    const Case cases[] = {
        {"1s", true, false}, {"10s", true, true}, {"9s", true, false}, {"19s", true, true},
        {"10s5", true, true}, {"-5s", true, false},
        {"20s", false, false}, {"-15s", false, false}, {"10", false, false}, {"s", false, false},
        {"x1s", false, false}, {"", false, false},
    };
    for (const Case& c : cases) {
        if (c.ok) {
            EXPECT_EQ(ParseDelayText(c.text, "zakasnitev"), c.longDelay) << c.text;
        } else {
            EXPECT_THROW(ParseDelayText(c.text, "zakasnitev"), ConversionError) << c.text;
        }
    }
}

}  // namespace
}  // namespace kavlo
