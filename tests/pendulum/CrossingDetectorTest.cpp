#include "pendulum/CrossingDetector.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// One pass: its sample and the clock readings the detector takes in it, in order.
struct Pass {
    double sample;
    std::vector<double> readings;
    std::optional<double> beat;  // the interval expected, when the pass is a beat
};

struct Case {
    const char* name;
    double start;
    std::vector<Pass> passes;
    double lastCrossTime;  // after the last pass
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

class CrossingDetectorCases : public ::testing::TestWithParam<Case> {};

TEST_P(CrossingDetectorCases, FindsTheBeatsAndTheirInterpolatedIntervals) {
    const Case& c = GetParam();
    pendulum::CrossingDetector detector(c.start);
    for (std::size_t i = 0; i < c.passes.size(); ++i) {
        const Pass& pass = c.passes[i];
        std::size_t read = 0;
        const auto found = detector.Next(pass.sample, [&] {
            EXPECT_LT(read, pass.readings.size()) << "pass " << i << " reads the clock too often";
            return read < pass.readings.size() ? pass.readings[read++] : 0.0;
        });
        EXPECT_EQ(read, pass.readings.size()) << "pass " << i;
        EXPECT_EQ(found.crossing, pass.readings.size() == 2) << "pass " << i;
        ASSERT_EQ(found.beatInterval.has_value(), pass.beat.has_value()) << "pass " << i;
        if (pass.beat) {
            EXPECT_DOUBLE_EQ(*found.beatInterval, *pass.beat) << "pass " << i;
        }
    }
    EXPECT_DOUBLE_EQ(detector.LastCrossTime(), c.lastCrossTime);
}

// The start of every run: the sample 0 of phase 0 and the first positive one are sign changes
// 1 and 2, no beats; the swing back through zero is the first beat. Quiet passes read the clock
// once, crossing passes twice.
const std::vector<Pass> kStart = {
    {0.0, {10, 10}, std::nullopt},
    {0.5, {11, 11}, std::nullopt},
    {0.8, {12}, std::nullopt},
    {0.2, {20}, std::nullopt},
    // Between (20 ms, 0.2) and (30 ms, -0.2) the line meets zero at 25 ms: 14 ms after 11.
    {-0.2, {30, 30}, 14.0},
};

std::vector<Pass> Then(std::vector<Pass> passes, const std::vector<Pass>& more) {
    passes.insert(passes.end(), more.begin(), more.end());
    return passes;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, CrossingDetectorCases,
    ::testing::Values(
        Case{"first_beat_is_the_third_sign_change", 0, kStart, 25},
        Case{"every_later_sign_change_is_a_beat", 0,
             // From 25 ms: (32, -0.5) and (45, 0.1) meet zero at 42.8333 ms.
             Then(kStart, {{-0.5, {32}, std::nullopt}, {0.1, {45, 45}, 20 - 0.1 * 13 / 0.6}}),
             45 - 0.1 * 13 / 0.6},
        Case{"a_crossing_in_the_same_millisecond_is_no_beat", 0,
             Then({kStart.begin(), kStart.end() - 1}, {{-0.2, {11, 11}, std::nullopt}}), 11},
        Case{"a_gap_across_a_crossing_is_one_beat_from_the_samples_around_it", 0,
             // The phase jumped over the vertical during a long pump.
             Then({kStart.begin(), kStart.end() - 1}, {{-0.6, {620, 620}, 609 - 0.6 * 600 / 0.8}}),
             620 - 0.6 * 600 / 0.8},
        Case{"the_loop_may_start_anywhere_on_the_clock",
             4294967000.0,
             {{0.0, {4294967000.0, 4294967000.0}, std::nullopt},
              {0.5, {4294967001.0, 4294967001.0}, std::nullopt},
              {0.2, {4294967010.0}, std::nullopt},
              {-0.2, {4294967020.0, 4294967020.0}, 14.0}},
             4294967015.0}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
