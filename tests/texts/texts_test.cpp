// SPDX-License-Identifier: MIT
// The shared texts as UTF-8: Windows-1250 there and back, the "\n\r" line breaks shown,
// words of a command to copy.
#include <gtest/gtest.h>

#include "texts/cp1250_text.h"
#include "texts/message_text.h"
#include "texts/shell_words.h"
#include "texts/utf8.h"

namespace kavlo::texts {
namespace {

TEST(Cp1250TextTest, EveryByteRoundTripsThroughUtf8) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::string text = Cp1250ToUtf8(all);
    EXPECT_EQ(Utf8ToCp1250(text), all);
    // The five unassigned bytes keep their code point (U+0081 is C2 81 in UTF-8).
    EXPECT_EQ(Cp1250ToUtf8("\x81"), "\xC2\x81");
    EXPECT_EQ(Cp1250ToUtf8("\xE8\x80"), "\xC4\x8D\xE2\x82\xAC");   // "č€"
}

TEST(Cp1250TextTest, WhatWindows1250CannotHoldBecomesQuestionMarks) {
    const struct {
        std::string text;
        std::string bytes;
    } cases[] = {
        {"a\xC3\xA5\xE4\xB8\xAD\xC3\xB1\xE2\x82\xAC", "a???\x80"},   // "aå中ñ€"
        {"\xF0\x9F\x98\x80!", "?" "?!"},        // beyond the BMP: two UTF-16 units, two marks
        {"ra\xE8un", "ra?un"},               // a byte that is no UTF-8
        {"\xC4", "?"},                       // a sequence cut short
        {"\xC4\x8D\xC5\xA1\xC5\xBE", "\xE8\x9A\x9E"},   // "čšž"
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToCp1250(c.text), c.bytes) << c.text;
}

TEST(MessageTextTest, LineBreakPairsShownAsOneBreak) {
    const struct {
        std::string_view text;
        std::string shown;
        std::string line;
    } cases[] = {
        {"Napačna PIN koda!\n\rVnesti štirimestno številko.", "Napačna PIN koda!\nVnesti štirimestno številko.",
         "Napačna PIN koda!\nVnesti štirimestno številko."},
        {"\n\rKAVLO-01 je resetiran!\n\r", "\nKAVLO-01 je resetiran!\n", "KAVLO-01 je resetiran!"},
        {"a\r\nb\n", "a\r\nb\n", "a\r\nb"},   // only "\n\r" is the system's break
        {"a\r\nb", "a\r\nb", "a\r\nb"},
        {"\n\r", "\n", ""},
        {"a\n\r\n\rb", "a\n\nb", "a\n\nb"},   // an empty line between
        {"KAVLO-01", "KAVLO-01", "KAVLO-01"},   // no breaks
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MessageDisplayText(c.text), c.shown);
        EXPECT_EQ(MessageLine(c.text), c.line);
    }
}

// Columns on a terminal are counted in characters, as the window counts them (UTF-16
// units), never in bytes, and no character is cut in two.
TEST(Utf8Test, LengthsInCharactersNotBytes) {
    const struct {
        std::string text;
        std::size_t length;
        std::string leftThree;
        std::string paddedToFive;
    } cases[] = {
        {"abcd", 4, "abc", "abcd "},
        {"\xC4\x8D\xC5\xA1\xC5\xBE\xC4\x8D", 4, "\xC4\x8D\xC5\xA1\xC5\xBE", "\xC4\x8D\xC5\xA1\xC5\xBE\xC4\x8D "},   // "čšžč"
        {"a\xE2\x82\xAC", 2, "a\xE2\x82\xAC", "a\xE2\x82\xAC   "},                 // "a€": three bytes, one character
        {"ab\xF0\x9F\x98\x80", 4, "ab", "ab\xF0\x9F\x98\x80 "},                // beyond the BMP: two units, kept whole
        {"\xE8x", 2, "\xE8x", "\xE8x   "},                                 // a byte that is no UTF-8 is one
        {"123456", 6, "123", "123456"},                                   // never cut by the padding
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Utf8Length(c.text), c.length);
        EXPECT_EQ(Utf8Left(c.text, 3), c.leftThree);
        EXPECT_EQ(LeftJustified(c.text, 5), c.paddedToFive);
    }
}

TEST(Utf8Test, WhatIsNoUtf8ReachesTheTerminalAsReplacementCharacters) {
    EXPECT_EQ(ValidUtf8("ra\xC4\x8Dun"), "ra\xC4\x8Dun");
    EXPECT_EQ(ValidUtf8("ra\xE8un"), "ra\xEF\xBF\xBDun");
    EXPECT_EQ(ValidUtf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");   // a surrogate, byte by byte
    EXPECT_TRUE(IsUtf8(ValidUtf8("\xC0\x80\xF5\xFF")));
}

TEST(ShellWordTest, ACommandToCopyRunsInTheUsersShell) {
    const struct {
        std::string text;
        std::string posix;
        std::string windows;
    } cases[] = {
        {"COM2", "COM2", "COM2"},
        {"/dev/ttyUSB0", "/dev/ttyUSB0", "/dev/ttyUSB0"},
        // A Windows path is plain to cmd.exe and PowerShell, backslashes and letters too.
        {"C:\\Users\\\xC5\xBDiga\\b.kavlo", "'C:\\Users\\\xC5\xBDiga\\b.kavlo'", "C:\\Users\\\xC5\xBDiga\\b.kavlo"},
        // A space: single quotes mean nothing to cmd.exe, double quotes work in both.
        {"C:\\Users\\Ana Novak\\b.kavlo", "'C:\\Users\\Ana Novak\\b.kavlo'", "\"C:\\Users\\Ana Novak\\b.kavlo\""},
        {"it's.kavlo", "'it'\\''s.kavlo'", "\"it's.kavlo\""},
        {"a&b.kavlo", "'a&b.kavlo'", "\"a&b.kavlo\""},
        {"", "''", "\"\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommandWord(ShellSyntax::Posix, c.text), c.posix) << c.text;
        EXPECT_EQ(CommandWord(ShellSyntax::Windows, c.text), c.windows) << c.text;
    }
}

}  // namespace
}  // namespace kavlo::texts
