#include "platform/WavDecoder.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>

namespace platform {

namespace {

// Input frames SDL's resampler reads on either side of an output frame (its filter spans five
// zero crossings), per output frame's length when it lowers the rate.
constexpr std::uint64_t kResamplerReach = 8;

// The file's first kMaxWavBytes. Non-blocking open and the regular-file test keep a FIFO or
// a device named like a sound from stalling the caller.
std::vector<std::uint8_t> ReadStart(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        bytes.resize(std::min(static_cast<std::size_t>(info.st_size), kMaxWavBytes));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
    }
    ::close(fd);
    return bytes;
}

// SDL allocates as much as a chunk's header claims, up to 4 GiB, before it reads the chunk.
// The claim of a chunk that runs past the bytes read is cut to what is there. The chunks are
// walked as SDL walks them: after the RIFF header, or after "WAVE" in a file that lacks it,
// each padded to an even length.
void CutClaimsToTheFile(std::vector<std::uint8_t>& file) {
    constexpr std::uint64_t kHeader = 8;
    const bool headless = file.size() >= 4 && std::memcmp(file.data(), "WAVE", 4) == 0;
    for (std::uint64_t at = headless ? 4 : 12; at + kHeader <= file.size();) {
        std::uint8_t* claim = file.data() + at + 4;
        const std::uint64_t length =
            claim[0] | claim[1] << 8 | claim[2] << 16 | std::uint64_t{claim[3]} << 24;
        const std::uint64_t there = file.size() - at - kHeader;
        if (length > there) {
            for (int i = 0; i < 4; ++i) claim[i] = static_cast<std::uint8_t>(there >> (8 * i));
            return;
        }
        at += kHeader + length + (length & 1);
    }
}

std::uint64_t FrameBytes(SDL_AudioFormat format, int channels) {
    return channels > 0 ? static_cast<std::uint64_t>(SDL_AUDIO_BITSIZE(format)) / 8 * channels : 0;
}

// SDL turns a NaN or an infinity into full scale. In a 32-bit float the exponent is all ones
// for exactly those; such a sample becomes silence.
void SilenceNonFinite(std::uint8_t* samples, std::uint64_t length, SDL_AudioFormat format) {
    if (!SDL_AUDIO_ISFLOAT(format) || SDL_AUDIO_BITSIZE(format) != 32) return;
    const bool big = SDL_AUDIO_ISBIGENDIAN(format);
    const int top = big ? 0 : 3;   // sign and the exponent's upper seven bits
    const int next = big ? 1 : 2;  // the exponent's lowest bit as its top bit
    for (std::uint64_t i = 0; i + 4 <= length; i += 4) {
        std::uint8_t* sample = samples + i;
        if ((sample[top] & 0x7f) == 0x7f && (sample[next] & 0x80) != 0) std::memset(sample, 0, 4);
    }
}

// The decoded samples of `file` converted for `device`, cut to their first `maxMs`.
std::vector<std::uint8_t> Convert(std::vector<std::uint8_t> file, const SDL_AudioSpec& device,
                                  std::int64_t maxMs) {
    std::vector<std::uint8_t> out;
    const std::uint64_t outFrameBytes = FrameBytes(device.format, device.channels);
    if (file.empty() || outFrameBytes == 0 || device.freq <= 0) return out;

    CutClaimsToTheFile(file);
    SDL_AudioSpec wav{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    if (SDL_LoadWAV_RW(rw, 1, &wav, &samples, &length) == nullptr) return out;
    const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owned(samples, &SDL_FreeWAV);

    const std::uint64_t inFrameBytes = FrameBytes(wav.format, wav.channels);
    SDL_AudioCVT cvt{};
    if (inFrameBytes == 0 || wav.freq <= 0 ||
        SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, device.format, device.channels,
                          device.freq) < 0)
        return out;

    // Only the input that makes `maxMs` of sound is converted, and what the resampler looks
    // at beyond it: a slow rate would otherwise expand a short file to gigabytes. SDL converts
    // in place in a buffer of len × len_mult bytes and counts it in an int.
    const std::uint64_t reach = kResamplerReach * (1 + wav.freq / device.freq);
    const std::uint64_t workFrameBytes = inFrameBytes * static_cast<std::uint64_t>(cvt.len_mult);
    const std::uint64_t inFrames =
        std::min({std::uint64_t{length} / inFrameBytes,
                  static_cast<std::uint64_t>(FramesIn(maxMs, wav.freq)) + reach,
                  std::uint64_t{INT_MAX} / workFrameBytes});
    const std::uint64_t inBytes = inFrames * inFrameBytes;
    if (inBytes == 0) return out;
    out.resize(inFrames * workFrameBytes);
    std::memcpy(out.data(), samples, inBytes);
    SilenceNonFinite(out.data(), inBytes, wav.format);
    if (cvt.needed) {
        cvt.buf = out.data();
        cvt.len = static_cast<int>(inBytes);
        if (SDL_ConvertAudio(&cvt) != 0) return {};
        out.resize(static_cast<std::size_t>(cvt.len_cvt));
    }
    const std::uint64_t frames =
        std::min<std::uint64_t>(out.size() / outFrameBytes, FramesIn(maxMs, device.freq));
    out.resize(frames * outFrameBytes);
    return out;
}

}  // namespace

std::int64_t FramesIn(std::int64_t ms, int framesPerSecond) {
    return (std::int64_t{framesPerSecond} * ms + 999) / 1000;
}

std::vector<std::uint8_t> DecodeWav(const std::string& path, const SDL_AudioSpec& device,
                                    std::int64_t maxMs) noexcept {
    try {
        return Convert(ReadStart(path), device, maxMs);
    } catch (const std::bad_alloc&) {
        return {};  // out of memory: silence for this beat
    }
}

}  // namespace platform
