#include "sound/FrameClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "CaseName.h"
#include "ScriptedOutput.h"

namespace {

TEST(FrameClockTest, FirstBufferStartsTheMapAtItsReading) {
    sound::FrameClock clock(48000);
    clock.OnBuffer(5000.0, 320);
    EXPECT_EQ(clock.BufferStart(), 0);
    EXPECT_DOUBLE_EQ(clock.TimeOfFrame(0), 5000.0);
    EXPECT_DOUBLE_EQ(clock.TimeOfFrame(480), 5010.0);
    EXPECT_EQ(clock.FrameAt(5010.0), 480);
}

TEST(FrameClockTest, FrameAtRoundsToTheNearestFrame) {
    sound::FrameClock clock(48000);
    clock.OnBuffer(0.0, 320);
    EXPECT_EQ(clock.FrameAt(clock.TimeOfFrame(100.49)), 100);
    EXPECT_EQ(clock.FrameAt(clock.TimeOfFrame(100.51)), 101);
    EXPECT_EQ(clock.FrameAt(clock.TimeOfFrame(-3.2)), -3);
}

TEST(FrameClockTest, BuffersAdvanceByTheFramesOfTheBufferBefore) {
    sound::FrameClock clock(48000);
    const int sizes[] = {320, 100, 512, 7};
    std::int64_t start = 0;
    double now = 0;
    for (int frames : sizes) {
        clock.OnBuffer(now, frames);
        EXPECT_EQ(clock.BufferStart(), start);
        EXPECT_NEAR(clock.TimeOfFrame(static_cast<double>(start)), now, 1e-9);
        start += frames;
        now += frames / 48.0;
    }
}

TEST(FrameClockTest, StartsAgainAfterAStall) {
    sound::FrameClock clock(48000);
    double now = 0;
    for (int i = 0; i < 100; ++i, now += 320 / 48.0) clock.OnBuffer(now, 320);
    const double resumed = now + 500.0;
    clock.OnBuffer(resumed, 320);
    EXPECT_EQ(clock.BufferStart(), 100 * 320);
    EXPECT_DOUBLE_EQ(clock.TimeOfFrame(100 * 320), resumed);
    EXPECT_DOUBLE_EQ(clock.MsPerFrame(), 1000.0 / 48000);
}

struct Conditions {
    const char* what;
    double ppm;
    double jitterMs;
    bool bursts;
    double strayLateMs;
    double shiftMs;  // the device's timeline moves by this 10 s into the measured minute
    int bufferFrames = 320;
    double stallMs = 0;  // the callbacks are held up this long 10 s into the measured minute
    // The callbacks, not the sound, move by this 10 s into the measured minute; the map need
    // not follow them at once, and is checked for the second after.
    double callbackMoveMs = 0;
};

class FrameClockFollowsTheDevice : public ::testing::TestWithParam<Conditions> {};

// After the loop has settled, the map puts each buffer within a fraction of a sample of the
// instant the device truly plays it, however the callbacks wander around that instant.
TEST_P(FrameClockFollowsTheDevice, WithinASample) {
    const Conditions& c = GetParam();
    ScriptedOutput device;
    device.ppm = c.ppm;
    device.jitterMs = c.jitterMs;
    device.bursts = c.bursts;
    device.strayLateMs = c.strayLateMs;
    device.bufferFrames = c.bufferFrames;
    const std::int64_t perSecond = std::llround(device.framesPerSecond / c.bufferFrames);
    device.shiftFromBuffer = c.shiftMs != 0 ? 70 * perSecond : -1;
    device.shiftMs = c.shiftMs;
    device.stallFromBuffer = c.stallMs != 0 ? 70 * perSecond : -1;
    device.stallMs = c.stallMs;
    device.callbackMoveFromBuffer = c.callbackMoveMs != 0 ? 70 * perSecond : -1;
    device.callbackMoveMs = c.callbackMoveMs;
    sound::FrameClock clock(device.framesPerSecond);

    const std::int64_t settle = 60 * perSecond;
    double worst = 0;
    double settling = 0;
    const std::int64_t end = c.callbackMoveMs != 0 ? 71 * perSecond : 2 * settle;
    for (std::int64_t buffer = 0; buffer < end; ++buffer) {
        clock.OnBuffer(device.CallbackTime(buffer), device.bufferFrames);
        // After a shift, the map may take a tenth of a second to move along, to within the
        // callbacks' jitter, and two seconds to settle; a stall moves it not.
        if (buffer < settle ||
            (buffer >= device.shiftFromBuffer && buffer < device.shiftFromBuffer + perSecond / 10))
            continue;
        const double frame = static_cast<double>(clock.BufferStart()) + c.bufferFrames / 2;
        const double off = std::abs(clock.TimeOfFrame(frame) - device.TrueTimeOfFrame(frame));
        if (buffer >= device.shiftFromBuffer && buffer < device.shiftFromBuffer + 2 * perSecond)
            settling = std::max(settling, off);
        else
            worst = std::max(worst, off);
    }
    const double oneSampleMs = 1000.0 / device.framesPerSecond;
    EXPECT_LT(worst, oneSampleMs) << c.what;
    // A stall long enough to start the map again leaves it off until the callbacks after it
    // have settled; a shorter one leaves it within the jitter.
    if (c.stallMs < 100) {
        EXPECT_LT(settling, c.jitterMs + oneSampleMs) << c.what;
    }
    EXPECT_NEAR(clock.MsPerFrame() * (1 + c.ppm * 1e-6), oneSampleMs, 5e-6 * oneSampleMs) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Devices, FrameClockFollowsTheDevice,
    ::testing::Values(
        Conditions{"steady", 0, 0, false, 0, 0},
        Conditions{"jittery callbacks", 0, 0.6, false, 0, 0},
        Conditions{"fast sound card", 150, 0, false, 0, 0},
        Conditions{"slow sound card, jittery", -150, 0.6, false, 0, 0},
        Conditions{"callbacks in pairs", 40, 0.1, true, 0, 0},
        Conditions{"now and then one 4 ms late", 0, 0.05, false, 4.0, 0},
        Conditions{"ran dry once, 5 ms of silence", 20, 0.05, false, 0, 5.0},
        Conditions{"held up 8 ms, then 0.4 ms earlier for good, jittery", 0, 0.1, false, 0, -0.4,
                   320, 8.0},
        Conditions{"small buffers, the callbacks alone move 0.1 ms", 0, 0.02, false, 0, 0, 120, 0,
                   0.1},
        Conditions{"small buffers, ran dry once", 20, 0.05, false, 0, 3.0, 120},
        Conditions{"small buffers, held up 20 ms once", 20, 0.05, false, 0, 0, 120, 20.0},
        Conditions{"held up 40 ms once", 0, 0.05, false, 0, 0, 320, 40.0},
        Conditions{"large buffers, held up 150 ms, ran dry: 62 ms later for good", 0, 0.05, false,
                   0, 62.0, 960, 150.0},
        Conditions{"small buffers, held up 12 ms, then 4 ms later for good", 20, 0.05, false, 0,
                   4.3, 120, 12.0},
        Conditions{"large buffers, held up 8 ms, then the callbacks alone 0.2 ms later", 0, 0.05,
                   false, 0, 0, 960, 8.0, 0.2},
        Conditions{"large buffers, held up 8 ms, then the callbacks alone 11 ms later", 0, 0.05,
                   false, 0, 0, 960, 8.0, 11.0}),
    [](const auto& row) { return CaseName(row.param.what); });

// Callbacks recorded through a PulseAudio null sink, whose sound runs on the program's own
// clock: a straight line at the nominal frame length. On a busy machine the server passes its
// requests on late, by 2 to 15 ms, now and then or for seconds at a time.
class FrameClockOnRecordedCallbacks : public ::testing::TestWithParam<const char*> {};

TEST_P(FrameClockOnRecordedCallbacks, StaysWithinATenthOfAMillisecondOfALine) {
    std::ifstream recording(std::string(CALLBACKS_DIR "/") + GetParam() + ".txt");
    ASSERT_TRUE(recording) << GetParam();
    recording.ignore(1000, '\n');
    sound::FrameClock clock(48000);
    std::vector<double> at, off;
    long long us = 0;
    int frames = 0;
    while (recording >> us >> frames) {
        const double ms = static_cast<double>(us) / 1000;
        clock.OnBuffer(ms, frames);
        // The minute a benchmark records, from 14 s after the output opened.
        if (ms < 14000 || ms > 74000) continue;
        const double frame = static_cast<double>(clock.BufferStart());
        at.push_back(ms);
        off.push_back(clock.TimeOfFrame(frame) - frame / 48.0);
    }
    ASSERT_GT(at.size(), 2000u) << GetParam();
    const double n = static_cast<double>(at.size());
    double mt = 0, mo = 0;
    for (std::size_t i = 0; i < at.size(); ++i) {
        mt += at[i] / n;
        mo += off[i] / n;
    }
    double stt = 0, sto = 0;
    for (std::size_t i = 0; i < at.size(); ++i) {
        stt += (at[i] - mt) * (at[i] - mt);
        sto += (at[i] - mt) * (off[i] - mo);
    }
    const double tilt = sto / stt;
    double worst = 0;
    for (std::size_t i = 0; i < at.size(); ++i)
        worst = std::max(worst, std::abs(off[i] - mo - tilt * (at[i] - mt)));
    EXPECT_LT(worst, 0.1) << GetParam();
    EXPECT_LT(std::abs(tilt), 20e-6) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Recordings, FrameClockOnRecordedCallbacks,
                         ::testing::Values("idle-player", "busy-player", "busy-program",
                                           "busy-program-two-patterns"),
                         [](const auto& row) { return CaseName(row.param); });

}  // namespace
