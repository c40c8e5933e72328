// Every file of the fuzzing corpus, along a tick's whole road in the normal build: decoded for
// each output it meets, and copied by the mixer into that output's buffers. The corpus holds
// the seeds and every input that ever found a fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "CorpusSeeds.h"
#include "TickPath.h"

namespace {

std::vector<std::uint8_t> Bytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

TEST(CorpusReplayTest, EveryFileTakesTheTicksRoadWhole) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(CORPUS_DIR)) {
        ++files;
        const std::vector<std::uint8_t> bytes = Bytes(entry.path());
        EXPECT_EQ(fuzzcheck::PathProblem(entry.path(), bytes.data(), bytes.size()), "")
            << entry.path();
    }
    EXPECT_GE(files, static_cast<int>(corpus::Seeds().size()));
}

TEST(CorpusReplayTest, TheSeedsAreWhatTheGeneratorMakes) {
    for (const corpus::Seed& seed : corpus::Seeds()) {
        const std::vector<std::uint8_t> committed =
            Bytes(std::string(CORPUS_DIR) + "/" + seed.name);
        ASSERT_FALSE(committed.empty()) << seed.name;
        EXPECT_EQ(committed, std::vector<std::uint8_t>(seed.bytes.begin(), seed.bytes.end()))
            << seed.name << ": regenerate with: make_corpus fuzz/corpus";
    }
}

}  // namespace
