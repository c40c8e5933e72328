#include "placement/FrameMap.h"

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

TEST(FrameMapTest, FirstBufferStartsTheMapAtItsReading) {
    sound::FrameMap map(48000);
    EXPECT_TRUE(std::isnan(map.BaseMs()));
    map.OnBuffer(5000.0, 320);
    EXPECT_EQ(map.BufferStart(), 0);
    EXPECT_DOUBLE_EQ(map.BaseMs(), 5000.0);
    EXPECT_DOUBLE_EQ(map.MsPerFrame(), 1000.0 / 48000);
}

TEST(FrameMapTest, BuffersAdvanceByTheFramesOfTheBufferBefore) {
    sound::FrameMap map(48000);
    const int sizes[] = {320, 100, 512, 7};
    std::int64_t start = 0;
    double now = 0;
    for (int frames : sizes) {
        map.OnBuffer(now, frames);
        EXPECT_EQ(map.BufferStart(), start);
        EXPECT_NEAR(map.BaseMs(), 0, 1e-9);
        start += frames;
        now += frames / 48.0;
    }
}

TEST(FrameMapTest, AZeroRateOrAnEmptyBufferDividesByNothing) {
    sound::FrameMap map(0);
    map.OnBuffer(10.0, 0);
    map.OnBuffer(10.0, 0);
    EXPECT_TRUE(std::isfinite(map.MsPerFrame()));
    EXPECT_DOUBLE_EQ(map.BaseMs(), 10.0);
}

// A stream's first buffers come back to back, each filled further ahead of the sound, until
// the server's queue is full: the map settles then.
TEST(FrameMapTest, SettlesOnceTheQueueIsFull) {
    sound::FrameMap map(48000);
    for (int i = 0; i < 4; ++i) {
        map.OnBuffer(1000.0 + 0.01 * i, 960);
        EXPECT_FALSE(map.Settled());
    }
    double now = 1000.0;
    for (int i = 4; i < 20; ++i) map.OnBuffer(now += 20.0, 960);
    EXPECT_TRUE(map.Settled());
    // Frame 960 * 4 was filled 20 ms after the start, one buffer after frame 0 played.
    EXPECT_NEAR(map.BaseMs(), 1000.0 - 60.0, 1e-9);
}

// A count at a clock's pace keeps pace after a span; one that runs 25 % slow, as SDL's dummy
// driver does, never.
TEST(FrameMapTest, KeepsPaceOnlyAtAClocksPace) {
    for (const double ppm : {0.0, 300.0, -300.0, -250000.0}) {
        ScriptedOutput device;
        device.ppm = ppm;
        device.jitterMs = 0.2;
        sound::FrameMap map(device.framesPerSecond);
        bool everKeptPace = false;
        for (std::int64_t buffer = 0; buffer < 1000; ++buffer) {
            map.OnBuffer(device.CallbackTime(buffer), device.bufferFrames);
            everKeptPace = everKeptPace || map.KeepsPace();
        }
        EXPECT_EQ(everKeptPace, ppm > -1000) << ppm;
        EXPECT_EQ(map.KeepsPace(), ppm > -1000) << ppm;
    }
}

TEST(FrameMapTest, StartsAgainAfterAStall) {
    sound::FrameMap map(48000);
    double now = 0;
    for (int i = 0; i < 100; ++i, now += 320 / 48.0) map.OnBuffer(now, 320);
    const double resumed = now + 500.0;
    map.OnBuffer(resumed, 320);
    EXPECT_EQ(map.BufferStart(), 100 * 320);
    EXPECT_DOUBLE_EQ(map.BaseMs(), resumed - 100 * 320 / 48.0);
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

class FrameMapFollowsTheDevice : public ::testing::TestWithParam<Conditions> {};

// The map puts each buffer near the instant the device truly starts it, however the callbacks
// wander around that instant and whichever way the device's clock runs against the program's.
TEST_P(FrameMapFollowsTheDevice, WithinTheBoundOfItsRow) {
    const Conditions& c = GetParam();
    ScriptedOutput device;
    device.ppm = c.ppm;
    device.jitterMs = c.jitterMs;
    device.bursts = c.bursts;
    device.strayLateMs = c.strayLateMs;
    sound::FrameMap map(device.framesPerSecond);
    const std::int64_t perSecond = std::llround(device.framesPerSecond / device.bufferFrames);
    double worst = 0;
    for (std::int64_t buffer = 0; buffer < 120 * perSecond; ++buffer) {
        map.OnBuffer(device.CallbackTime(buffer), device.bufferFrames);
        if (buffer < 10 * perSecond) continue;
        const double frame = static_cast<double>(map.BufferStart());
        const double mapped = map.BaseMs() + frame * map.MsPerFrame();
        worst = std::max(worst, std::abs(mapped - device.TrueTimeOfFrame(frame)));
    }
    EXPECT_LT(worst, c.withinMs) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Devices, FrameMapFollowsTheDevice,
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
class FrameMapOnRecordedCallbacks : public ::testing::TestWithParam<const char*> {};

TEST_P(FrameMapOnRecordedCallbacks, StaysWithinAQuarterOfAMillisecond) {
    std::ifstream recording(std::string(CALLBACKS_DIR "/") + GetParam() + ".txt");
    ASSERT_TRUE(recording) << GetParam();
    recording.ignore(1000, '\n');
    sound::FrameMap map(48000);
    std::vector<double> base;
    long long us = 0;
    int frames = 0;
    while (recording >> us >> frames) {
        const double ms = static_cast<double>(us) / 1000;
        map.OnBuffer(ms, frames);
        // The minute a benchmark records, from 14 s after the output opened.
        if (ms >= 14000 && ms <= 74000) base.push_back(map.BaseMs());
    }
    ASSERT_GT(base.size(), 2000u) << GetParam();
    const auto [low, high] = std::minmax_element(base.begin(), base.end());
    EXPECT_LT(*high - *low, 0.25) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Recordings, FrameMapOnRecordedCallbacks,
                         ::testing::Values("idle-player", "busy-player", "busy-program",
                                           "busy-program-two-patterns"),
                         [](const auto& row) { return CaseName(row.param); });

}  // namespace
