#pragma once

#include <SDL2/SDL_audio.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Only the first kMaxWavBytes of a file are read, so even a huge file costs no more than a
// small one.
inline constexpr std::size_t kMaxWavBytes = 1 << 20;
// The frames that `ms` milliseconds take at `framesPerSecond`, rounded up.
std::int64_t FramesIn(std::int64_t ms, int framesPerSecond);

// Reads the WAV file at `path` and converts it to the format, channels and rate of `device`,
// no more than the first `maxMs` of it: the decoder converts only what can be heard.
// Returns whole frames, at most FramesIn(maxMs, device.freq) of them; non-finite float samples
// come out as silence. Empty when the file is missing, no regular file, broken, of a kind SDL
// cannot decode, or when memory runs out.
std::vector<std::uint8_t> DecodeWav(const std::string& path, const SDL_AudioSpec& device,
                                    std::int64_t maxMs) noexcept;

}  // namespace platform
