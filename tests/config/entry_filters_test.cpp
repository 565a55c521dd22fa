// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "config/entry_filters.h"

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

}  // namespace
}  // namespace kavlo
