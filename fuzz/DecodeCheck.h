#pragma once

// What the fuzzer and the corpus test ask of every decoded file, shared by both.
#include <SDL2/SDL_audio.h>

#include <cstdint>
#include <string>
#include <vector>

#include "placement/TickMixer.h"
#include "platform/WavDecoder.h"

namespace fuzzcheck {

// Outputs a device may open with: the one asked for, and others SDL may give instead.
inline std::vector<SDL_AudioSpec> Devices() {
    std::vector<SDL_AudioSpec> devices(3);
    devices[0].freq = 48000, devices[0].format = AUDIO_S16SYS, devices[0].channels = 2;
    devices[1].freq = 44100, devices[1].format = AUDIO_F32SYS, devices[1].channels = 2;
    devices[2].freq = 96000, devices[2].format = AUDIO_S32SYS, devices[2].channels = 1;
    return devices;
}

// Empty when `pcm` is fit for `device`: whole frames, no longer than the longest tick;
// otherwise what is wrong.
inline std::string Problem(const std::vector<std::uint8_t>& pcm, const SDL_AudioSpec& device) {
    const std::size_t frameBytes = SDL_AUDIO_BITSIZE(device.format) / 8 * device.channels;
    if (pcm.size() % frameBytes != 0)
        return std::to_string(pcm.size()) + " bytes are no whole number of frames";
    if (static_cast<std::int64_t>(pcm.size() / frameBytes) >
        platform::FramesIn(sound::kMaxTickMs, device.freq))
        return std::to_string(pcm.size() / frameBytes) + " frames are longer than the longest tick";
    return {};
}

}  // namespace fuzzcheck
