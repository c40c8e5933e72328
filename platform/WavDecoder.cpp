#include "platform/WavDecoder.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace platform {

namespace {

// The file's first kMaxWavBytes. Non-blocking open and the regular-file test keep a FIFO or
// a device named like a sound from stalling the caller.
std::vector<std::uint8_t> ReadStart(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        bytes.resize(kMaxWavBytes);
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

}  // namespace

std::vector<std::uint8_t> DecodeWav(const std::string& path, const SDL_AudioSpec& device) {
    std::vector<std::uint8_t> out;
    const std::vector<std::uint8_t> file = ReadStart(path);
    if (file.empty()) return out;

    SDL_AudioSpec wav{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    if (SDL_LoadWAV_RW(rw, 1, &wav, &samples, &length) == nullptr) return out;

    SDL_AudioCVT cvt{};
    const int built = SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, device.format,
                                        device.channels, device.freq);
    if (built >= 0 && length > 0) {
        out.resize(static_cast<std::size_t>(length) * (built > 0 ? cvt.len_mult : 1));
        std::memcpy(out.data(), samples, length);
        if (built > 0) {
            cvt.buf = out.data();
            cvt.len = static_cast<int>(length);
            if (SDL_ConvertAudio(&cvt) == 0) {
                out.resize(static_cast<std::size_t>(cvt.len_cvt));
            } else {
                out.clear();
            }
        }
    }
    SDL_FreeWAV(samples);

    const std::size_t frameBytes = SDL_AUDIO_BITSIZE(device.format) / 8 * device.channels;
    out.resize(out.size() / frameBytes * frameBytes);
    return out;
}

}  // namespace platform
