// SPDX-License-Identifier: MIT
// Reading the numbers and the delays that the panels hold as text.
#include <gtest/gtest.h>

#include <string>

#include "config/field_conversion.h"

namespace kavlo {
namespace {

// Pins what ParseWholeNumber accepts: a leading space and either sign pass, but a trailing space,
// a fraction or a lone sign is refused, and so is a value one above the largest 32-bit int.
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
            // Overflow has to arrive as ConversionError too; a std::out_of_range escaping from a
            // library call would fail here.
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
        // Reached only when nothing was thrown; the catch below then checks that the message
        // carries the field name passed in.
        FAIL() << "300 minutes must be refused";
    } catch (const ConversionError& e) {
        EXPECT_NE(std::string(e.what()).find("trajanje govorne zveze"), std::string::npos);
    }
}

TEST(FieldConversion, DelayTexts) {
    struct Case { std::string text; bool ok; bool longDelay; };
    // The rows fit the number before the "s" divided by ten, fraction dropped: 0 is short, 1 is
    // long, anything else is refused. So 19 gives 1, -5 gives 0, 20 gives 2 and -15 gives -1.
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
