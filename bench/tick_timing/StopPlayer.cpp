// STOP just before a tick: starts the real TickPlayer, hands over a tick 300 ms ahead, and
// stops the player some milliseconds before the tick's instant, for each of the leads given;
// prints each tick's instant and the stop's, so that the recording shows which ticks sounded.
// With REPLACE=WAV it hands that tick over for the same instant then, as a sound name changed
// just before a beat does, and stops a second later.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/DefaultAudioOutput.h"
#include "platform/MonotonicClock.h"
#include "platform/SdlAudioOutput.h"
#include "sound/TickPlayer.h"

namespace {

void SleepMs(double ms) {
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(ms * 1000)));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tick_stop_player WAV MS_BEFORE_INSTANT...\n");
        return 2;
    }
    platform::SdlAudioOutput::SetProcessDefaults();
    sound::TickPlayer player(platform::DefaultAudioOutput());
    for (int i = 2; i < argc; ++i) {
        const double before = std::atof(argv[i]);
        player.Start();
        const double openBy = platform::MonotonicMs() + 5000;
        while (!player.IsOpen() && platform::MonotonicMs() < openBy) SleepMs(1);
        SleepMs(2500);  // the output's count becomes a clock
        const double instant = platform::MonotonicMs() + 300;
        player.Play(argv[1], platform::TickTime{instant});
        SleepMs(300 - before);
        double stop = platform::MonotonicMs();
        if (const char* replace = std::getenv("REPLACE")) {
            player.Play(replace, platform::TickTime{instant});
            SleepMs(1500);
            stop = platform::MonotonicMs();
        }
        player.Stop();
        std::printf("%.3f %.3f %g\n", instant, stop, before);
        while (player.IsOpen()) SleepMs(1);
        SleepMs(300);
    }
    return 0;
}
