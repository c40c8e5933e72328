/*
 * Writes sound files to a temporary folder, decodes them with DecodeWav for a 48 kHz, 16-bit
 * stereo device, and checks the length and level of what comes back. The generated sounds hold one
 * steady level per channel, so a result can be judged by its frame count and two numbers, whatever
 * the file's rate or sample format. Two tables of cases each feed one test body, for short or
 * broken files and for very long ones. Separate tests cover paths that are not regular files, the
 * limit on bytes read, and the rounding in FramesIn.
 */
#include "platform/WavDecoder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "CaseName.h"
#include "SoundFiles.h"

namespace {

// What the decoder is asked for at most: about a tick at the slowest tempo.
constexpr std::int64_t kLongestMs = 2500;

SDL_AudioSpec Stereo16At48k() {
    SDL_AudioSpec spec{};
    spec.freq = 48000;
    spec.format = AUDIO_S16SYS;
    spec.channels = 2;
    return spec;
}

// Works as a plain copy because AUDIO_S16SYS is in the machine's own byte order. The result is
// interleaved: sample 2f is the left and 2f + 1 the right of frame f. The division drops an odd
// last byte.
std::vector<std::int16_t> AsS16(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::int16_t> samples(bytes.size() / 2);
    // An empty vector's data() may be null, which memcpy must not be given.
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

struct WavCase {
    const char* what;
    // A function rather than the bytes themselves, so a file is built only when its own case runs.
    std::function<std::vector<unsigned char>()> bytes;
    int frames;   // expected frames on the device; 0 for silence
    double left;  // expected steady level of each channel
    double right;
};
void PrintTo(const WavCase& c, std::ostream* out) { *out << c.what; }

class WavDecoderTest : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavDecoderTest, DecodesToTheDeviceFormatOrGivesNothing) {
    const WavCase& c = GetParam();
    TempFolder folder;
    const std::string path = folder.Write("t.wav", c.bytes());
    const std::vector<std::int16_t> pcm =
        AsS16(platform::DecodeWav(path, Stereo16At48k(), kLongestMs));
    // Zero frames means that the decoder must return an empty vector; silence that has a length is
    // written as a frame count with levels of 0 instead.
    if (c.frames == 0) {
        EXPECT_TRUE(pcm.empty()) << c.what;
        return;
    }
    // Two samples make a frame. The slack of two frames is for rate conversion, which need not
    // land on the exact count.
    ASSERT_NEAR(static_cast<int>(pcm.size() / 2), c.frames, 2) << c.what;
    // Away from the ends, which a resampler softens, every frame holds the levels.
    for (std::size_t f = 16; f + 16 < pcm.size() / 2; ++f) {
        // A level of 0.5 is 16384 here, and 80 is about a quarter of a percent of full scale. The
        // assertion ends the test at the first wrong frame instead of reporting hundreds.
        ASSERT_NEAR(pcm[2 * f], c.left * 32768, 80) << c.what << " frame " << f;
        ASSERT_NEAR(pcm[2 * f + 1], c.right * 32768, 80) << c.what << " frame " << f;
    }
}

std::vector<unsigned char> Steady(synth::WavFormat format, std::vector<double> levels, int frames) {
    return SteadyWav(format, levels, frames);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::vector<unsigned char> Garbage() {
    std::vector<unsigned char> bytes(3000);
    // A fixed formula, so each run sees the same bytes: 11, 48, 85 and so on, which is not the
    // RIFF signature a WAV file starts with.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 37 + 11);
    return bytes;
}

// The cut comes after the file is built, so the header still announces 480 frames. A length of 44
// + 2 * 300 keeps the 44 header bytes and 300 mono frames of two bytes.
std::vector<unsigned char> Truncated(std::size_t length) {
    std::vector<unsigned char> bytes = Steady({}, {0.5}, 480);
    bytes.resize(length);
    return bytes;
}

std::vector<unsigned char> WithFormatTag(int tag) {
    std::vector<unsigned char> bytes = Steady({}, {0.5}, 480);
    // The format tag is stored low byte first at offset 20 of the header: 0x1234 becomes 0x34,
    // then 0x12.
    bytes[20] = static_cast<unsigned char>(tag);
    bytes[21] = static_cast<unsigned char>(tag >> 8);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, WavDecoderTest,
    ::testing::Values(WavCase{"16-bit mono",
                              [] {
                                  return Steady({1, 48000, 16}, {0.5}, 480);
                              },
                              480, 0.5, 0.5},
                      WavCase{"16-bit stereo",
                              [] {
                                  return Steady({2, 48000, 16}, {0.5, -0.25}, 480);
                              },
                              480, 0.5, -0.25},
                      WavCase{"8-bit mono",
                              [] {
                                  return Steady({1, 48000, 8}, {0.5}, 480);
                              },
                              480, 0.5, 0.5},
                      WavCase{"24-bit stereo",
                              [] {
                                  return Steady({2, 48000, 24}, {-0.5, 0.25}, 480);
                              },
                              480, -0.5, 0.25},
                      WavCase{"32-bit integer",
                              [] {
                                  return Steady({1, 48000, 32}, {0.25}, 480);
                              },
                              480, 0.25, 0.25},
                      WavCase{"32-bit float stereo",
                              [] {
                                  return Steady({2, 48000, 32, true}, {0.25, 0.5}, 480);
                              },
                              480, 0.25, 0.5},
                      // SDL's conversion turns a NaN into full scale; they are silence.
                      WavCase{"float NaN and infinity",
                              [] {
                                  // Still 480 frames: the bad samples become zeros and the sound
                                  // keeps its length, unlike the unreadable files below, which
                                  // give an empty result.
                                  return Steady({2, 48000, 32, true}, {kNaN, kInf}, 480);
                              },
                              480, 0, 0},
                      WavCase{"float minus infinity beside a finite channel",
                              [] {
                                  // Replacement goes sample by sample, so the right channel keeps
                                  // its 0.5 in the same frames where the left is silenced.
                                  return Steady({2, 48000, 32, true}, {-kInf, 0.5}, 480);
                              },
                              480, 0, 0.5},
                      WavCase{"float NaN at 44.1 kHz, resampled",
                              [] {
                                  // Resampling blends neighbouring samples, so a NaN has to be
                                  // gone before that step or it would spread into the output.
                                  return Steady({1, 44100, 32, true}, {kNaN}, 441);
                              },
                              480, 0, 0},
                      WavCase{"44.1 kHz, resampled",
                              [] {
                                  // 441 frames at 44.1 kHz last 10 ms, which is 480 frames at 48
                                  // kHz.
                                  return Steady({1, 44100, 16}, {0.5}, 441);
                              },
                              480, 0.5, 0.5},
                      WavCase{"22.05 kHz stereo, resampled",
                              [] {
                                  return Steady({2, 22050, 16}, {0.5, 0.25}, 2205);
                              },
                              4800, 0.5, 0.25},
                      WavCase{"data cut short: what is there plays",
                              [] { return Truncated(44 + 2 * 300); }, 300, 0.5, 0.5},
                      WavCase{"header only", [] { return Truncated(44); }, 0, 0, 0},
                      WavCase{"truncated to 40 bytes", [] { return Truncated(40); }, 0, 0, 0},
                      WavCase{"empty file", [] { return std::vector<unsigned char>{}; }, 0, 0, 0},
                      WavCase{"garbage", [] { return Garbage(); }, 0, 0, 0},
                      WavCase{"unknown format tag", [] { return WithFormatTag(0x1234); }, 0, 0, 0},
                      WavCase{"zero channels",
                              [] {
                                  return Steady({0, 48000, 16}, {}, 10);
                              },
                              0, 0, 0}),
    [](const auto& row) { return CaseName(row.param.what); });

TEST(WavDecoderFilesTest, WhatIsNoRegularFileGivesNothing) {
    TempFolder folder;
    std::filesystem::create_directory(folder.Path() + "dir.wav");
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
    // decoder that simply opened the path would hang the test.
    ASSERT_EQ(::mkfifo((folder.Path() + "fifo.wav").c_str(), 0600), 0);
    for (const char* name : {"missing.wav", "dir.wav", "fifo.wav"})
        EXPECT_TRUE(platform::DecodeWav(folder.Path() + name, Stereo16At48k(), kLongestMs).empty())
            << name;
}

// Files much longer than a tick, some at rates so low that their first megabyte expands to
// gigabytes: only what the next beat lets be heard is converted.
struct LongCase {
    const char* what;
    synth::WavFormat format;
    int frames;
};
void PrintTo(const LongCase& c, std::ostream* out) { *out << c.what; }

class WavDecoderLongTest : public ::testing::TestWithParam<LongCase> {};

TEST_P(WavDecoderLongTest, GivesTheLongestTickAndNoMore) {
    const LongCase& c = GetParam();
    TempFolder folder;
    const std::string path = folder.Write("long.wav", Steady(c.format, {0.5}, c.frames));
    const std::vector<std::int16_t> pcm =
        AsS16(platform::DecodeWav(path, Stereo16At48k(), kLongestMs));
    // 2500 ms at 48 frames each make 120000 frames. The match is exact because each file in the
    // table lasts longer than that.
    ASSERT_EQ(static_cast<std::int64_t>(pcm.size() / 2), kLongestMs * 48);
    // The sound is there up to the end, not softened by the cut. (The resampler's own ripple
    // after the start lasts about six frames of the file.)
    const std::size_t settled = 48000 * 6 / c.format.rate + 16;
    // At 100 Hz the check starts at frame 2896. At 1 Hz the start would be 288016, past the end of
    // the output, so the loop does not run for those files.
    for (std::size_t f = settled; f < pcm.size() / 2; f += 97)
        ASSERT_NEAR(pcm[2 * f], 0.5 * 32768, 200) << "frame " << f;
    // For the 1 Hz files this peak is the only check on the level: the output must not be mere
    // silence of the right length.
    EXPECT_GT(*std::max_element(pcm.begin(), pcm.end()), 0.4 * 32768);
}

INSTANTIATE_TEST_SUITE_P(
    Files, WavDecoderLongTest,
    ::testing::Values(LongCase{"1 MiB at 1 Hz", {1, 1, 8}, 1 << 20},
                      LongCase{"600 kB at 100 Hz", {1, 100, 16}, 300000},
                      LongCase{"2 kB at 1 Hz", {1, 1, 16}, 1000},
                      LongCase{"1 MiB at 8 kHz", {1, 8000, 16}, 1 << 19},
                      LongCase{"20 s at 48 kHz, 1.9 MB", {1, 48000, 16}, 48000 * 20}),
    [](const auto& row) { return CaseName(row.param.what); });

TEST(WavDecoderFilesTest, OnlyTheFirstMegabyteIsRead) {
    TempFolder folder;
    // 2 s of 96 kHz float stereo are 1.5 MB; the first MiB holds 1.37 s.
    const std::string path =
        folder.Write("wide.wav", Steady({2, 96000, 32, true}, {0.5, 0.5}, 192000));
    const auto pcm = platform::DecodeWav(path, Stereo16At48k(), kLongestMs);
    // A file frame takes 8 bytes (two floats) and a device frame 4; going from 96 to 48 kHz halves
    // the count. With 1 MiB read that gives about 65533 frames, below the 120000 of kLongestMs, so
    // the byte limit is what ends the sound.
    EXPECT_NEAR(static_cast<double>(pcm.size() / 4), (platform::kMaxWavBytes - 44) / 8 / 2.0, 2);
}

// A part of a millisecond's frames is a whole frame more.
TEST(WavDecoderLimitTest, FramesInRoundUp) {
    EXPECT_EQ(platform::FramesIn(2800, 48000), 134400);
    EXPECT_EQ(platform::FramesIn(2800, 44100), 123480);
    // One millisecond is 44.1 frames, hence 45; the other products are whole and must not gain a
    // frame.
    EXPECT_EQ(platform::FramesIn(1, 44100), 45);
    EXPECT_EQ(platform::FramesIn(3, 8000), 24);
    EXPECT_EQ(platform::FramesIn(2800, 192000), 537600);
    EXPECT_EQ(platform::FramesIn(0, 48000), 0);
}

}  // namespace
