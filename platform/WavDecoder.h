#pragma once

#include <SDL2/SDL_audio.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Reads the WAV file at `path` and converts it to the format, channels and rate of `device`.
// Returns whole frames; empty when the file is missing, no regular file, broken or of a kind
// SDL cannot decode. Only the first kMaxWavBytes of the file are read, so even a huge file
// costs the caller no more than a tiny one; a longer sound is cut there.
inline constexpr std::size_t kMaxWavBytes = 1 << 20;
std::vector<std::uint8_t> DecodeWav(const std::string& path, const SDL_AudioSpec& device);

}  // namespace platform
