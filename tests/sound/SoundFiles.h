#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "WavWriter.h"

// A fresh folder for one test's files, removed with everything in it afterwards.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, ending in "/" like AppPath.
    std::string Path() const { return path_.string() + "/"; }
    // Writes `bytes` to the file `name` below the folder, making its folders; returns its path.
    std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) const;

  private:
    std::filesystem::path path_;
};

// `frames` frames of a WAV whose channel c holds levels[c] throughout.
std::vector<unsigned char> SteadyWav(const synth::WavFormat& format,
                                     const std::vector<double>& levels, int frames);
