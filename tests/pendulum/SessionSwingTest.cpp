#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "PendulumAtTop.h"
#include "pendulum/Swing.h"

namespace {

constexpr double kPassMs = 50.0 / 3;
constexpr double kLeadMs = 170;
constexpr double kFramesPerMs = 48;
// The session's clock runs a fraction of a ms ahead of the loop's whole-ms readings.
constexpr double kClockFraction = 0.37;
// Frame 0 of the output stream at this session instant.
constexpr double kFrameZeroMs = 950.125;

// A session whose tempo changes from `bpm` to `laterBpm` at `changeMs`, keeping its beat there
// as Link does: beat 0 at 0 ms.
struct Session {
    double bpm;
    double changeMs = 1e18;
    double laterBpm = 0;

    double BeatAt(double ms) const {
        if (ms <= changeMs) return ms * bpm / 60000;
        return changeMs * bpm / 60000 + (ms - changeMs) * laterBpm / 60000;
    }
    double MsAt(double beat) const {
        const double changeBeat = changeMs * bpm / 60000;
        if (beat <= changeBeat) return beat * 60000 / bpm;
        return changeMs + (beat - changeBeat) * 60000 / laterBpm;
    }
    double BpmAt(double ms) const { return ms <= changeMs ? bpm : laterBpm; }
};

struct Handed {
    pendulum::TickTime place;
    double atMs;
};

struct SessionRun {
    std::vector<Handed> ticks;
    std::vector<std::pair<double, double>> samples;  // session ms, sample
    std::vector<double> beats;                       // session ms of the passes with a beat

