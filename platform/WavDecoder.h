#pragma once

#include <SDL2/SDL_audio.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Only the first kMaxWavBytes of a file are read, so even a huge file costs no more than a
// small one.
inline constexpr std::size_t kMaxWavBytes = 1 << 20;
// Each beat cuts off the tick before it, so no more of a sound than one beat at the slowest
// tempo (2.73 s at 22 per minute) is ever heard. The decoder converts no more than this.
inline constexpr std::int64_t kMaxTickMs = 2800;

// Frames of the longest tick at `framesPerSecond`.
std::int64_t MaxTickFrames(int framesPerSecond);

// Reads the WAV file at `path` and converts it to the format, channels and rate of `device`.
// Returns whole frames, at most MaxTickFrames(device.freq) of them; non-finite float samples
// come out as silence. Empty when the file is missing, no regular file, broken, of a kind SDL
// cannot decode, or when memory runs out.
std::vector<std::uint8_t> DecodeWav(const std::string& path, const SDL_AudioSpec& device) noexcept;

}  // namespace platform
