#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/AudioOutput.h"

namespace platform {

// The first `maxMs` of the WAV file at `path` in the format of `output`, as DecodeWav gives it.
std::vector<std::uint8_t> DecodeForOutput(const std::string& path, const AudioFormat& output,
                                          std::int64_t maxMs);

// The same as float samples in -1..1 at the output's rate and channels, interleaved, for
// mixing before they go to the output (EncodeForOutput).
std::vector<float> DecodeForMixing(const std::string& path, const AudioFormat& output,
                                   std::int64_t maxMs);

// Float samples in -1..1 at the output's rate and channels, in the output's own format; a sample
// beyond full scale is clipped. Empty when the conversion fails.
std::vector<std::uint8_t> EncodeForOutput(const std::vector<float>& samples,
                                          const AudioFormat& output);

}  // namespace platform
