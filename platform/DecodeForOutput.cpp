/*
 * Decodes WAV files for the output and turns mixed samples back into its format. The two decoders
 * ask DecodeWav for different sample formats: the output's own, or native 32-bit floats that are
 * mixed and then go through EncodeForOutput. Rate and channels stay the output's throughout, so
 * that last step changes only how a sample is stored.
 */
#include "platform/DecodeForOutput.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <new>

#include "platform/OutputFormat.h"
#include "platform/WavDecoder.h"

namespace platform {

namespace {

SDL_AudioSpec DeviceOf(const AudioFormat& output, SDL_AudioFormat sampleFormat) {
    SDL_AudioSpec device{};
    device.freq = output.framesPerSecond;
    device.format = sampleFormat;
    device.channels = static_cast<Uint8>(output.channels);
    // The output's silence byte holds only for its own sample format; in floats, silence is zero
    // bytes.
    device.silence = sampleFormat == SdlSampleFormat(output.sampleFormat) ? output.silence : 0;
    return device;
}

}  // namespace

std::vector<std::uint8_t> DecodeForOutput(const std::string& path, const AudioFormat& output,
                                          std::int64_t maxMs) {
    return DecodeWav(path, DeviceOf(output, SdlSampleFormat(output.sampleFormat)), maxMs);
}

std::vector<float> DecodeForMixing(const std::string& path, const AudioFormat& output,
                                   std::int64_t maxMs) {
    const std::vector<std::uint8_t> bytes = DecodeWav(path, DeviceOf(output, AUDIO_F32SYS), maxMs);
    std::vector<float> samples(bytes.size() / sizeof(float));
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

std::vector<std::uint8_t> EncodeForOutput(const std::vector<float>& samples,
                                          const AudioFormat& output) {
    SDL_AudioCVT cvt{};
    const auto channels = static_cast<Uint8>(output.channels);
    // Zero from SDL means that no conversion is needed, so only a negative result is a failure.
    if (samples.empty() || SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, channels, output.framesPerSecond,
                                             SdlSampleFormat(output.sampleFormat), channels,
                                             output.framesPerSecond) < 0)
        return {};
    const std::size_t bytes = samples.size() * sizeof(float);
    std::vector<std::uint8_t> buffer;
    try {
        // SDL converts in place and may need more room on the way than the samples take, up to
        // len_mult times.
        buffer.resize(bytes * static_cast<std::size_t>(cvt.len_mult));
    } catch (const std::bad_alloc&) {
        return {};
    }
    std::memcpy(buffer.data(), samples.data(), bytes);
    if (cvt.needed != 0) {
        cvt.buf = buffer.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) return {};
        // A stereo frame of 8 float bytes shrinks to 4 in 16 bits, so the unused tail is cut off.
        buffer.resize(static_cast<std::size_t>(cvt.len_cvt));
    } else {
        buffer.resize(bytes);
    }
    return buffer;
}

}  // namespace platform
