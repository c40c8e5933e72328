// libFuzzer target: each input is a WAV file for the decoder, which must neither crash nor
// give anything but whole frames of at most the longest tick, for every output it may face.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "DecodeCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The decoder reads a path; a file in memory spares the disk.
    static const int fd = memfd_create("wav", MFD_CLOEXEC);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    static const std::vector<SDL_AudioSpec> devices = fuzzcheck::Devices();
    if (fd < 0 || ftruncate(fd, 0) != 0 ||
        pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) {
        std::perror("fuzzer: the file in memory");
        std::abort();
    }
    for (const SDL_AudioSpec& device : devices) {
        const std::string problem = fuzzcheck::Problem(platform::DecodeWav(path, device), device);
        if (!problem.empty()) {
            std::fprintf(stderr, "at %d Hz: %s\n", device.freq, problem.c_str());
            std::abort();
        }
    }
    return 0;
}
