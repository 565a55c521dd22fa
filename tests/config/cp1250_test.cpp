// SPDX-License-Identifier: MIT
// Windows-1250 from the program's own table, held against the system's converter over
// every byte (the C library's iconv; on Windows its own code page 1250), and every
// character of the basic plane back.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include "config/cp1250.h"

namespace kavlo {
namespace {

#ifdef _WIN32
// What Windows makes of one byte; the byte's own value where it has no character.
char16_t SystemCharacter(unsigned char byte) {
    const char in = static_cast<char>(byte);
    wchar_t out[2] = {};
    if (::MultiByteToWideChar(1250, MB_ERR_INVALID_CHARS, &in, 1, out, 2) != 1) return byte;
    return static_cast<char16_t>(out[0]);
}
#else
// What iconv makes of one byte; the byte's own value where it has no character.
char16_t SystemCharacter(unsigned char byte) {
    static const iconv_t cd = iconv_open("UTF-16LE", "CP1250");
    char in = static_cast<char>(byte);
    char out[4] = {};
    char* inPtr = &in;
    char* outPtr = out;
    size_t inLeft = 1;
    size_t outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || outLeft != sizeof out - 2)
        return byte;
    return static_cast<char16_t>(static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8);
}
#endif

TEST(Cp1250Test, EveryByteAsTheSystemConverterReadsIt) {
#ifndef _WIN32
    if (const iconv_t cd = iconv_open("UTF-16LE", "CP1250"); cd == reinterpret_cast<iconv_t>(-1))
        GTEST_SKIP() << "the C library's iconv has no CP1250 here (its gconv modules are not installed)";
    else
        iconv_close(cd);
#endif
    for (int byte = 0; byte < 256; ++byte) {
        const auto b = static_cast<unsigned char>(byte);
        EXPECT_EQ(Cp1250ToUnicode(b), SystemCharacter(b)) << "byte " << byte;
        EXPECT_EQ(UnicodeToCp1250(Cp1250ToUnicode(b)), b) << "byte " << byte;
    }
}

// The letters of the module's texts and the code page's odd places, byte by byte, from
// the code page's own chart: the table every face of Windows-1250 (texts/, app/) reads.
TEST(Cp1250Test, LettersAndTheirBytes) {
    struct Case {
        const char* what;
        char32_t character;
        unsigned char byte;
    };
    const Case cases[] = {
        {"C caron", U'\u010C', 0xC8}, {"c caron", U'\u010D', 0xE8}, {"S caron", U'\u0160', 0x8A},
        {"s caron", U'\u0161', 0x9A}, {"Z caron", U'\u017D', 0x8E}, {"z caron", U'\u017E', 0x9E},
        {"C acute", U'\u0106', 0xC6}, {"c acute", U'\u0107', 0xE6}, {"D stroke", U'\u0110', 0xD0},
        {"d stroke", U'\u0111', 0xF0}, {"a umlaut", U'\u00E4', 0xE4}, {"o umlaut", U'\u00F6', 0xF6},
        {"u umlaut", U'\u00FC', 0xFC}, {"sharp s", U'\u00DF', 0xDF}, {"euro", U'\u20AC', 0x80},
        {"ASCII", U'A', 0x41}, {"ASCII mark", U'!', 0x21},
        // The five bytes without a character keep their own code point.
        {"unassigned 81", 0x81, 0x81}, {"unassigned 83", 0x83, 0x83}, {"unassigned 88", 0x88, 0x88},
        {"unassigned 90", 0x90, 0x90}, {"unassigned 98", 0x98, 0x98},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(static_cast<char32_t>(Cp1250ToUnicode(c.byte)), c.character);
        const auto byte = UnicodeToCp1250(c.character);
        ASSERT_TRUE(byte.has_value());
        EXPECT_EQ(*byte, c.byte);
    }
}

TEST(Cp1250Test, CharactersOutsideTheCodePageHaveNoByte) {
    int held = 0;
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        const auto byte = UnicodeToCp1250(c);
        if (!byte) continue;
        ++held;
        EXPECT_EQ(Cp1250ToUnicode(*byte), c) << std::hex << static_cast<unsigned>(c);
    }
    EXPECT_EQ(held, 256);
    for (char32_t c : {U'€', U'č', U'Đ', U'ˇ'}) EXPECT_TRUE(UnicodeToCp1250(c)) << static_cast<unsigned>(c);
    for (char32_t c : {U'å', U'ø', char32_t{0x20AD}, U'😀', char32_t{0x110000}})
        EXPECT_FALSE(UnicodeToCp1250(c)) << static_cast<unsigned>(c);
}

}  // namespace
}  // namespace kavlo
