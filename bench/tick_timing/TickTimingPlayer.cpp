// Plays a tick every INTERVAL_MS through the real TickPlayer, each with its exact instant on
// the program's clock, and logs those instants, so that the player's placement can be measured
// end to end without the beat loop. With CALLBACK_LOG=FILE it also logs every audio callback's
// clock reading and frames, for replaying through the frame map. With REPLACE=WAV each tick is
// handed over again with that sound REPLACE_MS (30) before its instant, as a sound name changed
// just before every beat.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "platform/DefaultAudioOutput.h"
#include "platform/MonotonicClock.h"
#include "platform/SdlAudioOutput.h"
#include "sound/TickPlayer.h"

namespace {

void SleepUntilMs(double ms) {
    const auto when = std::chrono::steady_clock::time_point(
        std::chrono::nanoseconds(static_cast<long long>(ms * 1e6)));
    std::this_thread::sleep_until(when);
}

// Passes everything to the real output and keeps each callback's reading, in memory allocated
// beforehand, so the audio thread still only copies.
class LoggedOutput : public platform::AudioOutput {
  public:
    LoggedOutput(std::unique_ptr<platform::AudioOutput> real, std::size_t capacity)
        : real_(std::move(real)), readings_(capacity) {}

    std::optional<platform::AudioFormat> Open(Fill fill, void* context) override {
        fill_ = fill;
        context_ = context;
        return real_->Open(&LoggedOutput::Logged, this);
    }
    void Resume() override { real_->Resume(); }
    bool Lost() override { return real_->Lost(); }
    void Close() override { real_->Close(); }
    void FillAgain(Refill refill, void* context) override { real_->FillAgain(refill, context); }
    platform::AudioFormat Expected() override { return real_->Expected(); }

    void Write(std::FILE* file) const {
        const std::size_t n = std::min(count_.load(), readings_.size());
        for (std::size_t i = 0; i < n; ++i)
            std::fprintf(file, "%.6f %d\n", readings_[i].nowMs, readings_[i].frames);
    }

  private:
    struct Reading {
        double nowMs;
        int frames;
    };
    static void Logged(void* self, std::uint8_t* out, int frames, double nowMs) noexcept {
        auto* me = static_cast<LoggedOutput*>(self);
        const std::size_t i = me->count_.fetch_add(1);
        if (i < me->readings_.size()) me->readings_[i] = {nowMs, frames};
        me->fill_(me->context_, out, frames, nowMs);
    }

    std::unique_ptr<platform::AudioOutput> real_;
    std::vector<Reading> readings_;
    std::atomic<std::size_t> count_{0};
    Fill fill_ = nullptr;
    void* context_ = nullptr;
};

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
    const char* callbackLog = std::getenv("CALLBACK_LOG");
    const char* replace = std::getenv("REPLACE");
    const char* replaceAhead = std::getenv("REPLACE_MS");
    const double replaceMs = replaceAhead != nullptr ? std::atof(replaceAhead) : 30;
    auto output = std::make_unique<LoggedOutput>(platform::DefaultAudioOutput(),
                                                 static_cast<std::size_t>((seconds + 10) * 1000));
    LoggedOutput* logged = output.get();
    sound::TickPlayer player(std::move(output));
    player.Start();
    const double openBy = platform::MonotonicMs() + 5000;
    while (!player.IsOpen() && platform::MonotonicMs() < openBy)
        SleepUntilMs(platform::MonotonicMs() + 1);
    if (!player.IsOpen()) {
        std::fprintf(stderr, "tick_timing_player: no audio device\n");
        return 1;
    }
    // The first ticks of a run come while the frame map is still settling.
    const double first = platform::MonotonicMs() + 3000;
    const long beats = std::lround(seconds * 1000 / intervalMs);
    for (long k = 0; k < beats; ++k) {
        const double instant = first + static_cast<double>(k) * intervalMs;
        // As far ahead as the player needs it: the beat loop's lead less the wait for a pass.
        SleepUntilMs(instant - player.PlayAheadMs());
        // The program's clock is the monotonic one truncated to 32 bits.
        const platform::TickTime when{std::fmod(instant, 4294967296.0)};
        player.Play(wav, when);
        std::fprintf(log, "%.6f\n", instant);
        if (replace != nullptr) {
            SleepUntilMs(instant - replaceMs);
            player.Play(replace, when);
        }
    }
    SleepUntilMs(platform::MonotonicMs() + 500);
    player.Stop();
    std::fclose(log);
    if (callbackLog != nullptr) {
        if (std::FILE* file = std::fopen(callbackLog, "w")) {
            logged->Write(file);
            std::fclose(file);
        }
    }
    return 0;
}
