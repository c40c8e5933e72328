// The decoder when memory runs out or is limited. This test program replaces the global
// operator new with one that fails, as an exhausted heap does, for allocations above a size
// the test sets.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <new>

#include "SoundFiles.h"
#include "placement/TickMixer.h"
#include "platform/WavDecoder.h"

namespace {

std::atomic<std::size_t> failAbove{std::numeric_limits<std::size_t>::max()};

}  // namespace

void* operator new(std::size_t size) {
    if (size <= failAbove.load())
        if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
// Not inlined: GCC 14, seeing free() where a new-expression cleans up, takes it for a mismatch.
[[gnu::noinline]] void operator delete(void* block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

TEST(DecoderMemoryTest, AnAllocationThatFailsIsSilenceNotAnException) {
    TempFolder folder;
    const std::string path = folder.Write("t.wav", SteadyWav({1, 44100, 16}, {0.5}, 4410));
    SDL_AudioSpec device{};
    device.freq = 48000;
    device.format = AUDIO_S16SYS;
    device.channels = 2;
    ASSERT_FALSE(platform::DecodeWav(path, device, sound::kMaxTickMs).empty());

    for (std::size_t limit : {std::size_t{0}, std::size_t{1000}, std::size_t{10000}}) {
        failAbove = limit;
        std::vector<std::uint8_t> pcm;
        bool threw = false;
        try {
            pcm = platform::DecodeWav(path, device, sound::kMaxTickMs);
        } catch (...) {
            threw = true;
        }
        failAbove = std::numeric_limits<std::size_t>::max();
        EXPECT_FALSE(threw) << limit;
        EXPECT_TRUE(pcm.empty()) << limit;
    }
}

// Decodes `path` with 256 MB more address space than the process holds, in the child of a
// death test: exits 0 when `frames` frames came out. The child ran the test from its start,
// so `folder` is its own, and _exit runs no destructor: it is removed here.
[[noreturn]] void DecodeWithLittleRoom(const TempFolder& folder, const std::string& path,
                                       const SDL_AudioSpec& device, std::size_t frames) {
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlimit limit{pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + (256u << 20),
                       RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &limit);
    const std::size_t bytes = frames * SDL_AUDIO_BITSIZE(device.format) / 8 * device.channels;
    const bool whole = platform::DecodeWav(path, device, sound::kMaxTickMs).size() == bytes;
    std::error_code ignored;
    std::filesystem::remove_all(folder.Path(), ignored);
    _exit(whole ? 0 : 1);
}

TEST(DecoderMemoryTest, AChunkThatClaimsGigabytesCostsNoMoreThanItsBytes) {
    // A data chunk whose header claims 4 GiB, with 480 frames behind it.
    std::vector<unsigned char> bytes = SteadyWav({1, 48000, 16}, {0.5}, 480);
    for (int i = 40; i < 44; ++i) bytes[i] = 0xFF;
    TempFolder folder;
    const std::string path = folder.Write("claims.wav", bytes);
    SDL_AudioSpec device{};
    device.freq = 48000;
    device.format = AUDIO_S16SYS;
    device.channels = 2;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(DecodeWithLittleRoom(folder, path, device, 480), ::testing::ExitedWithCode(0), "");
}

}  // namespace