    SessionRun(const Session& session, double firstBeat, double startMs, double untilMs,
               double stallAt = -1, double stallMs = 0) {
        pendulum::Swing swing(AtTop(131), kWeight, firstBeat);
        for (double ms = startMs; ms < untilMs;
             ms += (stallAt >= 0 && ms < stallAt && ms + kPassMs >= stallAt) ? stallMs : kPassMs) {
            const double at = ms + kClockFraction;
            pendulum::PassReading now{
                ms, std::nullopt, pendulum::SessionGrid{at, session.BeatAt(at), session.BpmAt(at)}};
            now.output =
                pendulum::OutputFrame{5, (at - kFrameZeroMs) * kFramesPerMs, kFramesPerMs, at};
            const auto pass = swing.Next(now, kLeadMs);
            samples.emplace_back(at, pass.sample);
            if (pass.beatInterval) beats.push_back(at);
            if (pass.tick) ticks.push_back({*pass.tick, at});
        }
    }
};

std::int64_t FrameOf(double ms) { return std::llround((ms - kFrameZeroMs) * kFramesPerMs); }

// Each tick goes to the output's frame of its session beat's instant, the first on the bar
// line, one a beat; it is handed over within the lead, and its instant is on the loop's clock.
TEST(SessionSwingTest, TicksFallOnTheFramesOfTheSessionsBeats) {
    const Session session{120};
    const SessionRun run(session, 8, 2900, 2900 + 20 * 500);
    ASSERT_GE(run.ticks.size(), 17u);
    for (std::size_t k = 0; k < run.ticks.size(); ++k) {
        const double beatMs = session.MsAt(8 + static_cast<double>(k));
        const Handed& tick = run.ticks[k];
        EXPECT_EQ(tick.place.stream, 5u);
        EXPECT_EQ(tick.place.frame, FrameOf(beatMs)) << k;
        EXPECT_NEAR(tick.place.instantMs, beatMs, 1e-9) << k;
        EXPECT_LE(beatMs - tick.atMs, kLeadMs);
        EXPECT_GT(beatMs - tick.atMs, kLeadMs - kPassMs - 1e-9);
    }
}

// The rod stands until one swing beat before the bar line, then its picture crosses on each
// session beat: the first beat the loop sees (the third sign change) is the bar line.
TEST(SessionSwingTest, TheRodStandsUntilItSwingsOutForTheBarLine) {
    const Session session{120};
    const SessionRun run(session, 8, 2900, 2900 + 6 * 500);
    for (const auto& [at, sample] : run.samples) {
        if (at < session.MsAt(7)) {
            EXPECT_EQ(sample, 0) << at;
        } else if (at > session.MsAt(7) && at < session.MsAt(8)) {
            EXPECT_GT(sample, 0) << at;
        } else if (at > session.MsAt(8) && at < session.MsAt(9)) {
            EXPECT_LT(sample, 0) << at;
        }
    }
    ASSERT_GE(run.beats.size(), 3u);
    for (std::size_t k = 0; k < run.beats.size(); ++k) {
        const double beatMs = session.MsAt(8 + static_cast<double>(k));
        EXPECT_GE(run.beats[k], beatMs);
        EXPECT_LT(run.beats[k], beatMs + kPassMs + 1e-9);
    }
}

// A session at 300 swings at 150: a tick on every second session beat, from the bar line.
TEST(SessionSwingTest, ASessionTooFastForTheRodTicksOnEverySecondBeat) {
    const Session session{300};
    const SessionRun run(session, 12, 2100, 2100 + 20 * 400);
    ASSERT_GE(run.ticks.size(), 17u);
    for (std::size_t k = 0; k < run.ticks.size(); ++k)
        EXPECT_EQ(run.ticks[k].place.frame, FrameOf(session.MsAt(12 + 2 * static_cast<double>(k))))
            << k;
    // The rod stands until one swing beat, two session beats, before the bar line.
    for (const auto& [at, sample] : run.samples) {
        if (at < session.MsAt(10)) {
            EXPECT_EQ(sample, 0) << at;
        }
    }
}

// A peer changes the tempo mid-run: from the first tick handed after it, the ticks lie on the
// session's beats at the new tempo.
TEST(SessionSwingTest, ATempoChangeMidRunKeepsTheTicksOnTheSessionsBeats) {
    const Session session{120, 6000, 90};
    const SessionRun run(session, 4, 1100, 12000);
    ASSERT_GE(run.ticks.size(), 14u);
    for (std::size_t k = 0; k < run.ticks.size(); ++k) {
        const double beatMs = session.MsAt(4 + static_cast<double>(k));
        // The one handed before the change, for a beat after it, was placed at the old tempo.
        if (run.ticks[k].atMs < 6000 && beatMs > 6000) continue;
        EXPECT_EQ(run.ticks[k].place.frame, FrameOf(beatMs)) << k;
    }
}

// The session's tempo passes the rod's fastest: from then on the swing runs at half of it,
// still on whole session beats, counted on from the last tick.
TEST(SessionSwingTest, PassingTheRodsRangeMidRunKeepsTheTicksOnWholeBeats) {
    const Session session{270, 5000, 280};
    const SessionRun run(session, 4, 600, 15000);
    ASSERT_GE(run.ticks.size(), 30u);
    std::vector<double> beats;
    for (const Handed& tick : run.ticks) {
        // The session beat the tick's frame lies on.
        const double ms = static_cast<double>(tick.place.frame) / kFramesPerMs + kFrameZeroMs;
        const double beat = session.BeatAt(ms);
        // The one handed before the change, for a beat after it, was placed at the old tempo.
        if (tick.atMs < 5000 && ms > 5000) continue;
        EXPECT_NEAR(beat, std::round(beat), 0.5 / kFramesPerMs * 280 / 60000 + 1e-9) << ms;
        beats.push_back(std::round(beat));
    }
    // One session beat a tick at 270, two at 280.
    for (std::size_t k = 1; k <= 10; ++k) EXPECT_EQ(beats[k] - beats[k - 1], 1) << k;
    for (std::size_t k = beats.size() - 10; k < beats.size(); ++k)
        EXPECT_EQ(beats[k] - beats[k - 1], 2) << k;
}

// A pass held up across a beat: its tick is handed over at once, on its own beat's frame.
TEST(SessionSwingTest, AStalledPassHandsItsTickOverLateOnItsOwnFrame) {
    const Session session{120};
    const SessionRun run(session, 4, 1100, 5000, 2600, 400);
    ASSERT_GE(run.ticks.size(), 5u);
    for (std::size_t k = 0; k < run.ticks.size(); ++k)
        EXPECT_EQ(run.ticks[k].place.frame, FrameOf(session.MsAt(4 + static_cast<double>(k)))) << k;
}

// Without an output's count a tick goes to its beat's instant alone.
TEST(SessionSwingTest, WithoutAnOutputATickGoesToItsInstant) {
    const Session session{100};
    pendulum::Swing swing(AtTop(131), kWeight, 4);
    std::vector<pendulum::TickTime> ticks;
    for (double ms = 1700; ms < 5000; ms += kPassMs) {
        const double at = ms + kClockFraction;
        const auto pass = swing.Next(
            {ms, std::nullopt, pendulum::SessionGrid{at, session.BeatAt(at), 100}}, kLeadMs);
        if (pass.tick) ticks.push_back(*pass.tick);
    }
    ASSERT_GE(ticks.size(), 3u);
    for (std::size_t k = 0; k < ticks.size(); ++k) {
        EXPECT_EQ(ticks[k].stream, 0u);
        EXPECT_NEAR(ticks[k].instantMs, 600 * (4 + static_cast<double>(k)), 1e-9);
    }
}

}  // namespace
