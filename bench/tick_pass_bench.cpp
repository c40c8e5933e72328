// How long a tick holds up the pass of the beat loop that plays it (PlayWave and whatever the
// player does on the calling thread), and how long the player's own thread then takes to
// decode it, for WAV fixtures that have stalled or crashed the program, against the shipped
// tick. Runs on the real tick output (SDL_AUDIODRIVER=dummy will do):
//   tick_pass_bench [BEATS [NAME]]
// prints, per fixture (or the one named NAME), the median and the worst of BEATS beats
// (default 20) in milliseconds.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "WavWriter.h"
#include "app/RealServices.h"
#include "placement/TickMixer.h"
#include "platform/DecodeForOutput.h"
#include "platform/MonotonicClock.h"
#include "platform/SdlAudioOutput.h"
#include "sound/PlayWave.h"

namespace {

struct Fixture {
    const char* what;
    std::string name;  // below the folder, without .wav; empty for the shipped tick
    synth::WavFormat format;
    std::vector<double> levels;  // per channel
    int frames;
};

void Write(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::vector<unsigned char> Steady(const Fixture& f) {
    std::vector<double> samples;
    for (int i = 0; i < f.frames; ++i)
        samples.insert(samples.end(), f.levels.begin(), f.levels.end());
    return synth::WavBytes(f.format, samples);
}

}  // namespace

int main(int argc, char** argv) {
    const int beats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Fixture> fixtures = {
        {"the shipped tick (Klack)", "Klack", {}, {}, 0},
        {"600 kB at 100 Hz", "rate100", {1, 100, 16}, {0.5}, 300000},
        {"1 MiB at 1 Hz", "rate1", {1, 1, 8}, {0.5}, 1 << 20},
        {"2 kB at 1 Hz", "tiny1", {1, 1, 16}, {0.5}, 1000},
        {"1 MiB at 8 kHz", "long8k", {1, 8000, 16}, {0.5}, 1 << 19},
        {"float full of NaN", "nan", {2, 48000, 32, true}, {nan, nan}, 4800},
        {"a name that is not UTF-8", "bad\xff", {}, {0.5}, 4800},
        {"a typed name without a file, 10 000 sounds", "Nichts", {}, {}, 0},
    };

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tick-pass-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(std::filesystem::path(TICKS_DIR) / "Klack.wav",
                               folder / "Klack.wav");
    for (const Fixture& f : fixtures)
        if (f.frames > 0) Write((folder / (f.name + ".wav")).string(), Steady(f));
    for (int i = 0; i < 10000; ++i)
        Write((folder / ("sound" + std::to_string(i) + ".wav")).string(), {});

    RealServices services;
    services.StartTicks();
    const platform::AudioFormat format = platform::SdlAudioOutput().Expected();
    std::printf("%-44s %21s %21s\n%-44s %10s %10s %10s %10s\n", "", "pass", "decode", "fixture",
                "median ms", "worst ms", "median ms", "worst ms");
    const std::string path = folder.string() + "/";
    const std::vector<std::string> folders{path};
    for (const Fixture& f : fixtures) {
        if (argc > 2 && f.name != argv[2]) continue;
        std::vector<double> pass, decode;
        for (int beat = 0; beat < beats; ++beat) {
            double start = platform::MonotonicMs();
            sound::PlayWave(services, folders, f.name, platform::TickTime{start});
            pass.push_back(platform::MonotonicMs() - start);
            start = platform::MonotonicMs();
            platform::DecodeForOutput(path + f.name + ".wav", format, sound::kMaxTickMs);
            decode.push_back(platform::MonotonicMs() - start);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        std::sort(pass.begin(), pass.end());
        std::sort(decode.begin(), decode.end());
        std::printf("%-44s %10.3f %10.3f %10.3f %10.3f\n", f.what, pass[pass.size() / 2],
                    pass.back(), decode[decode.size() / 2], decode.back());
        std::fflush(stdout);
    }
    services.StopTicks();
    std::filesystem::remove_all(folder);
}
