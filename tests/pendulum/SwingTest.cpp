#include "pendulum/Swing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr pendulum::WeightSize kWeight{32, 32};
constexpr double kFramesPerMs = 48.0;
constexpr double kLeadMs = 170;
constexpr double kPassMs = 50.0 / 3;  // 60 passes a second

pendulum::PendulumState AtTop(double top) {
    pendulum::PendulumState state;
    pendulum::LayOut(state, 308, kWeight);
    state.SliderTop = top;
    pendulum::ApplySliderTop(state, kWeight);
    return state;
}

double BeatMs(double top) { return M_PI * 750000 / (36 * top); }

struct Handed {
    pendulum::TickTime place;
    double atMs;  // the system clock when it was handed over
};

// Runs a swing on passes `kPassMs` apart from system time `startMs` until `untilMs`; `output`
// gives the output's count at a system time, or nothing. Every pass's reading and sample are
// kept, for where the picture crossed.
struct SwingRun {
    std::vector<Handed> ticks;
    std::vector<std::pair<double, double>> samples;  // system ms, sample
    std::vector<double> phases;

    SwingRun(
        double top, double startMs, double untilMs,
        const std::function<std::optional<pendulum::OutputFrame>(double)>& output,
        const std::function<double(double)>& nextPass = [](double ms) { return ms + kPassMs; }) {
        pendulum::Swing swing(AtTop(top), kWeight);
        for (double ms = startMs; ms < untilMs; ms = nextPass(ms)) {
            const auto pass = swing.Next({ms, output(ms)}, kLeadMs);
            samples.emplace_back(ms, pass.sample);
            phases.push_back(pass.phase);
            if (pass.tick) ticks.push_back({*pass.tick, ms});
        }
    }
    // System instants at which the picture's samples change sign, interpolated.
    std::vector<double> PictureCrossings() const {
        std::vector<double> at;
        for (std::size_t i = 2; i < samples.size(); ++i) {
            const auto [t0, s0] = samples[i - 1];
            const auto [t1, s1] = samples[i];
            if ((s0 > 0) != (s1 > 0) && s0 != 0) at.push_back(t0 + (t1 - t0) * s0 / (s0 - s1));
        }
        return at;
    }
};

// An output whose count runs at `perMs` frames per system ms, from frame `from` at `startMs`.
auto Output(std::uint64_t stream, double startMs, double from, double perMs) {
    return [=](double ms) -> std::optional<pendulum::OutputFrame> {
        return pendulum::OutputFrame{stream, from + (ms - startMs) * perMs, kFramesPerMs};
    };
}

class EveryTempo : public ::testing::TestWithParam<int> {};

