/*
 * Gives the sound tests real files to work on: TempFolder holds a unique folder for its lifetime,
 * and SteadyWav makes the bytes of a constant sound to write there.
 */
#include "SoundFiles.h"

#include <stdlib.h>

#include <fstream>

TempFolder::TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "ruravove-sound-XXXXXX").string();
    // mkdtemp overwrites the six X in place, so it needs a writable buffer.
    path_ = ::mkdtemp(pattern.data());
}

TempFolder::~TempFolder() {
    // Taking an error code keeps remove_all from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Write(const std::string& name,
                              const std::vector<unsigned char>& bytes) const {
    const std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the path is returned.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return file.string();
}

std::vector<unsigned char> SteadyWav(const synth::WavFormat& format,
                                     const std::vector<double>& levels, int frames) {
    std::vector<double> samples;
    // Appends one sample per channel for each frame: levels {0.5, -0.5} and 2 frames give 0.5,
    // -0.5, 0.5, -0.5.
    for (int i = 0; i < frames; ++i) samples.insert(samples.end(), levels.begin(), levels.end());
    return synth::WavBytes(format, samples);
}
