/*
 * Checks the tempo arithmetic for taps with fixed numbers: the interval between two tick counts,
 * the tempo recorded for it, its trend, and the running sum and mean. Sums and means are passed as
 * text, so the decimal sign goes along with them. Input that gives no result must come back as an
 * empty optional, not as a zero.
 */
#include "tap/TapTempo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "common/NumberText.h"

namespace {

TEST(TapTempo, MeasuresIntervalsAcrossTheWrapOfTheTickCounter) {
    EXPECT_EQ(tap::Elapsed(1500, 1000), 500u);
    // 0xFFFFFF00 is 256 ticks short of the wrap to 0 and 200 more follow, so the interval is 456.
    EXPECT_EQ(tap::Elapsed(200, 0xFFFFFF00u), 456u);
    // A tick count kept as a signed 32-bit number measures the same.
    const std::int32_t negativeTick = -100;
    EXPECT_EQ(tap::Elapsed(400, static_cast<std::uint32_t>(negativeTick)), 500u);
}

TEST(TapTempo, RecordsTheRoundedTempoOfAnInterval) {
    const struct {
        std::uint32_t intervalMs;
        const char* tempo;
    } rows[] = {{500, "120"},   {515, "116.5"},  {484, "123.97"}, {453, "132.55"},
                {437, "137.4"}, {496, "120.97"}, {600, "100"},    {590, "101.69"},
                {610, "98.46"}, {61, "983.61"},  {10000, "6"}};
    for (const auto& row : rows) {
        const auto tempo = tap::TempoToRecord(row.intervalMs);
        ASSERT_TRUE(tempo.has_value()) << row.intervalMs << " ms";
        EXPECT_EQ(common::NumberText(*tempo, '.'), row.tempo) << row.intervalMs << " ms";
    }
}

TEST(TapTempo, RecordsNothingForSixtyMillisecondsOrLess) {
    // The row of 61 ms above is recorded, so 60 pins the limit from the other side.
    EXPECT_EQ(tap::TempoToRecord(60), std::nullopt);
    EXPECT_EQ(tap::TempoToRecord(1), std::nullopt);
    EXPECT_EQ(tap::TempoToRecord(0), std::nullopt);
}

TEST(TapTempo, MarksTheTrendAgainstTheTempoBefore) {
    const auto first = tap::Trend(120, std::nullopt);
    EXPECT_FALSE(first.lower);
    EXPECT_TRUE(first.higher);
    const auto faster = tap::Trend(101.69, 100);
    EXPECT_FALSE(faster.lower);
    EXPECT_TRUE(faster.higher);
    const auto slower = tap::Trend(98.46, 101.69);
    EXPECT_TRUE(slower.lower);
    EXPECT_FALSE(slower.higher);
    // An equal tempo sets both flags, so neither is the negation of the other.
    const auto same = tap::Trend(120, 120);
    EXPECT_TRUE(same.lower);
    EXPECT_TRUE(same.higher);
}

TEST(TapTempo, SumsWholePartsOfTheSumSoFarAndTheNewEntryInFull) {
    EXPECT_EQ(tap::AddToSum("0", "120", '.'), "120");
    EXPECT_EQ(tap::AddToSum("240", "116.5", '.'), "356.5");
    // The sum so far loses its decimals before the addition: 356.5 counts as 356, and 356 + 120 =
    // 476.
    EXPECT_EQ(tap::AddToSum("356.5", "120", '.'), "476");
    EXPECT_EQ(tap::AddToSum("240,97", "120,97", ','), "360,97");
    EXPECT_EQ(tap::AddToSum("0", "", '.'), std::nullopt);
    EXPECT_EQ(tap::AddToSum("x", "120", '.'), std::nullopt);
}

TEST(TapTempo, TakesTheMeanThroughItsText) {
    EXPECT_EQ(tap::MeanOfSum("356.5", 3, '.'), "118.833333333333");
    EXPECT_EQ(tap::MeanOfSum("356,5", 3, ','), "118,833333333333");
    EXPECT_EQ(tap::MeanOfSum("476", 4, '.'), "119");
    EXPECT_EQ(tap::MeanOfSum("360.97", 3, '.'), "120.323333333333");
    // With no entries there is nothing to divide by.
    EXPECT_EQ(tap::MeanOfSum("0", 0, '.'), std::nullopt);
    EXPECT_EQ(tap::MeanOfSum("", 2, '.'), std::nullopt);
}

}  // namespace