// On the output's count, every tick lands on its crossing's frame: the first one beat after
// START, each next whole beats later, so that intervals differ from the beat by rounding alone.
TEST_P(EveryTempo, TicksFallOnTheFramesOfTheirCrossings) {
    const int top = GetParam();
    const double beat = BeatMs(top);
    const double startMs = 1000;
    const SwingRun run(top, startMs, startMs + 12 * beat, Output(3, startMs, 777.25, kFramesPerMs));
    ASSERT_EQ(run.ticks.size(), 12u) << top;
    for (std::size_t k = 0; k < run.ticks.size(); ++k) {
        const Handed& tick = run.ticks[k];
        EXPECT_EQ(tick.place.stream, 3u);
        const double exact = 777.25 + static_cast<double>(k + 1) * beat * kFramesPerMs;
        EXPECT_LE(std::abs(static_cast<double>(tick.place.frame) - exact), 0.5) << top << " " << k;
        EXPECT_NEAR(tick.place.instantMs, startMs + static_cast<double>(k + 1) * beat, 1e-6);
        // Handed over within the lead, at most one pass late.
        EXPECT_LE(tick.place.instantMs - tick.atMs, kLeadMs);
        EXPECT_GT(tick.place.instantMs - tick.atMs, kLeadMs - kPassMs - 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Scale, EveryTempo, ::testing::Range(24, 301));

// A pass held up across a crossing: its tick is handed over in the first pass after it, with
// its crossing's frame, and the ticks after it stay on the grid.
TEST(SwingTest, AStalledPassAcrossACrossingHandsItsTickOverLate) {
    const double beat = BeatMs(131);
    const double stallFrom = 1000 + 1.4 * beat, stallMs = 0.7 * beat;
    const SwingRun run(
        131, 1000, 1000 + 4.5 * beat, Output(1, 1000, 0, kFramesPerMs), [&](double ms) {
            return ms < stallFrom && ms + kPassMs >= stallFrom ? ms + stallMs : ms + kPassMs;
        });
    ASSERT_EQ(run.ticks.size(), 4u);
    const Handed& late = run.ticks[1];
    EXPECT_GT(late.atMs, late.place.instantMs);  // found after its crossing
    EXPECT_NEAR(late.place.instantMs, 1000 + 2 * beat, 1e-6);
    for (std::size_t k = 0; k < run.ticks.size(); ++k)
        EXPECT_EQ(run.ticks[k].place.frame,
                  std::llround(static_cast<double>(k + 1) * beat * kFramesPerMs));
}

// The output goes away and a new stream comes, its count starting anew: the swing goes on on
// the system clock meanwhile and takes up the new count where it stands; at most the one tick
// handed over before the new stream is off its frame.
TEST(SwingTest, AfterTheOutputIsLostItTakesUpTheNewStreamsCount) {
    const double beat = BeatMs(131);
    const double lostAt = 1000 + 3.3 * beat, backAt = 1000 + 5.1 * beat;
    const auto first = Output(1, 1000, 0, kFramesPerMs);
    const auto second = Output(2, backAt, 0, kFramesPerMs);
    const SwingRun run(131, 1000, 1000 + 10.5 * beat, [&](double ms) {
        if (ms < lostAt) return first(ms);
        if (ms < backAt) return std::optional<pendulum::OutputFrame>{};
        return second(ms);
    });
    ASSERT_EQ(run.ticks.size(), 10u);
    int offGrid = 0;
    for (std::size_t k = 0; k < run.ticks.size(); ++k) {
        const auto& place = run.ticks[k].place;
        EXPECT_NEAR(place.instantMs, 1000 + static_cast<double>(k + 1) * beat, 1e-6) << k;
        if (place.stream == 0) {
            ++offGrid;
            continue;
        }
        const double from = place.stream == 1 ? 1000 : backAt;
        const double exact = (place.instantMs - from) * kFramesPerMs;
        EXPECT_LE(std::abs(static_cast<double>(place.frame) - exact), 1.0) << k;
    }
    EXPECT_LE(offGrid, 2);  // handed over while no output played: placed by their instants
    EXPECT_EQ(run.ticks.back().place.stream, 2u);
}

// The server hangs for 5 s: the count goes on along its map meanwhile, then, the server back,
// is no clock for a while (its map starts again) and comes back 5 s short of where the map had
// got to. The swing never stands still, and takes up the count where it stands: its ticks are
// on the count's frames again within a beat, and every instant on the old grid.
TEST(SwingTest, AfterTheServerHungItTakesUpTheCountWhereItStands) {
    const double beat = BeatMs(275), hungMs = 5000;
    const double hungAt = 1000 + 3.3 * beat, backAt = hungAt + hungMs, clockAt = backAt + 2500;
    const auto before = Output(1, 1000, 0, kFramesPerMs);
    const auto after = Output(1, 1000 + hungMs, 0, kFramesPerMs);
    const SwingRun run(275, 1000, clockAt + 20 * beat, [&](double ms) {
        if (ms < backAt) return before(ms);
        if (ms < clockAt) return std::optional<pendulum::OutputFrame>{};
        return after(ms);
    });
    const double perPass = AtTop(275).PhaseRate * kPassMs;
    for (std::size_t i = 1; i < run.phases.size(); ++i) {
        double step = run.phases[i] - run.phases[i - 1];
        if (step < 0) step += 2 * M_PI;
        ASSERT_NEAR(step, perPass, 1e-9) << "pass " << i << " at " << run.samples[i].first;
    }
    int onNewCount = 0;
    for (std::size_t k = 0; k < run.ticks.size(); ++k) {
        const auto& place = run.ticks[k].place;
        EXPECT_NEAR(place.instantMs, 1000 + static_cast<double>(k + 1) * beat, 1e-6) << k;
        if (place.instantMs < clockAt + beat) continue;
        ++onNewCount;
        EXPECT_EQ(place.stream, 1u);
        const double exact = (place.instantMs - 1000 - hungMs) * kFramesPerMs;
        EXPECT_LE(std::abs(static_cast<double>(place.frame) - exact), 1.0) << k;
    }
    EXPECT_GE(onNewCount, 18);
}

// The count is no clock for two seconds (a busy machine) and comes back on its old map: the
// swing keeps its frames, and every tick on the count is on its crossing's frame.
TEST(SwingTest, ACountThatComesBackOnItsMapKeepsTheTicksOnTheirFrames) {
    const double beat = BeatMs(131);
    const double goneAt = 1000 + 4.3 * beat, backAt = goneAt + 2000;
    const auto count = Output(1, 1000, 0, kFramesPerMs);
    const SwingRun run(131, 1000, backAt + 8 * beat, [&](double ms) {
        if (ms >= goneAt && ms < backAt) return std::optional<pendulum::OutputFrame>{};
        return count(ms);
    });
    int onCount = 0;
    for (const Handed& tick : run.ticks) {
        if (tick.place.stream == 0) continue;
        ++onCount;
        const double exact = (tick.place.instantMs - 1000) * kFramesPerMs;
        EXPECT_LE(std::abs(static_cast<double>(tick.place.frame) - exact), 0.5);
    }
    EXPECT_GE(onCount, 10);
}

// A sound card whose clock runs 200 ppm fast: the swing keeps its pace, so over a minute the
// picture's crossings stay with the ticks' frames, where on the system clock they would drift
// apart by 12 ms.
TEST(SwingTest, ThePictureFollowsASoundCard200PpmFast) {
    const double perMs = kFramesPerMs * (1 + 200e-6);
    const SwingRun run(131, 1000, 61000, Output(1, 1000, 0, perMs));
    const std::vector<double> crossings = run.PictureCrossings();
    ASSERT_GE(run.ticks.size(), 110u);
    ASSERT_GE(crossings.size(), run.ticks.size());
    double lowest = 1e9, highest = -1e9;
    for (std::size_t k = 0; k < run.ticks.size(); ++k) {
        // Where the tick's frame sounds on the system clock, against where the picture crossed.
        const double sounds = 1000 + static_cast<double>(run.ticks[k].place.frame) / perMs;
        const double off = sounds - crossings[k];
        lowest = std::min(lowest, off);
        highest = std::max(highest, off);
    }
    EXPECT_LT(highest - lowest, 0.5);
    EXPECT_LT(std::abs(highest), 0.5);
    // And the beat it keeps is the card's: 200 ppm shorter on the system clock.
    const double span =
        static_cast<double>(run.ticks.back().place.frame - run.ticks[0].place.frame);
    EXPECT_NEAR(span / static_cast<double>(run.ticks.size() - 1), BeatMs(131) * kFramesPerMs, 1.0);
}

TEST(SwingTest, WithoutAnOutputTicksComeOnTheSystemClock) {
    const double beat = BeatMs(300);
    const SwingRun run(300, 5000, 5000 + 20 * beat,
                       [](double) { return std::optional<pendulum::OutputFrame>{}; });
    ASSERT_EQ(run.ticks.size(), 20u);
    for (std::size_t k = 0; k < run.ticks.size(); ++k) {
        EXPECT_EQ(run.ticks[k].place.stream, 0u);
        EXPECT_NEAR(run.ticks[k].place.instantMs, 5000 + static_cast<double>(k + 1) * beat, 1e-6);
    }
}

}  // namespace

namespace {

// The trainer's step: after the fourth tick the swing takes a faster tempo from that tick's
// crossing on. Ticks before it are a beat of the old tempo apart, ticks after a beat of the new,
// all on the frames of their crossings, and the picture crosses with them.
TEST(SwingTest, ANewTempoFromTheLastTickKeepsEveryTickOnItsCrossing) {
    const double slow = BeatMs(110), fast = BeatMs(115);
    const double startMs = 1000;
    const auto output = Output(1, startMs, 0, kFramesPerMs);
    pendulum::Swing swing(AtTop(110), kWeight);
    std::vector<Handed> ticks;
    std::vector<double> tops;
    std::vector<std::pair<double, double>> samples;
    std::vector<std::pair<double, double>> topAfterChange;  // ms after the step's crossing, top
    for (double ms = startMs; ms < startMs + 4 * slow + 6 * fast; ms += kPassMs) {
        const auto pass = swing.Next({ms, output(ms)}, kLeadMs);
        samples.emplace_back(ms, pass.sample);
        tops.push_back(pass.pose.SliderTop);
        if (ticks.size() >= 4 && ms > ticks[3].place.instantMs)
            topAfterChange.emplace_back(ms - ticks[3].place.instantMs, pass.pose.SliderTop);
        if (!pass.tick) continue;
        ticks.push_back({*pass.tick, ms});
        if (ticks.size() == 4) swing.ChangeTempoAtLastTick(AtTop(115));
    }
    ASSERT_GE(ticks.size(), 10u);
    for (std::size_t k = 0; k < 10; ++k) {
        const double beats = k < 4 ? static_cast<double>(k + 1) * slow
                                   : 4 * slow + static_cast<double>(k - 3) * fast;
        EXPECT_NEAR(ticks[k].place.instantMs, startMs + beats, 1e-6) << k;
        EXPECT_LE(std::abs(static_cast<double>(ticks[k].place.frame) - beats * kFramesPerMs), 0.5)
            << k;
    }
    // The picture's crossings lie on the ticks' instants, within a pass's interpolation.
    std::vector<double> crossings;
    for (std::size_t i = 2; i < samples.size(); ++i) {
        const auto [t0, s0] = samples[i - 1];
        const auto [t1, s1] = samples[i];
        if ((s0 > 0) != (s1 > 0) && s0 != 0) crossings.push_back(t0 + (t1 - t0) * s0 / (s0 - s1));
    }
    ASSERT_GE(crossings.size(), 9u);
    for (std::size_t k = 0; k < 9; ++k)
        EXPECT_NEAR(crossings[k], ticks[k].place.instantMs, 1.5) << k;
    // The weight goes lower on the rod for the faster tempo: through the vertical its top is the
    // slider top of each tempo.
    EXPECT_NEAR(*std::min_element(tops.begin(), tops.begin() + 30), 110, 0.1);
    EXPECT_NEAR(*std::min_element(tops.end() - 30, tops.end()), 115, 0.1);
    // It slides there from the step's crossing on, lower in each pass, within 150 ms.
    ASSERT_GT(topAfterChange.size(), 10u);
    EXPECT_GT(topAfterChange[0].second, 110.1);
    EXPECT_LT(topAfterChange[0].second, 112);
    for (std::size_t i = 1; topAfterChange[i].first < pendulum::Swing::kWeightSlideMs; ++i)
        EXPECT_GT(topAfterChange[i].second, topAfterChange[i - 1].second) << i;
}

}  // namespace

// A tempo changed while the pendulum swings holds from the first crossing whose tick is not yet
// handed over, or the one that is still ahead when it is: the ticks before it keep the old beat
// on their frames, those after it the new one, and the picture crosses where the ticks are.
TEST(SwingTest, ANewTempoHoldsFromTheNextCrossingWhoseTickIsStillAhead) {
    const struct {
        double from, to;
        double askedAt;  // beats after START
    } rows[] = {
        {131, 98, 4.1}, {131, 98, 4.5},  {131, 98, 4.95}, {98, 131, 4.3},  {300, 24, 6.2},
        {24, 300, 2.7}, {300, 250, 9.9}, {200, 201, 3.0}, {131, 131, 5.5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.from << " to " << row.to << " at " << row.askedAt);
        const double startMs = 1000, oldBeat = BeatMs(row.from), newBeat = BeatMs(row.to);
        const double askedMs = startMs + row.askedAt * oldBeat;
        const auto output = Output(5, startMs, 123.5, kFramesPerMs);
        pendulum::Swing swing(AtTop(row.from), kWeight);
        std::vector<Handed> ticks;
        std::vector<double> crossings;
        double lastSample = 0, lastMs = 0;
        bool asked = false;
        std::optional<double> aheadWhenAsked;  // the crossing of a tick handed over, ahead
        for (double ms = startMs; ms < askedMs + 8 * std::max(oldBeat, newBeat); ms += kPassMs) {
            if (!asked && ms >= askedMs) {
                if (!ticks.empty() && ticks.back().place.instantMs > lastMs)
                    aheadWhenAsked = ticks.back().place.instantMs;
                swing.ChangeTempo(AtTop(row.to));
                asked = true;
            }
            const auto pass = swing.Next({ms, output(ms)}, kLeadMs);
            if (lastMs > 0 && (lastSample > 0) != (pass.sample > 0) && lastSample != 0)
                crossings.push_back(lastMs +
                                    (ms - lastMs) * lastSample / (lastSample - pass.sample));
            lastSample = pass.sample;
            lastMs = ms;
            if (pass.tick) ticks.push_back({*pass.tick, ms});
        }
        // The crossing where it changes: a whole number of old beats after START.
        const double firstTickMs = startMs + oldBeat;
        const double changeMs =
            aheadWhenAsked ? *aheadWhenAsked
                           : firstTickMs + std::ceil((askedMs - firstTickMs) / oldBeat) * oldBeat;
        std::size_t after = 0;
        for (std::size_t k = 0; k < ticks.size(); ++k) {
            const double at = ticks[k].place.instantMs;
            const double expected =
                at <= changeMs + 1
                    ? firstTickMs + std::round((at - firstTickMs) / oldBeat) * oldBeat
                    : changeMs + std::round((at - changeMs) / newBeat) * newBeat;
            EXPECT_NEAR(at, expected, 1e-6) << "tick " << k;
            EXPECT_EQ(ticks[k].place.frame,
                      std::llround(123.5 + (expected - startMs) * kFramesPerMs))
                << "tick " << k;
            if (k > 0) {
                const double interval = at - ticks[k - 1].place.instantMs;
                EXPECT_NEAR(interval, at <= changeMs + 1 ? oldBeat : newBeat, 1e-6) << "tick " << k;
            }
            if (at > changeMs + 1) ++after;
        }
        EXPECT_GE(after, 6u);
        // Every crossing of the picture from the first beat on is a tick's, within the
        // interpolation between two passes, which at the change spans two rates.
        for (double at : crossings) {
            const double within = std::abs(at - changeMs) < kPassMs ? kPassMs : 2;
            if (at < firstTickMs - 1) continue;
            const auto near = std::min_element(ticks.begin(), ticks.end(), [&](auto& a, auto& b) {
                return std::abs(a.place.instantMs - at) < std::abs(b.place.instantMs - at);
            });
            EXPECT_NEAR(near->place.instantMs, at, within)
                << "a crossing without its tick at " << at;
        }
    }
}
