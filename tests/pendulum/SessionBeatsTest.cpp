#include "pendulum/SessionBeats.h"

#include <gtest/gtest.h>

#include <utility>

#include "pendulum/TempoScale.h"

namespace {

constexpr pendulum::WeightSize kWeight{32, 32};

struct TempoCase {
    double session;
    double swung;
};

class SwingBpmCases : public ::testing::TestWithParam<TempoCase> {};

// Halved or doubled into the rod's range, by whole factors of two; inside it, kept exactly.
TEST_P(SwingBpmCases, BringsTheSessionTempoOntoTheRod) {
    EXPECT_DOUBLE_EQ(pendulum::SwingBpm(GetParam().session), GetParam().swung);
}

INSTANTIATE_TEST_SUITE_P(Tempos, SwingBpmCases,
                         ::testing::Values(TempoCase{120, 120}, TempoCase{22, 22},
                                           TempoCase{275, 275}, TempoCase{275.5, 137.75},
                                           TempoCase{300, 150}, TempoCase{999, 249.75},
                                           TempoCase{550, 275}, TempoCase{21.9, 43.8},
                                           TempoCase{20, 40}, TempoCase{10, 40},
                                           TempoCase{133.37, 133.37}));

TEST(SessionBeatsTest, NearestSliderTopAgreesWithTheTapsForEveryWholeTempo) {
    for (int n = 22; n <= 275; ++n)
        EXPECT_EQ(pendulum::NearestSliderTop(n), *pendulum::SliderTopForBpm(n)) << n;
    // Between positions, the nearest; past the ends, the end.
    EXPECT_EQ(pendulum::NearestSliderTop(120.4), 131);  // 131.35
    EXPECT_EQ(pendulum::NearestSliderTop(120.5), 131);  // 131.46
    EXPECT_EQ(pendulum::NearestSliderTop(120.6), 132);  // 131.57
    EXPECT_EQ(pendulum::NearestSliderTop(5), 24);
    EXPECT_EQ(pendulum::NearestSliderTop(400), 300);
}

// The tempo a weight gives the session is the whole number its read-out shows, and that
// tempo places the weight back where it shows the same number.
TEST(SessionBeatsTest, AWeightsTempoIsItsReadoutAndLeadsBackToTheSameReadout) {
    pendulum::PendulumState p;
    pendulum::LayOut(p, 308, kWeight);
    EXPECT_EQ(pendulum::WeightBpm(p), 120);  // top 131: 120.0246
    // 21.9484, 26.5314 and 27.448 (two tops show 027), 274.93.
    for (const auto& [top, bpm] : {std::pair{24, 22}, {29, 27}, {30, 27}, {300, 275}}) {
        p.SliderTop = top;
        EXPECT_EQ(pendulum::WeightBpm(p), bpm) << top;
    }
    for (int top = 24; top <= 300; ++top) {
        p.SliderTop = top;
        const double bpm = pendulum::WeightBpm(p);
        p.SliderTop = pendulum::NearestSliderTop(bpm);
        EXPECT_EQ(pendulum::WeightBpm(p), bpm) << top;
    }
}

struct BarCase {
    double beatNow, quantum, swingOut, bar;
};

class FirstBarLineCases : public ::testing::TestWithParam<BarCase> {};

// The first bar line the rod can reach with a whole swing beat to swing out first.
TEST_P(FirstBarLineCases, IsTheFirstBarLineASwingBeatAway) {
    const BarCase c = GetParam();
    EXPECT_DOUBLE_EQ(pendulum::FirstBarLine(c.beatNow, c.quantum, c.swingOut), c.bar);
}

INSTANTIATE_TEST_SUITE_P(Bars, FirstBarLineCases,
                         ::testing::Values(BarCase{0.2, 4, 1, 4}, BarCase{2.9, 4, 1, 4},
                                           BarCase{3.0, 4, 1, 4}, BarCase{3.1, 4, 1, 8},
                                           BarCase{-0.5, 4, 1, 4}, BarCase{-1.5, 4, 1, 0},
                                           BarCase{10.5, 3, 1, 12}, BarCase{1.5, 4, 2, 4},
                                           BarCase{2.5, 4, 2, 8}, BarCase{7.25, 1, 1, 9},
                                           BarCase{5, 0, 1, 6}));

TEST(SessionBeatsTest, BeatsAndInstantsMapBothWays) {
    const pendulum::SessionGrid grid{1000, 16, 120};  // beat 16 at 1000 ms, a beat each 500 ms
    EXPECT_DOUBLE_EQ(pendulum::BeatAt(grid, 1250), 16.5);
    EXPECT_DOUBLE_EQ(pendulum::BeatAt(grid, 0), 14);
    EXPECT_DOUBLE_EQ(pendulum::MsAt(grid, 20), 3000);
    EXPECT_DOUBLE_EQ(pendulum::MsAt(grid, pendulum::BeatAt(grid, 1234.5)), 1234.5);
}

// The loop's clock is the monotonic one in whole ms, modulo 2^32 and unwrapped from its first
// reading: a session instant goes over by whole wraps, not by the reading's truncation.
TEST(SessionBeatsTest, SessionInstantsGoOntoTheLoopsClockByWholeWraps) {
    const double wrap = 4294967296.0;
    EXPECT_DOUBLE_EQ(pendulum::OnLoopClock(5000.25, 4000.7, 4000), 5000.25);
    EXPECT_DOUBLE_EQ(pendulum::OnLoopClock(wrap + 5000.25, wrap + 4000.7, 4000), 5000.25);
    EXPECT_DOUBLE_EQ(pendulum::OnLoopClock(2 * wrap + 10, 2 * wrap - 3.5, wrap - 4), wrap + 10);
    EXPECT_DOUBLE_EQ(pendulum::OnSessionClock(5000.25, wrap + 4000.7, 4000), wrap + 5000.25);
    EXPECT_DOUBLE_EQ(pendulum::OnSessionClock(wrap + 10, 2 * wrap - 3.5, wrap - 4), 2 * wrap + 10);
}

}  // namespace
