// SPDX-License-Identifier: MIT
#include "texts/cp1250_text.h"

#include "config/cp1250.h"
#include "texts/utf8.h"

namespace kavlo::texts {

// Converts text by walking it one UTF-8 sequence, or one Windows-1250 byte, at a time and putting
// the core table's answer into a growing string. Bad input never stops the conversion, as '?'
// stands in for it.
std::string Utf8ToCp1250(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = Utf8SequenceLength(text);
        if (length == 0) {
            bytes.push_back('?');
            // Dropping a single byte lets a valid sequence right after the bad byte still be read.
            text.remove_prefix(1);
            continue;
        }
        const char32_t c = DecodeUtf8(text, length);
        text.remove_prefix(length);
        if (const auto byte = UnicodeToCp1250(c))
            bytes.push_back(static_cast<char>(*byte));
        else
            bytes.append(c > 0xFFFF ? "??" : "?");
    }
    return bytes;
}

std::string Cp1250ToUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    // Through unsigned char, byte 0x9A arrives as 154 even where char is signed.
    for (const char b : bytes) AppendUtf8(text, Cp1250ToUnicode(static_cast<unsigned char>(b)));
    return text;
}

}  // namespace kavlo::texts
