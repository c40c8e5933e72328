#pragma once

#include <string>
#include <vector>

namespace corpus {

// One small hand-made WAV for the fuzzer of a tick's road: every format the player takes, and files
// broken in their headers, rates, channel counts and chunk lengths.
struct Seed {
    std::string name;  // file name, ending in .wav
    std::vector<unsigned char> bytes;
};

// The seeds, the same bytes on every run.
std::vector<Seed> Seeds();

}  // namespace corpus
