// STOP just before a tick: starts the real TickPlayer, hands over a tick 300 ms ahead, and
// stops the player some milliseconds before the tick's instant, for each of the leads given;
// prints each tick's instant and the stop's, so that the recording shows which ticks sounded.
// With REPLACE=WAV it hands that tick over for the same instant then, as a sound name changed
// just before a beat does, and stops a second later; with SWAP=WAV it hands over a copy of the
// tick and puts WAV in that copy's place then, under the same name, as a user replacing the
// file does. OUTPUT=sdl plays through SDL's output instead of the sound server's own stream.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include "platform/DefaultAudioOutput.h"
#include "platform/MonotonicClock.h"
#include "platform/SdlAudioOutput.h"
#include "sound/TickPlayer.h"

namespace {

void SleepMs(double ms) {
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(ms * 1000)));
}

std::unique_ptr<platform::AudioOutput> ChosenOutput() {
    const char* output = std::getenv("OUTPUT");
    if (output != nullptr && std::strcmp(output, "sdl") == 0)
        return std::make_unique<platform::SdlAudioOutput>();
    return platform::DefaultAudioOutput();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tick_stop_player WAV MS_BEFORE_INSTANT...\n");
        return 2;
    }
    platform::SdlAudioOutput::SetProcessDefaults();
    sound::TickPlayer player(ChosenOutput());
    const char* replace = std::getenv("REPLACE");
    const char* swap = std::getenv("SWAP");
    namespace fs = std::filesystem;
    const fs::path copy =
        fs::temp_directory_path() / ("tick-stop-" + std::to_string(getpid()) + ".wav");
    for (int i = 2; i < argc; ++i) {
        const double before = std::atof(argv[i]);
        std::string tick = argv[1];
        if (swap != nullptr) {
            fs::copy_file(argv[1], copy, fs::copy_options::overwrite_existing);
            tick = copy;
        }
        player.Start();
        const double openBy = platform::MonotonicMs() + 5000;
        while (!player.IsOpen() && platform::MonotonicMs() < openBy) SleepMs(1);
        SleepMs(2500);  // the output's count becomes a clock
        const double instant = platform::MonotonicMs() + 300;
        player.Play(tick, platform::TickTime{instant});
        SleepMs(300 - before);
        double stop = platform::MonotonicMs();
        if (replace != nullptr || swap != nullptr) {
            if (replace != nullptr) {
                player.Play(replace, platform::TickTime{instant});
            } else {
                const fs::path next = copy.string() + ".new";
                fs::copy_file(swap, next, fs::copy_options::overwrite_existing);
                fs::rename(next, copy);
            }
            SleepMs(1500);
            stop = platform::MonotonicMs();
        }
        player.Stop();
        std::printf("%.3f %.3f %g\n", instant, stop, before);
        while (player.IsOpen()) SleepMs(1);
        SleepMs(300);
    }
    if (swap != nullptr) fs::remove(copy);
    return 0;
}
