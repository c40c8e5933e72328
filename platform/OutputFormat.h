#pragma once

#include <cstdint>

#include "platform/AudioOutput.h"

namespace platform {

// What every output asks its server for: 48 kHz stereo, signed 16-bit in the machine's byte
// order. Open() returns the format the output was given.
inline constexpr AudioFormat kAskedFormat{
    .framesPerSecond = 48000, .frameBytes = 4, .channels = 2, .sampleFormat = SampleFormat{}};

// SDL's code for a sample format, and the format of SDL's code.
std::uint16_t SdlSampleFormat(const SampleFormat& format);
SampleFormat FromSdlSampleFormat(std::uint16_t code);

}  // namespace platform
