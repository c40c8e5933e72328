/*
 * Checks that numbers written as text and read back agree, with a point or a comma as the decimal
 * separator that the caller passes in. Writing keeps at most fifteen significant digits; reading
 * gives an optional, which is empty when the text is no number in that separator's notation. A
 * round trip over both separators ties the two together.
 */
#include "common/NumberText.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using common::NumberText;
using common::ReadNumber;

TEST(NumberText, WritesAtMostFifteenSignificantDigitsWithoutTrailingZeros) {
    EXPECT_EQ(NumberText(120, '.'), "120");
    EXPECT_EQ(NumberText(116.5, '.'), "116.5");
    EXPECT_EQ(NumberText(356.5 / 3, '.'), "118.833333333333");
    EXPECT_EQ(NumberText(360.97 / 3, '.'), "120.323333333333");
    EXPECT_EQ(NumberText(120.3 + 0.1, '.'), "120.4");
    EXPECT_EQ(NumberText(0, '.'), "0");
    EXPECT_EQ(NumberText(-2.5, '.'), "-2.5");
}

TEST(NumberText, UsesTheGermanDecimalComma) {
    EXPECT_EQ(NumberText(116.5, ','), "116,5");
    EXPECT_EQ(NumberText(356.5 / 3, ','), "118,833333333333");
    EXPECT_EQ(NumberText(476, ','), "476");
}

TEST(NumberText, ReadsBackWhatItWrites) {
    for (const char separator : {'.', ','}) {
        for (const double value : {120.0, 116.5, 983.61, 120.97, 356.5 / 3, 0.0}) {
            const auto read = ReadNumber(NumberText(value, separator), separator);
            ASSERT_TRUE(read.has_value()) << value << " with '" << separator << "'";
            // Compares the texts and not the doubles: 356.5 / 3 is written as 118.833333333333, so
            // the digits beyond the fifteenth are lost and the value read back may differ
            // slightly.
            EXPECT_EQ(NumberText(*read, separator), NumberText(value, separator));
        }
    }
    EXPECT_EQ(ReadNumber("116,5", ','), 116.5);
    EXPECT_EQ(ReadNumber(" 131 ", '.'), 131);
    EXPECT_EQ(ReadNumber("085", '.'), 85);
}

TEST(NumberText, ReadsNoNumberFromEmptyOrForeignText) {
    EXPECT_EQ(ReadNumber("", '.'), std::nullopt);
    EXPECT_EQ(ReadNumber("   ", '.'), std::nullopt);
    EXPECT_EQ(ReadNumber("TAP", '.'), std::nullopt);
    EXPECT_EQ(ReadNumber("12x", '.'), std::nullopt);
    EXPECT_EQ(ReadNumber("inf", '.'), std::nullopt);
    // Each locale reads only its own separator.
    EXPECT_EQ(ReadNumber("116,5", '.'), std::nullopt);
    EXPECT_EQ(ReadNumber("116.5", ','), std::nullopt);
}

}  // namespace
