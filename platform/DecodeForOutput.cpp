#include "platform/DecodeForOutput.h"

#include "platform/OutputFormat.h"
#include "platform/WavDecoder.h"

namespace platform {

std::vector<std::uint8_t> DecodeForOutput(const std::string& path, const AudioFormat& output,
                                          std::int64_t maxMs) {
    SDL_AudioSpec device{};
    device.freq = output.framesPerSecond;
    device.format = SdlSampleFormat(output.sampleFormat);
    device.channels = static_cast<Uint8>(output.channels);
    device.silence = output.silence;
    return DecodeWav(path, device, maxMs);
}

}  // namespace platform
