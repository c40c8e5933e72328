/*
 * Checks the readout's number texts and the scale that ties a tempo to the slider's top. A whole
 * tempo is turned into a top, the top into a value by a linear formula, and that value through
 * Format000 back into the tempo's text.
 */
#include <gtest/gtest.h>

#include "common/ReadoutFormat.h"
#include "pendulum/TempoScale.h"

TEST(ReadoutFormat, Format000RoundsHalvesAwayFromZeroWithThreeDigits) {
    const struct {
        double value;
        const char* text;
    } rows[] = {{0, "000"},     {120.0246, "120"}, {21.9484, "022"},    {274.93, "275"},
                {120.5, "121"}, {119.5, "120"},    {-0.4, "000"},       {-5, "-005"},
                {-2.5, "-003"}, {999.5, "1000"},   {123456.4, "123456"}};
    for (const auto& row : rows) EXPECT_EQ(common::Format000(row.value), row.text) << row.value;
}

TEST(ReadoutFormat, NumberWithSignLeadsWithABlankUnlessNegative) {
    EXPECT_EQ(common::NumberWithSign(131), " 131");
    EXPECT_EQ(common::NumberWithSign(0), " 0");
    EXPECT_EQ(common::NumberWithSign(-4), "-4");
    EXPECT_EQ(common::NumberWithSign(130.5), " 130.5");
}

TEST(TempoScale, EveryWholeTempoGivesATopWhoseReadoutShowsItAgain) {
    for (int n = 22; n <= 275; ++n) {
        const auto top = pendulum::SliderTopForBpm(n);
        ASSERT_TRUE(top.has_value()) << n;
        EXPECT_GE(*top, 24);
        EXPECT_LE(*top, 300);
        // Tempo 120 has top 131, and -0.05 + 131 * 0.9166 = 120.0246 shows as 120. Below 100 the
        // expected text needs a leading zero to reach three digits: 22 becomes "022".
        EXPECT_EQ(common::Format000(-0.05 + *top * 0.9166),
                  std::to_string(n).insert(0, n < 100 ? "0" : ""))
            << n;
    }
}

TEST(TempoScale, KnownTopsAndValuesThatMatchNoTempo) {
    const struct {
        double bpm;
        double top;
    } rows[] = {{22, 24}, {23, 25}, {28, 31}, {50, 55}, {120, 131}, {259, 283}, {275, 300}};
    for (const auto& row : rows) EXPECT_EQ(pendulum::SliderTopForBpm(row.bpm), row.top) << row.bpm;
    for (double bpm : {21.0, 276.0, 120.5, -120.0, 0.0})
        EXPECT_FALSE(pendulum::SliderTopForBpm(bpm).has_value()) << bpm;
}
