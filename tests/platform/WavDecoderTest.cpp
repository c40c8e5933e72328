#include "platform/WavDecoder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CaseName.h"
#include "SoundFiles.h"

namespace {

SDL_AudioSpec Stereo16At48k() {
    SDL_AudioSpec spec{};
    spec.freq = 48000;
    spec.format = AUDIO_S16SYS;
    spec.channels = 2;
    return spec;
}

std::vector<std::int16_t> AsS16(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

struct WavCase {
    const char* what;
    std::function<std::vector<unsigned char>()> bytes;
    int frames;   // expected frames on the device; 0 for silence
    double left;  // expected steady level of each channel
    double right;
};

class WavDecoderTest : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavDecoderTest, DecodesToTheDeviceFormatOrGivesNothing) {
    const WavCase& c = GetParam();
    TempFolder folder;
    const std::string path = folder.Write("t.wav", c.bytes());
    const std::vector<std::int16_t> pcm = AsS16(platform::DecodeWav(path, Stereo16At48k()));
    if (c.frames == 0) {
        EXPECT_TRUE(pcm.empty()) << c.what;
        return;
    }
    ASSERT_NEAR(static_cast<int>(pcm.size() / 2), c.frames, 2) << c.what;
    // Away from the ends, which a resampler softens, every frame holds the levels.
    for (std::size_t f = 16; f + 16 < pcm.size() / 2; ++f) {
        ASSERT_NEAR(pcm[2 * f], c.left * 32768, 80) << c.what << " frame " << f;
        ASSERT_NEAR(pcm[2 * f + 1], c.right * 32768, 80) << c.what << " frame " << f;
    }
}

std::vector<unsigned char> Steady(synth::WavFormat format, std::vector<double> levels, int frames) {
    return SteadyWav(format, levels, frames);
}

std::vector<unsigned char> Garbage() {
    std::vector<unsigned char> bytes(3000);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 37 + 11);
    return bytes;
}

std::vector<unsigned char> Truncated(std::size_t length) {
    std::vector<unsigned char> bytes = Steady({}, {0.5}, 480);
    bytes.resize(length);
    return bytes;
}

std::vector<unsigned char> WithFormatTag(int tag) {
    std::vector<unsigned char> bytes = Steady({}, {0.5}, 480);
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
                      WavCase{"44.1 kHz, resampled",
                              [] {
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
    [](const auto& info) { return CaseName(info.param.what); });

TEST(WavDecoderFilesTest, WhatIsNoRegularFileGivesNothing) {
    TempFolder folder;
    std::filesystem::create_directory(folder.Path() + "dir.wav");
    ASSERT_EQ(::mkfifo((folder.Path() + "fifo.wav").c_str(), 0600), 0);
    for (const char* name : {"missing.wav", "dir.wav", "fifo.wav"})
        EXPECT_TRUE(platform::DecodeWav(folder.Path() + name, Stereo16At48k()).empty()) << name;
}

TEST(WavDecoderFilesTest, AHugeFileIsCutAfterItsFirstMegabyte) {
    TempFolder folder;
    const int frames = 48000 * 20;  // 20 s of mono 16-bit, 1.9 MB
    const std::string path = folder.Write("long.wav", Steady({}, {0.5}, frames));
    const auto pcm = platform::DecodeWav(path, Stereo16At48k());
    EXPECT_EQ(pcm.size() / 4, (platform::kMaxWavBytes - 44) / 2);
}

}  // namespace
