#include "placement/TickMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "CaseName.h"
#include "ScriptedOutput.h"

namespace {

// A mono 16-bit output on a scripted clock that keeps everything the mixer played.
class FakeOutput {
  public:
    explicit FakeOutput(ScriptedOutput device = {})
        : device_(device), mixer_(2, 0, device.framesPerSecond) {}

    void RunBuffers(int count) {
        std::vector<std::uint8_t> buffer(static_cast<std::size_t>(device_.bufferFrames) * 2);
        for (int i = 0; i < count; ++i, ++buffers_) {
            mixer_.Render(buffer.data(), device_.bufferFrames, device_.CallbackTime(buffers_));
            const std::size_t old = played.size();
            played.resize(old + device_.bufferFrames);
            std::memcpy(played.data() + old, buffer.data(), buffer.size());
        }
    }
    // Runs until the frame `frame` has been played.
    void RunThrough(std::int64_t frame) {
        while (static_cast<std::int64_t>(played.size()) <= frame) RunBuffers(1);
    }
    void Schedule(const std::vector<std::int16_t>& samples, std::int64_t startFrame,
                  double fillMs = std::nan(""), double beatMs = std::nan("")) {
        auto tick = std::make_unique<sound::Tick>();
        tick->pcm.resize(samples.size() * 2);
        if (!samples.empty()) std::memcpy(tick->pcm.data(), samples.data(), tick->pcm.size());
        tick->startFrame = startFrame;
        tick->fillMs = fillMs;
        tick->beatMs = beatMs;
        mixer_.Schedule(std::move(tick));
    }
    void Cancel() { mixer_.Cancel(); }
    // The output writes a refill over the end of what it has played, as a sound server writes
    // over what it holds; returns the frames written over.
    int Refill(int capacity, double replaceableFromMs, int align = 1) {
        std::vector<std::int16_t> again(static_cast<std::size_t>(capacity));
        const int frames = mixer_.Refill(reinterpret_cast<std::uint8_t*>(again.data()), capacity,
                                         replaceableFromMs, align);
        std::copy(again.begin(), again.begin() + frames, played.end() - frames);
        return frames;
    }
    const ScriptedOutput& Device() const { return device_; }
    sound::TickMixer::Frames LastStarted() const { return mixer_.LastStarted(); }
    std::int64_t NextBufferStart() const { return static_cast<std::int64_t>(played.size()); }

    std::vector<std::int16_t> played;

