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
