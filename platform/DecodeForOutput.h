#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/AudioOutput.h"

namespace platform {

// The first `maxMs` of the WAV file at `path` in the format of `output`, as DecodeWav gives it.
std::vector<std::uint8_t> DecodeForOutput(const std::string& path, const AudioFormat& output,
                                          std::int64_t maxMs);

}  // namespace platform
