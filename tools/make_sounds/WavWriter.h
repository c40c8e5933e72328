#pragma once

#include <string>
#include <vector>

namespace synth {

// Sample layout of a WAV file: PCM of 8, 16, 24 or 32 bits, or 32-bit float.
struct WavFormat {
    int channels = 1;
    int rate = 48000;
    int bits = 16;
    bool isFloat = false;
};

// The bytes of a canonical WAV file (RIFF header, "fmt " and "data" chunks) holding
// `samples`, interleaved, in -1..1; PCM values are rounded to nearest and clipped.
std::vector<unsigned char> WavBytes(const WavFormat& format, const std::vector<double>& samples);

// Writes WavBytes() to `path`; false when the file cannot be written.
bool WriteWav(const std::string& path, const WavFormat& format, const std::vector<double>& samples);

}  // namespace synth
