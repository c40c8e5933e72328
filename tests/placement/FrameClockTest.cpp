#include "placement/FrameClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "CaseName.h"
#include "ScriptedOutput.h"

namespace {

TEST(FrameClockTest, FirstBufferStartsTheMapAtItsReading) {
    sound::FrameClock clock(48000);
    EXPECT_TRUE(std::isnan(clock.BaseMs()));
    clock.OnBuffer(5000.0, 320);
    EXPECT_EQ(clock.BufferStart(), 0);
    EXPECT_DOUBLE_EQ(clock.BaseMs(), 5000.0);
    EXPECT_DOUBLE_EQ(clock.MsPerFrame(), 1000.0 / 48000);
}

TEST(FrameClockTest, BuffersAdvanceByTheFramesOfTheBufferBefore) {
    sound::FrameClock clock(48000);
    const int sizes[] = {320, 100, 512, 7};
    std::int64_t start = 0;
    double now = 0;
    for (int frames : sizes) {
        clock.OnBuffer(now, frames);
        EXPECT_EQ(clock.BufferStart(), start);
        EXPECT_NEAR(clock.BaseMs(), 0, 1e-9);
        start += frames;
        now += frames / 48.0;
    }
}

TEST(FrameClockTest, AZeroRateOrAnEmptyBufferDividesByNothing) {
    sound::FrameClock clock(0);
    clock.OnBuffer(10.0, 0);
    clock.OnBuffer(10.0, 0);
    EXPECT_TRUE(std::isfinite(clock.MsPerFrame()));
    EXPECT_DOUBLE_EQ(clock.BaseMs(), 10.0);
}

// A stream's first buffers come back to back, each filled further ahead of the sound, until
// the server's queue is full: the count is a clock from then on.
TEST(FrameClockTest, SettlesOnceTheQueueIsFull) {
    sound::FrameClock clock(48000);
    for (int i = 0; i < 4; ++i) {
        clock.OnBuffer(1000.0 + 0.01 * i, 960);
        EXPECT_FALSE(clock.Settled());
    }
    double now = 1000.0;
    for (int i = 4; i < 20; ++i) clock.OnBuffer(now += 20.0, 960);
    EXPECT_TRUE(clock.Settled());
    // Frame 960 * 4 was filled 20 ms after the start, one buffer after frame 0 played.
    EXPECT_NEAR(clock.BaseMs(), 1000.0 - 60.0, 1e-9);
}

// A count at a clock's pace is a clock after a span; one that runs 25 % slow, as SDL's dummy
// driver does, is none.
TEST(FrameClockTest, IsAClockOnlyAtAClocksPace) {
    for (const double ppm : {0.0, 300.0, -300.0, -250000.0}) {
        ScriptedOutput device;
        device.ppm = ppm;
        device.jitterMs = 0.2;
        sound::FrameClock clock(device.framesPerSecond);
        bool everClock = false;
        for (std::int64_t buffer = 0; buffer < 1000; ++buffer) {
            clock.OnBuffer(device.CallbackTime(buffer), device.bufferFrames);
            everClock = everClock || clock.IsClock();
        }
        EXPECT_EQ(everClock, ppm > -1000) << ppm;
        EXPECT_EQ(clock.IsClock(), ppm > -1000) << ppm;
    }
}

TEST(FrameClockTest, StartsAgainAfterAStall) {
    sound::FrameClock clock(48000);
    double now = 0;
    for (int i = 0; i < 100; ++i, now += 320 / 48.0) clock.OnBuffer(now, 320);
    const double resumed = now + 500.0;
    clock.OnBuffer(resumed, 320);
    EXPECT_EQ(clock.BufferStart(), 100 * 320);
    EXPECT_DOUBLE_EQ(clock.BaseMs(), resumed - 100 * 320 / 48.0);
}

struct Conditions {
    const char* what;
    double ppm;
    double jitterMs;
    bool bursts;
    double strayLateMs;
    double withinMs;  // how near the map stays to the device's true time
};
void PrintTo(const Conditions& c, std::ostream* out) { *out << c.what; }

class FrameClockFollowsTheDevice : public ::testing::TestWithParam<Conditions> {};

// The map puts each buffer near the instant the device truly starts it, however the callbacks
// wander around that instant and whichever way the device's clock runs against the program's.
TEST_P(FrameClockFollowsTheDevice, WithinTheBoundOfItsRow) {
    const Conditions& c = GetParam();
    ScriptedOutput device;
    device.ppm = c.ppm;
    device.jitterMs = c.jitterMs;
    device.bursts = c.bursts;
    device.strayLateMs = c.strayLateMs;
    sound::FrameClock clock(device.framesPerSecond);
    const std::int64_t perSecond = std::llround(device.framesPerSecond / device.bufferFrames);
    double worst = 0;
    for (std::int64_t buffer = 0; buffer < 120 * perSecond; ++buffer) {
        clock.OnBuffer(device.CallbackTime(buffer), device.bufferFrames);
        if (buffer < 10 * perSecond) continue;
        const double frame = static_cast<double>(clock.BufferStart());
        const double mapped = clock.BaseMs() + frame * clock.MsPerFrame();
        worst = std::max(worst, std::abs(mapped - device.TrueTimeOfFrame(frame)));
    }
    EXPECT_LT(worst, c.withinMs) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Devices, FrameClockFollowsTheDevice,
    ::testing::Values(Conditions{"steady", 0, 0, false, 0, 1e-6},
                      Conditions{"jittery callbacks", 0, 0.6, false, 0, 0.05},
                      // 200 ppm of the 2 to 4 s the map looks back over: up to 0.8 ms.
                      Conditions{"fast sound card", 200, 0.1, false, 0, 0.1},
                      Conditions{"slow sound card", -200, 0.1, false, 0, 0.9},
                      Conditions{"callbacks in pairs", 40, 0.1, true, 0, 0.4},
                      Conditions{"now and then one 4 ms late", 0, 0.05, false, 4.0, 0.05}),
    [](const auto& row) { return CaseName(row.param.what); });

// Callbacks recorded through a PulseAudio null sink, whose sound runs on the program's own
// clock: a straight line at the nominal frame length. On a busy machine the server passes its
// requests on late, by 2 to 15 ms, now and then or for seconds at a time; the map, which places
// the picture and a tick that has no frame, stays within a quarter of a millisecond.
class FrameClockOnRecordedCallbacks : public ::testing::TestWithParam<const char*> {};

TEST_P(FrameClockOnRecordedCallbacks, StaysWithinAQuarterOfAMillisecond) {
    std::ifstream recording(std::string(CALLBACKS_DIR "/") + GetParam() + ".txt");
    ASSERT_TRUE(recording) << GetParam();
    recording.ignore(1000, '\n');
    sound::FrameClock clock(48000);
    std::vector<double> base;
    long long us = 0;
    int frames = 0;
    while (recording >> us >> frames) {
        const double ms = static_cast<double>(us) / 1000;
        clock.OnBuffer(ms, frames);
        // The minute a benchmark records, from 14 s after the output opened.
        if (ms >= 14000 && ms <= 74000) base.push_back(clock.BaseMs());
    }
    ASSERT_GT(base.size(), 2000u) << GetParam();
    const auto [low, high] = std::minmax_element(base.begin(), base.end());
    EXPECT_LT(*high - *low, 0.25) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Recordings, FrameClockOnRecordedCallbacks,
                         ::testing::Values("idle-player", "busy-player", "busy-program",
                                           "busy-program-two-patterns"),
                         [](const auto& row) { return CaseName(row.param); });

}  // namespace
