// libFuzzer target: each input is a WAV file. It takes a tick's whole road for every output it
// may meet (TickPath.h): decoded and converted to whole frames of at most the longest tick,
// then copied by the mixer into the output's buffers whole, in one piece and nothing else;
// nothing on the way may crash.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "TickPath.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The decoder reads a path; a file in memory spares the disk.
    static const int fd = memfd_create("wav", MFD_CLOEXEC);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0 ||
        pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) {
        std::perror("fuzzer: the file in memory");
        std::abort();
    }
    const std::string problem = fuzzcheck::PathProblem(path, data, size);
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
