#pragma once

// The whole road of a tick's bytes, for the fuzzer and the corpus test alike: the WAV file
// decoded and converted to an output's format, then copied by the mixer into that output's
// buffers. Each road gives what is wrong with it, or the empty text.
#include <SDL2/SDL_audio.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DecodeCheck.h"
#include "placement/TickMixer.h"
#include "platform/AudioOutput.h"
#include "platform/DecodeForOutput.h"
#include "platform/OutputFormat.h"

namespace fuzzcheck {

// FNV-1a of the input's first bytes (a WAV file's header): it picks one more output and the
// timing of its buffers, so that the fuzzer's changes to a header also vary those.
inline std::uint32_t Choice(const std::uint8_t* data, std::size_t size) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < std::min<std::size_t>(size, 48); ++i)
        hash = (hash ^ data[i]) * 16777619u;
    return hash;
}

inline platform::AudioFormat Format(int rate, SDL_AudioFormat format, int channels) {
    platform::AudioFormat output;
    output.framesPerSecond = rate;
    output.sampleFormat = platform::FromSdlSampleFormat(format);
    output.channels = channels;
    output.frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    output.silence = format == AUDIO_U8 ? 0x80 : 0;
    return output;
}

// The outputs an input meets: those of Devices(), and one more that `choice` picks.
inline std::vector<platform::AudioFormat> Outputs(std::uint32_t choice) {
    std::vector<platform::AudioFormat> outputs;
    for (const SDL_AudioSpec& device : Devices())
        outputs.push_back(Format(device.freq, device.format, device.channels));
    static constexpr int kRates[] = {8000, 11025, 22050, 32000, 44100, 48000, 96000, 192000};
    static constexpr SDL_AudioFormat kFormats[] = {AUDIO_U8,     AUDIO_S8,     AUDIO_S16LSB,
                                                   AUDIO_S16MSB, AUDIO_S32LSB, AUDIO_S32MSB,
                                                   AUDIO_F32LSB, AUDIO_F32MSB};
    outputs.push_back(Format(kRates[choice % 8], kFormats[choice / 8 % 8],
                             static_cast<int>(1 + choice / 64 % 8)));
    return outputs;
}

// The frames of `pcm` from its first to its last one that is not silent, as [first, end).
inline std::pair<std::size_t, std::size_t> Sounding(const std::vector<std::uint8_t>& pcm,
                                                    std::size_t frameBytes, std::uint8_t silence) {
    const auto loud = [&](std::uint8_t byte) { return byte != silence; };
    const auto first = std::find_if(pcm.begin(), pcm.end(), loud);
    if (first == pcm.end()) return {0, 0};
    const auto last = std::find_if(pcm.rbegin(), pcm.rend(), loud);
    return {static_cast<std::size_t>(first - pcm.begin()) / frameBytes,
            (pcm.size() - static_cast<std::size_t>(last - pcm.rbegin()) - 1) / frameBytes + 1};
}

// Hands `pcm` to a mixer for `output` as one tick, a few buffers ahead, after a tick it
// replaces, and renders buffers of a length `choice` picks until the tick is long over. The
// buffers are filled as a sound server asks for them: up to a few ms late each, on a card
// clock running a little fast or slow, and from some buffer on all late by a step (a stall,
// or a timeline that moved). The buffers together must hold the tick's sound whole and in one
// piece, and silence around it.
inline std::string MixProblem(const std::vector<std::uint8_t>& pcm,
                              const platform::AudioFormat& output, std::uint32_t choice) {
    static constexpr int kBufferFrames[] = {37, 64, 441, 1024, 4096, 300};
    static constexpr double kStepMs[] = {0, 0, 5, 40, 150, 1000};
    static constexpr double kDrift[] = {1, 1, 1.0005, 0.9995};
    const std::uint32_t timing = choice * 2654435761u;
    const int bufferFrames = kBufferFrames[choice / 512 % 6];
    const double msPerFrame = 1000.0 / output.framesPerSecond;
    const double stepMs = kStepMs[timing % 6];
    const double drift = kDrift[timing / 8 % 4];
    const std::int64_t stepAt = timing / 32 % 64;
    const std::int64_t startFrame = choice / 4096 % 4 * bufferFrames + choice / 16384 % 97;
    const std::int64_t frames =
        startFrame + static_cast<std::int64_t>(pcm.size()) / output.frameBytes + 4 * bufferFrames +
        static_cast<std::int64_t>(output.framesPerSecond * (0.2 + stepMs / 1000 * 2));

    sound::TickMixer mixer(output.frameBytes, output.silence, output.framesPerSecond);
    mixer.Schedule(
        std::make_unique<sound::Tick>(sound::Tick{std::vector<std::uint8_t>(pcm.size(), 0x5a), 0}));
    mixer.Schedule(std::make_unique<sound::Tick>(sound::Tick{pcm, startFrame}));
    std::vector<std::uint8_t> heard;
    heard.reserve(static_cast<std::size_t>(frames + bufferFrames) * output.frameBytes);
    // A buffer of its own, so that a write past its end is caught.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(bufferFrames) * output.frameBytes);
    for (std::int64_t done = 0, n = 0; done < frames; done += bufferFrames, ++n) {
        const double lateMs =
            static_cast<double>((choice >> (n % 24)) % 4) + (n >= stepAt ? stepMs : 0);
        mixer.Render(buffer.data(), bufferFrames,
                     static_cast<double>(done) * msPerFrame * drift + lateMs);
        heard.insert(heard.end(), buffer.begin(), buffer.end());
    }
    const std::size_t frameBytes = static_cast<std::size_t>(output.frameBytes);
    const auto [tickFirst, tickEnd] = Sounding(pcm, frameBytes, output.silence);
    const auto [heardFirst, heardEnd] = Sounding(heard, frameBytes, output.silence);
    if (heardEnd - heardFirst != tickEnd - tickFirst ||
        !std::equal(pcm.begin() + static_cast<std::ptrdiff_t>(tickFirst * frameBytes),
                    pcm.begin() + static_cast<std::ptrdiff_t>(tickEnd * frameBytes),
                    heard.begin() + static_cast<std::ptrdiff_t>(heardFirst * frameBytes)))
        return "the buffers do not hold the tick whole and alone";
    return {};
}

// What is wrong on the road of the WAV file at `path`, whose first bytes are `data`.
inline std::string PathProblem(const std::string& path, const std::uint8_t* data,
                               std::size_t size) {
    const std::uint32_t choice = Choice(data, size);
    for (const platform::AudioFormat& output : Outputs(choice)) {
        const std::vector<std::uint8_t> pcm =
            platform::DecodeForOutput(path, output, sound::kMaxTickMs);
        SDL_AudioSpec device{};
        device.freq = output.framesPerSecond;
        device.format = platform::SdlSampleFormat(output.sampleFormat);
        device.channels = static_cast<Uint8>(output.channels);
        std::string problem = Problem(pcm, device);
        if (problem.empty()) problem = MixProblem(pcm, output, choice);
        if (!problem.empty())
            return problem + " at " + std::to_string(output.framesPerSecond) + " Hz, format " +
                   std::to_string(device.format) + ", " + std::to_string(output.channels) +
                   " channels";
    }
    return {};
}

}  // namespace fuzzcheck
