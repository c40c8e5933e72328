// The decoder when memory runs out. This test program replaces the global operator new with
// one that fails, as an exhausted heap does, for allocations above a size the test sets.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

#include "SoundFiles.h"
#include "platform/WavDecoder.h"

namespace {

std::atomic<std::size_t> failAbove{std::numeric_limits<std::size_t>::max()};

}  // namespace

void* operator new(std::size_t size) {
    if (size <= failAbove.load())
        if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

TEST(DecoderMemoryTest, AnAllocationThatFailsIsSilenceNotAnException) {
    TempFolder folder;
    const std::string path = folder.Write("t.wav", SteadyWav({1, 44100, 16}, {0.5}, 4410));
    SDL_AudioSpec device{};
    device.freq = 48000;
    device.format = AUDIO_S16SYS;
    device.channels = 2;
    ASSERT_FALSE(platform::DecodeWav(path, device).empty());

    for (std::size_t limit : {std::size_t{0}, std::size_t{1000}, std::size_t{10000}}) {
        failAbove = limit;
        std::vector<std::uint8_t> pcm;
        bool threw = false;
        try {
            pcm = platform::DecodeWav(path, device);
        } catch (...) {
            threw = true;
        }
        failAbove = std::numeric_limits<std::size_t>::max();
        EXPECT_FALSE(threw) << limit;
        EXPECT_TRUE(pcm.empty()) << limit;
    }
}

}  // namespace
