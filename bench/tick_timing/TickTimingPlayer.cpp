// Plays a tick every INTERVAL_MS through the real TickPlayer, each with its exact instant on
// the program's clock, and logs those instants, so that the player's placement can be measured
// end to end without the beat loop.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/MonotonicClock.h"
#include "platform/SdlAudioOutput.h"
#include "sound/TickPlayer.h"

namespace {

void SleepUntilMs(double ms) {
    const auto when = std::chrono::steady_clock::time_point(
        std::chrono::nanoseconds(static_cast<long long>(ms * 1e6)));
    std::this_thread::sleep_until(when);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: tick_timing_player WAV INTERVAL_MS SECONDS INSTANTS_LOG\n");
        return 2;
    }
    const char* wav = argv[1];
    const double intervalMs = std::atof(argv[2]);
    const double seconds = std::atof(argv[3]);
    std::FILE* log = std::fopen(argv[4], "w");
    if (log == nullptr || !(intervalMs > 0)) return 2;

    platform::SdlAudioOutput::SetProcessDefaults();
    sound::TickPlayer player(std::make_unique<platform::SdlAudioOutput>());
    player.Start();
    const double openBy = platform::MonotonicMs() + 5000;
    while (!player.IsOpen() && platform::MonotonicMs() < openBy)
        SleepUntilMs(platform::MonotonicMs() + 1);
    if (!player.IsOpen()) {
        std::fprintf(stderr, "tick_timing_player: no audio device\n");
        return 1;
    }
    // The first ticks of a run come while the frame clock is still locking on.
    const double first = platform::MonotonicMs() + 3000;
    const long beats = std::lround(seconds * 1000 / intervalMs);
    for (long k = 0; k < beats; ++k) {
        const double instant = first + static_cast<double>(k) * intervalMs;
        // The beat loop hands each tick over as soon as it falls within the player's lead.
        SleepUntilMs(instant - player.LeadMs());
        // The program's clock is the monotonic one truncated to 32 bits.
        player.Play(wav, std::fmod(instant, 4294967296.0));
        std::fprintf(log, "%.6f\n", instant);
    }
    SleepUntilMs(platform::MonotonicMs() + 500);
    player.Stop();
    std::fclose(log);
    return 0;
}