  private:
    ScriptedOutput device_;
    sound::TickMixer mixer_;
    std::int64_t buffers_ = 0;
};

// Samples 1, 2, 3, ...: every frame of a tick tells where in the tick it came from.
std::vector<std::int16_t> Ramp(int length, int from = 1) {
    std::vector<std::int16_t> samples(length);
    for (int i = 0; i < length; ++i) samples[i] = static_cast<std::int16_t>(from + i);
    return samples;
}

// Index of the first non-silent frame at or after `from`, or -1.
std::int64_t FirstSound(const std::vector<std::int16_t>& played, std::int64_t from = 0) {
    for (std::int64_t i = from; i < static_cast<std::int64_t>(played.size()); ++i)
        if (played[i] != 0) return i;
    return -1;
}

class TickPlacement : public ::testing::TestWithParam<int> {};

// A tick due inside a later buffer starts exactly at its frame, at any offset in the buffer,
// and carries on into the next buffer where it is longer than what is left.
TEST_P(TickPlacement, StartsAtItsOwnFrameInsideTheBuffer) {
    FakeOutput output;
    output.RunBuffers(3);
    const std::int64_t target = output.NextBufferStart() + 2 * 320 + GetParam();
    output.Schedule(Ramp(400), target);
    output.RunThrough(target + 400);
    ASSERT_EQ(FirstSound(output.played), target);
    for (int i = 0; i < 400; ++i) ASSERT_EQ(output.played[target + i], i + 1) << i;
    EXPECT_EQ(output.played[target + 400], 0);
    EXPECT_EQ(output.LastStarted().first, target);
    EXPECT_EQ(output.LastStarted().end, target + 400);
}

INSTANTIATE_TEST_SUITE_P(Offsets, TickPlacement, ::testing::Values(0, 1, 159, 318, 319));

TEST(TickMixerTest, ALateTickStartsAtTheStartOfTheNextBuffer) {
    FakeOutput output;
    output.RunBuffers(10);
    const std::int64_t next = output.NextBufferStart();
    output.Schedule(Ramp(50), next - 1000);
    output.RunBuffers(1);
    EXPECT_EQ(FirstSound(output.played), next);
    EXPECT_EQ(output.played[next], 1);
}

TEST(TickMixerTest, SilenceUntilTheFirstTickAndAfterItEnds) {
    FakeOutput output;
    output.RunBuffers(4);
    EXPECT_EQ(FirstSound(output.played), -1);
    output.Schedule(Ramp(10), 0);
    output.RunBuffers(4);
    const std::int64_t start = FirstSound(output.played);
    ASSERT_GE(start, 0);
    EXPECT_EQ(FirstSound(output.played, start + 10), -1);
}

TEST(TickMixerTest, ANewTickCutsOffThePlayingOneAtItsOwnFrame) {
    FakeOutput output;
    output.RunBuffers(2);
    const std::int64_t first = output.NextBufferStart() + 320 + 5;
    output.Schedule(Ramp(2000), first);
    output.RunThrough(first + 100);
    const std::int64_t second = output.NextBufferStart() + 320 + 77;
    output.Schedule(Ramp(30, -100), second);
    output.RunThrough(second + 2000);

    for (std::int64_t i = first; i < second; ++i) ASSERT_EQ(output.played[i], i - first + 1);
    for (int i = 0; i < 30; ++i) ASSERT_EQ(output.played[second + i], -100 + i);
    EXPECT_EQ(FirstSound(output.played, second + 30), -1);
}

// A file that decodes to no samples at all is a tick of no bytes: it cuts off the one playing
// and sounds as silence (the sanitizers see any copy from its empty buffer).
TEST(TickMixerTest, AnEmptyTickCutsOffThePlayingOneAndSoundsAsSilence) {
    FakeOutput output;
    output.RunBuffers(2);
    const std::int64_t first = output.NextBufferStart() + 320;
    output.Schedule(Ramp(4000), first);
    output.RunThrough(first + 10);
    const std::int64_t cut = output.NextBufferStart() + 320 + 3;
    output.Schedule({}, cut);
    output.RunThrough(cut + 4000);

    EXPECT_EQ(output.played[cut - 1], cut - 1 - first + 1);
    EXPECT_EQ(FirstSound(output.played, cut), -1);
}

TEST(TickMixerTest, ATickHandedOverBeforeTheLastOneStartedReplacesIt) {
    FakeOutput output;
    output.RunBuffers(2);
    const std::int64_t later = output.NextBufferStart() + 1000;
    output.Schedule(Ramp(10, 500), later);
    output.RunBuffers(1);
    output.Schedule(Ramp(10, 900), later + 48);
    output.RunBuffers(10);
    const std::int64_t start = FirstSound(output.played);
    ASSERT_GE(start, 0);
    EXPECT_EQ(output.played[start], 900);
    EXPECT_EQ(FirstSound(output.played, start + 10), -1);
}

// The tick handed over again for the beat already sounding (its sound changed after its first
// frame was filled) never starts in Render: without a refill the one sounding plays on, and
// nothing starts twice.
TEST(TickMixerTest, ATickForTheBeatAlreadySoundingNeverStartsByItself) {
    FakeOutput output;
    output.RunBuffers(2);
    const std::int64_t first = output.NextBufferStart() + 100;
    output.Schedule(Ramp(1000), first, std::nan(""), 1234.5);
    output.RunThrough(first + 10);
    output.Schedule(Ramp(1000, 5000), first, std::nan(""), 1234.5);
    output.RunThrough(first + 2000);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(output.played[first + i], i + 1) << i;
    EXPECT_EQ(FirstSound(output.played, first + 1000), -1);
}

struct RefillCase {
    const char* what;
    double boundAfterFirstMs;  // the first frame the output can replace, from the tick's first
    int capacity;              // frames the output offers
    bool writtenOver;
};
void PrintTo(const RefillCase& c, std::ostream* out) { *out << c.what; }

class TickRefill : public ::testing::TestWithParam<RefillCase> {};

// A tick for the beat sounding, handed over after that tick's first frames were filled: a
// refill writes it over them from that first frame on, and it plays on from there, where the
// output can still replace that frame (it was filled on the map at or after the bound) and
// offers room for every frame from it to the last one filled; otherwise the tick sounding
// plays on whole and the new one is dropped.
TEST_P(TickRefill, WritesTheNewTickOverTheOneSoundingWhereTheOutputCanStillReplaceIt) {
    const RefillCase& c = GetParam();
    FakeOutput output;
    output.RunBuffers(10);
    const std::int64_t first = output.NextBufferStart() + 100;
    output.Schedule(Ramp(1000), first, std::nan(""), 1234.5);
    output.RunThrough(first + 500);  // two buffers of it filled
    const auto filled = static_cast<std::int64_t>(output.played.size());
    output.Schedule(Ramp(600, 5000), first, std::nan(""), 1234.5);
    // The instant the first frame was filled, on the device's own clock (no jitter).
    const double firstFilledMs = output.Device().TrueTimeOfFrame(static_cast<double>(first));
    const int frames = output.Refill(c.capacity, firstFilledMs + c.boundAfterFirstMs);
    output.RunThrough(first + 2000);
    if (c.writtenOver) {
        EXPECT_EQ(frames, filled - first);
        for (int i = 0; i < 600; ++i) ASSERT_EQ(output.played[first + i], 5000 + i) << i;
        EXPECT_EQ(FirstSound(output.played, first + 600), -1);
        // What a STOP lets play to its end: the new tick.
        EXPECT_EQ(output.LastStarted().first, first);
        EXPECT_EQ(output.LastStarted().end, first + 600);
    } else {
        EXPECT_EQ(frames, 0);
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(output.played[first + i], i + 1) << i;
        EXPECT_EQ(FirstSound(output.played, first + 1000), -1);
        EXPECT_EQ(output.LastStarted().end, first + 1000);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, TickRefill,
    ::testing::Values(RefillCase{"bound well before the first frame", -20, 4096, true},
                      RefillCase{"bound half a ms before it", -0.5, 4096, true},
                      RefillCase{"bound half a ms after it", 0.5, 4096, false},
                      RefillCase{"bound on the last frame filled", 10, 4096, false},
                      RefillCase{"room for every frame filled from it", -20, 540, true},
                      RefillCase{"room for one frame less", -20, 539, false}),
    [](const auto& row) { return CaseName(row.param.what); });

// A refill that starts at a whole buffer (an output that writes over its blocks whole) fills
// the frames of that buffer before the tick's first again as they were: the tail of the tick it
// cut off, whether that one began in an earlier block or in the same one (silence before it).
struct CutOff {
    int gap;    // frames from the first frame of the tick cut off to the tick's
    int align;  // the output's blocks
};
class RefillFromTheBufferStart : public ::testing::TestWithParam<CutOff> {};

TEST_P(RefillFromTheBufferStart, KeepsWhatWasFilledBeforeTheTick) {
    FakeOutput output;
    output.RunBuffers(10);
    const std::int64_t before = output.NextBufferStart() + 30;
    output.Schedule(Ramp(2000, 100), before, std::nan(""), 1000);
    output.RunThrough(before);
    const std::int64_t first = before + GetParam().gap;
    output.Schedule(Ramp(1000), first, std::nan(""), 1500);
    output.RunThrough(first + 400);
    output.Schedule(Ramp(600, 5000), first, std::nan(""), 1500);
    const auto filled = static_cast<std::int64_t>(output.played.size());
    const int align = GetParam().align;
    const std::int64_t from = first - first % align;
    EXPECT_EQ(output.Refill(4096, 0, align), filled - from);
    output.RunThrough(first + 2000);
    for (std::int64_t f = from; f < first; ++f)
        ASSERT_EQ(output.played[f], f < before ? 0 : 100 + (f - before)) << f;
    for (int i = 0; i < 600; ++i) ASSERT_EQ(output.played[first + i], 5000 + i) << i;
    EXPECT_EQ(FirstSound(output.played, first + 600), -1);
}

// Buffers are 320 frames: the tick cut off began in the block before, or in the same block of
// two buffers.
INSTANTIATE_TEST_SUITE_P(CutOffs, RefillFromTheBufferStart,
                         ::testing::Values(CutOff{500, 320}, CutOff{340, 640}));

// A refill with no tick handed over for the beat sounding writes nothing, and the tick handed
// over for the next beat still starts at its own frame.
TEST(TickMixerTest, ARefillWithoutATickForTheBeatSoundingLeavesEverything) {
    FakeOutput output;
    output.RunBuffers(10);
    EXPECT_EQ(output.Refill(4096, 0), 0);  // nothing played yet
    const std::int64_t first = output.NextBufferStart() + 100;
    output.Schedule(Ramp(300), first, std::nan(""), 1000);
    output.RunThrough(first + 10);
    const std::int64_t next = output.NextBufferStart() + 700;
    output.Schedule(Ramp(300, 5000), next, std::nan(""), 1500);
    EXPECT_EQ(output.Refill(4096, 0), 0);
    output.RunThrough(next + 1000);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(output.played[first + i], 1 + i) << i;
    EXPECT_EQ(FirstSound(output.played, first + 300), next);
    EXPECT_EQ(output.played[next + 299], 5299);
}

// A tick with only its instant, handed over before the stream's first buffer: it waits for the
// map and starts at the frame filled at that instant.
TEST(TickMixerTest, ATickAtAnInstantWaitsForTheMapAndGoesToItsFrame) {
    const ScriptedOutput device;
    FakeOutput output(device);
    output.Schedule(Ramp(100), 0, device.startMs + 50);
    output.RunBuffers(20);
    EXPECT_EQ(FirstSound(output.played), 2400);
    EXPECT_EQ(output.played[2400 + 99], 100);
}

TEST(TickMixerTest, FillsSilenceWithTheOutputsSilenceValue) {
    sound::TickMixer mixer(1, 0x80, 48000);
    std::vector<std::uint8_t> buffer(64, 0x11);
    mixer.Render(buffer.data(), 64, 0.0);
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(64, 0x80));
}

TEST(TickMixerTest, CancelDropsTheTickWaitingAndLetsThePlayingOneRingOut) {
    FakeOutput output;
    output.RunBuffers(2);
    EXPECT_EQ(output.LastStarted().end, output.LastStarted().first);  // none yet
    const std::int64_t first = output.NextBufferStart() + 100;
    output.Schedule(Ramp(1000), first);
    output.RunThrough(first + 10);
    output.Schedule(Ramp(10, 900), output.NextBufferStart() + 2000);
    output.RunBuffers(1);  // the second tick now waits in the audio thread's hands
    output.Cancel();
    output.RunBuffers(20);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(output.played[first + i], i + 1) << i;
    EXPECT_EQ(FirstSound(output.played, first + 1000), -1);
    // What a STOP lets play to its end.
    EXPECT_EQ(output.LastStarted().first, first);
    EXPECT_EQ(output.LastStarted().end, first + 1000);
}

}  // namespace

// The longest tick the player decodes outlasts the slowest beat, 2.73 s at 22 per minute, so
// the next beat cuts every tick off before it ends, and little more is decoded in vain.
TEST(LongestTick, OutlastsTheSlowestBeatAndLittleMore) {
    EXPECT_GE(sound::kMaxTickMs, 60000 / 22 + 1);
    EXPECT_LE(sound::kMaxTickMs, 3000);
}
