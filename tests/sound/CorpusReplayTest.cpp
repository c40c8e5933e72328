// Every file of the decoder's fuzzing corpus, through the decoder of the normal build: the
// seeds, and whatever the fuzzer found and was kept there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "CorpusSeeds.h"
#include "DecodeCheck.h"

namespace {

TEST(CorpusReplayTest, EveryFileDecodesToWholeFramesNoLongerThanATick) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(CORPUS_DIR)) {
        ++files;
        for (const SDL_AudioSpec& device : fuzzcheck::Devices()) {
            const std::string problem =
                fuzzcheck::Problem(platform::DecodeWav(entry.path(), device), device);
            EXPECT_EQ(problem, "") << entry.path() << " at " << device.freq << " Hz";
        }
    }
    EXPECT_GE(files, static_cast<int>(corpus::Seeds().size()));
}

TEST(CorpusReplayTest, TheSeedsAreWhatTheGeneratorMakes) {
    for (const corpus::Seed& seed : corpus::Seeds()) {
        std::ifstream file(std::string(CORPUS_DIR) + "/" + seed.name, std::ios::binary);
        ASSERT_TRUE(file) << seed.name;
        const std::vector<unsigned char> committed{std::istreambuf_iterator<char>(file), {}};
        EXPECT_EQ(committed, seed.bytes)
            << seed.name << ": regenerate with: make_corpus fuzz/corpus";
    }
}

}  // namespace
