// SPDX-License-Identifier: MIT
// File names on their way to a terminal: valid UTF-8 as its text, every other byte and
// every control character escaped.
#include <gtest/gtest.h>

#include "cli/printable_text.h"

namespace kavlo::cli {
namespace {

TEST(PrintableFileName, EscapesWhatIsNoUtf8OrAControl) {
    const struct {
        std::string bytes;
        const char* shown;
    } cases[] = {
        {"ra\xC4\x8Dun.kavlo", "ra\xC4\x8Dun.kavlo"},            // "č" in UTF-8 stays
        {"ra\xE8un.kavlo", "ra\\xe8un.kavlo"},                   // "č" in Latin-2
        {"\xE2\x82\xAC \xF0\x9F\x98\x80", "\xE2\x82\xAC \xF0\x9F\x98\x80"},   // three and four bytes
        {"a\xC0\x80z", "a\\xc0\\x80z"},                          // an overlong 0
        {"\xE0\x80\xAF", "\\xe0\\x80\\xaf"},                     // an overlong "/"
        {"\xED\xA0\x80", "\\xed\\xa0\\x80"},                     // a surrogate
        {"\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},            // beyond U+10FFFF
        {"konec\xE2\x82", "konec\\xe2\\x82"},                    // cut short at the end
        {"\xC4" "a", "\\xc4a"},                                  // cut short by a letter
        {"a\x1B]0;x\x07" "b", "a\\x1b]0;x\\x07b"},               // a terminal's title sequence
        {"\xC2\x9B" "1m", "\\x9b1m"},                            // a C1 control in UTF-8
    };
    for (const auto& c : cases) EXPECT_EQ(PrintableFileName(c.bytes), c.shown) << c.bytes;
}

}  // namespace
}  // namespace kavlo::cli
