/*
 * Checks that SDL's audio format codes and the platform's own sample descriptions translate into
 * each other without loss. Every row of the table runs as a test of its own and is compared in
 * both directions. A separate test then holds the format the program asks for to SDL's native
 * 16-bit code and to a matching frame size.
 */
#include "platform/OutputFormat.h"

#include <SDL2/SDL_audio.h>
#include <gtest/gtest.h>

#include <ostream>

namespace {

using Kind = platform::SampleFormat::Kind;

struct SdlCode {
    SDL_AudioFormat code;
    platform::SampleFormat format;
};

// GoogleTest prints a row through this, as the number of its code, instead of dumping the struct's
// bytes.
std::ostream& operator<<(std::ostream& out, const SdlCode& c) { return out << c.code; }

class SdlSampleFormats : public ::testing::TestWithParam<SdlCode> {};

TEST_P(SdlSampleFormats, NameTheSameSamplesBothWays) {
    EXPECT_EQ(platform::SdlSampleFormat(GetParam().format), GetParam().code);
    EXPECT_EQ(platform::FromSdlSampleFormat(GetParam().code), GetParam().format);
}

// The last value is true for the big-endian (MSB) codes. A single byte has no order, so the 8-bit
// rows expect false, and the way back from SDL must yield false as well to compare equal.
INSTANTIATE_TEST_SUITE_P(EveryCodeOfSdl, SdlSampleFormats,
                         ::testing::Values(SdlCode{AUDIO_U8, {Kind::kUnsigned, 8, false}},
                                           SdlCode{AUDIO_S8, {Kind::kSigned, 8, false}},
                                           SdlCode{AUDIO_U16LSB, {Kind::kUnsigned, 16, false}},
                                           SdlCode{AUDIO_U16MSB, {Kind::kUnsigned, 16, true}},
                                           SdlCode{AUDIO_S16LSB, {Kind::kSigned, 16, false}},
                                           SdlCode{AUDIO_S16MSB, {Kind::kSigned, 16, true}},
                                           SdlCode{AUDIO_S32LSB, {Kind::kSigned, 32, false}},
                                           SdlCode{AUDIO_S32MSB, {Kind::kSigned, 32, true}},
                                           SdlCode{AUDIO_F32LSB, {Kind::kFloat, 32, false}},
                                           SdlCode{AUDIO_F32MSB, {Kind::kFloat, 32, true}}));

// Both outputs ask for what SDL calls AUDIO_S16SYS, in frames of a sample per channel.
TEST(AskedFormat, IsSigned16BitInTheMachinesOrder) {
    const platform::AudioFormat& asked = platform::kAskedFormat;
    EXPECT_EQ(platform::SdlSampleFormat(asked.sampleFormat), AUDIO_S16SYS);
    // With 16 bits, two channels would make 16 / 8 * 2 = 4 bytes a frame.
    EXPECT_EQ(asked.frameBytes, asked.sampleFormat.bits / 8 * asked.channels);
}

}  // namespace
