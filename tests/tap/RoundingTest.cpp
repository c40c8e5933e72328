#include "tap/Rounding.h"

#include <gtest/gtest.h>

#include <ostream>

#include "common/NumberText.h"

namespace {

using tap::Round2;
using tap::RoundEven;

TEST(RoundEven, ExactHalvesGoToTheEvenDigit) {
    EXPECT_EQ(RoundEven(120.5, 0), 120);
    EXPECT_EQ(RoundEven(121.5, 0), 122);
    EXPECT_EQ(RoundEven(-120.5, 0), -120);
    EXPECT_EQ(RoundEven(0.125, 2), 0.12);
    EXPECT_EQ(RoundEven(0.375, 2), 0.38);
}

TEST(RoundEven, RoundsTheDoubleNotTheDecimalItWasWrittenAs) {
    // The double nearest 2.675 lies just below it, as do those nearest 0.015 and 0.155; the
    // one nearest 0.025 lies above. Scaling by 100 first would get those three wrong.
    EXPECT_EQ(RoundEven(2.675, 2), 2.67);
    EXPECT_EQ(RoundEven(0.015, 2), 0.01);
    EXPECT_EQ(RoundEven(0.155, 2), 0.15);
    EXPECT_EQ(RoundEven(0.025, 2), 0.03);
    EXPECT_EQ(RoundEven(123.966942148760, 2), 123.97);
}

TEST(RoundEven, LeavesValuesThatNeedNoRounding) {
    EXPECT_EQ(RoundEven(120, 0), 120);
    EXPECT_EQ(RoundEven(116.5, 2), 116.5);
    EXPECT_EQ(RoundEven(1e300, 2), 1e300);
}

struct Round2Row {
    double number;
    double result;
    const char* text;
};
// The number alone tells the rows apart; two of them give the same text.
void PrintTo(const Round2Row& row, std::ostream* out) { *out << row.number; }

class Round2Table : public ::testing::TestWithParam<Round2Row> {};

TEST_P(Round2Table, GivesTheTabledResult) {
    const auto& row = GetParam();
    const double result = Round2(row.number);
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(common::NumberText(result, '.'), row.text);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Round2Table,
    ::testing::Values(Round2Row{120, 120, "120"}, Round2Row{120.004, 120, "120"},
                      // Raised by 0.1 to the double below 120.4, which is still written 120.4.
                      Round2Row{120.3, 120.39999999999999, "120.4"},
                      Round2Row{119.6, 119.6, "119.6"}, Round2Row{120.45, 120.55, "120.55"},
                      Round2Row{120.5, 120.6, "120.6"}, Round2Row{121.5, 121.5, "121.5"},
                      Round2Row{118.4, 118.5, "118.5"}, Round2Row{118.39, 118.49, "118.49"}));

}  // namespace
