// SPDX-License-Identifier: MIT
#include "texts/utf8.h"

#include <utility>

namespace kavlo::texts {

// Reads and writes UTF-8 by hand, with Utf8SequenceLength as the one judge of what is valid. The
// functions that walk a string ask it for the length at the front, step over that many bytes, and
// treat 0 as a single bad byte or as failure. DecodeUtf8 does no checking of its own, so its
// length has to come from here.
std::size_t Utf8SequenceLength(std::string_view s) {
    if (s.empty()) return 0;
    const auto at = [&s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;   // the second byte's range: no overlong forms, no surrogates
    // 0xC0 and 0xC1 are left out because they could begin only overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 A0 80 is U+0800, the first character that needs three bytes.
        if (lead == 0xE0) low = 0xA0;
        // ED 9F BF is U+D7FF, the last before the surrogates.
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // F0 90 80 80 is U+10000, the first that needs four bytes.
        if (lead == 0xF0) low = 0x90;
        // F4 8F BF BF is U+10FFFF, the end of Unicode.
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The size is compared first, so the second byte is read only when it exists.
    if (s.size() < length || at(1) < low || at(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (at(i) < 0x80 || at(i) > 0xBF) return 0;
    return length;
}

char32_t DecodeUtf8(std::string_view s, std::size_t length) {
    const auto at = [&s](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(s[i])); };
    // Indexed by the sequence length, 1 to 4; entry 0 just fills the place.
    static constexpr char32_t kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t c = at(0) & kLeadMask[length];
    // Six bits come from each following byte: C5 A1 gives 0x05, then 0x05 << 6 | 0x21 = 0x161 (š).
    for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (at(i) & 0x3F);
    return c;
}

// The range of c is not checked: surrogates and values past U+10FFFF are the caller's to keep out.
// U+20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    const auto put = [&out](char32_t byte) { out.push_back(static_cast<char>(byte)); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | (c >> 6));
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | (c >> 18));
        put(0x80 | ((c >> 12) & 0x3F));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    }
}

namespace {

// The units of the character `s` begins with, and its length in bytes (1 for a byte that is no UTF-8).
std::pair<std::size_t, std::size_t> FirstCharacter(std::string_view s) {
    const std::size_t length = Utf8SequenceLength(s);
    if (length == 0) return {1, 1};
    // Four bytes mean a character past U+FFFF, which is a surrogate pair in UTF-16.
    return {length == 4 ? 2 : 1, length};
}

}  // namespace

std::size_t Utf8Length(std::string_view s) {
    std::size_t units = 0;
    while (!s.empty()) {
        const auto [width, length] = FirstCharacter(s);
        units += width;
        s.remove_prefix(length);
    }
    return units;
}

std::string Utf8Left(std::string_view s, std::size_t length) {
    std::size_t units = 0, bytes = 0;
    while (bytes < s.size()) {
        const auto [width, size] = FirstCharacter(s.substr(bytes));
        // A two-unit character that would pass the limit is left out whole, so the result can be
        // one unit shorter than asked.
        if (units + width > length) break;
        units += width;
        bytes += size;
    }
    return std::string(s.substr(0, bytes));
}

std::string LeftJustified(std::string_view s, std::size_t width) {
    std::string out(s);
    const std::size_t units = Utf8Length(s);
    // The comparison also keeps the unsigned subtraction from wrapping round.
    if (units < width) out.append(width - units, ' ');
    return out;
}

std::string ValidUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    while (!s.empty()) {
        const std::size_t length = Utf8SequenceLength(s);
        if (length == 0) {
            // U+FFFD is three bytes in place of one, so the result may outgrow the reserved size.
            out += "\xEF\xBF\xBD";
            s.remove_prefix(1);
        } else {
            out.append(s.substr(0, length));
            s.remove_prefix(length);
        }
    }
    return out;
}

std::string Trimmed(std::string_view s) {
    constexpr std::string_view kBlank = " \t\n\r\v\f";
    const auto first = s.find_first_not_of(kBlank);
    // For a blank or empty string, substr from npos would throw.
    if (first == std::string_view::npos) return {};
    return std::string(s.substr(first, s.find_last_not_of(kBlank) - first + 1));
}

bool IsUtf8(std::string_view s) {
    while (!s.empty()) {
        const std::size_t length = Utf8SequenceLength(s);
        if (length == 0) return false;
        s.remove_prefix(length);
    }
    return true;
}

}  // namespace kavlo::texts
