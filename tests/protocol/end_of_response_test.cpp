// SPDX-License-Identifier: MIT
// The end-of-response text: "#" and a decimal number stand for that byte.
#include <gtest/gtest.h>

#include "protocol/end_of_response.h"

namespace kavlo::protocol {
namespace {

TEST(EndOfResponseTest, DecodesNumbersAfterHash) {
    struct Case {
        std::string endOfResponse;
        std::string endText;
    };
    const Case cases[] = {
        {"#13", "\r"},
        {"#13#10", "\r\n"},
        {"OK#13", "OK\r"},
        {"#13OK", "#13OK"},     // letters in a number: used undecoded
        {"##", "##"},           // the first number is empty
        {"##13", "##13"},
        {"#", ""},              // number mode, nothing pending
        {"#x", "#x"},
        {"\r", "\r"},           // no hash: as it stands
        {"READY", "READY"},
        {"", ""},
        {"#65#66", "AB"},
        {"#321", "A"},          // low 8 bits
        {"#0", std::string(1, '\0')},
        {"#13#", "\r"},         // a trailing hash converts the 13, then nothing pending
        {std::string("#9\0\0\0O", 6), std::string("#9\0\0\0O", 6)},   // a zero byte is no digit
        {std::string("#13\0", 4), std::string("#13\0", 4)},
        // Only decimal digits make a number: no blanks, no sign.
        {"# 13", "# 13"},
        {"#13 ", "#13 "},
        {"#+13", "#+13"},
        {"#-1", "#-1"},
        {"#13# 10", "#13# 10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endOfResponse);
        EXPECT_EQ(DecodeEndOfResponse(c.endOfResponse), c.endText);
    }
}

}  // namespace
}  // namespace kavlo::protocol
