#include "sound/TickPlayer.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

#include "placement/MixVoices.h"
#include "placement/TickMixer.h"
#include "placement/UnwrapInstant.h"
#include "platform/DecodeForOutput.h"
#include "platform/MonotonicClock.h"
#include "platform/ThreadPriority.h"

namespace sound {

namespace {

using Steady = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr double kNoMap = std::numeric_limits<double>::quiet_NaN();

// Time for the player's thread to load a tick, for the callbacks' own jitter and for the beat
// loop or this thread being held up by other busy processes, on top of the output's buffer: a
// tick handed over this much early is in hand before its buffer is filled. (At 30 ms, a machine
// busy compiling made one tick of a minute late.)
constexpr double kLoadMarginMs = 80.0;
constexpr auto kRetryEvery = 1s;
constexpr auto kWatchEvery = 250ms;  // how often an open output is checked for being lost

double PlayAheadFor(const platform::AudioFormat& format) {
    const double bufferMs =
        format.framesPerSecond > 0 ? 1000.0 * format.bufferFrames / format.framesPerSecond : 0;
    return format.soundDelayMs + bufferMs - TickPlayer::kSoundAfterInstantMs + kLoadMarginMs;
}

struct Request {
    std::string path;
    platform::TickTime when;
    platform::TickVoicing voicing;
};

}  // namespace

// Shared with the player's thread, which may outlive the player when the output hangs.
struct TickPlayer::State {
    std::unique_ptr<platform::AudioOutput> output;
    std::mutex lock;
    std::condition_variable wake;
    // Under `lock`: what the caller wants.
    bool quit = false;
    bool wanted = false;
    bool cancel = false;
    std::optional<Request> request;
    // Published by the player's thread.
    std::atomic<double> playAheadMs{0};
    std::atomic<bool> open{false};
    // The stream playing (0 for none) and its frame rate; the audio thread publishes its map.
    std::atomic<std::uint64_t> stream{0};
    std::atomic<double> framesPerMs{0};
    std::atomic<double> baseMs{kNoMap};
    std::atomic<bool> keepsPace{false};
    std::uint64_t streamsOpened = 0;  // the player's thread only
    std::mutex doneLock;
    std::condition_variable doneWake;
    bool done = false;
    // The player's thread only.
    std::unique_ptr<TickMixer> mixer;
    platform::AudioFormat format;
    Steady::time_point retryAt{};

    // The audio thread.
    static void Fill(void* self, std::uint8_t* out, int frames, double nowMs) noexcept {
        auto* state = static_cast<State*>(self);
        state->mixer->Render(out, frames, nowMs);
        const FrameMap& map = state->mixer->Map();
        state->baseMs.store(map.Settled() ? map.BaseMs() : kNoMap);
        state->keepsPace.store(map.KeepsPace());
    }

    void OpenOutput() {
        const std::optional<platform::AudioFormat> got = output->Open(&State::Fill, this);
        // Only a failed opening waits before the next: a START right after a STOP reopens at
        // once, so the new run's first tick is not lost.
        if (!got) {
            retryAt = Steady::now() + kRetryEvery;
            return;
        }
        format = *got;
        mixer =
            std::make_unique<TickMixer>(format.frameBytes, format.silence, format.framesPerSecond);
        playAheadMs.store(PlayAheadFor(format));
        baseMs.store(kNoMap);
        keepsPace.store(false);
        framesPerMs.store(format.framesPerSecond / 1000.0);
        stream.store(++streamsOpened);
        output->Resume();
        open.store(true);
    }

    void CloseOutput() {
        open.store(false);
        stream.store(0);
        output->Close();
        mixer.reset();
    }

    // The frame of the stream playing at which a tick's first frame belongs; nothing before the
    // output's count is a clock, when a tick that has only its instant cannot be placed yet.
    std::optional<std::int64_t> StartFrame(const platform::TickTime& when) const {
        const double latencyMs = kSoundAfterInstantMs - format.soundDelayMs;
        const double perMs = format.framesPerSecond / 1000.0;
        if (when.stream != 0 && when.stream == stream.load())
            return when.frame + std::llround(latencyMs * perMs);
        const double base = baseMs.load();
        if (std::isnan(base)) return std::nullopt;
        const double instant = UnwrapInstant(when.instantMs, platform::MonotonicMs());
        return std::llround((instant + latencyMs - base) * perMs);
    }

    // The tick's samples for the output: the file as it is, or voiced.
    std::vector<std::uint8_t> Decode(const Request& tick) const {
        if (tick.voicing.Plain()) return platform::DecodeForOutput(tick.path, format, kMaxTickMs);
        std::vector<float> pcm = platform::DecodeForMixing(tick.path, format, kMaxTickMs);
        if (pcm.empty()) return {};
        const std::vector<float> bell =
            tick.voicing.bellPath.empty()
                ? std::vector<float>{}
                : platform::DecodeForMixing(tick.voicing.bellPath, format, kMaxTickMs);
        return platform::EncodeForOutput(
            MixVoices(pcm, tick.voicing.gain, bell, tick.voicing.bellGain), format);
    }

    void Load(const Request& tick) {
        if (!open.load()) return;
        try {
            auto decoded = std::make_unique<Tick>();
            decoded->pcm = Decode(tick);
            if (decoded->pcm.empty()) return;
            // Before the count is a clock a tick plays at once.
            decoded->startFrame = StartFrame(tick.when).value_or(0);
            mixer->Schedule(std::move(decoded));
        } catch (const std::bad_alloc&) {
            // A sound too big for the memory left is silence.
        }
    }

    void Run() {
        platform::RaiseThreadPriority();
        std::unique_lock<std::mutex> held(lock);
        while (!quit) {
            const bool isOpen = open.load();
            if (cancel) {
                cancel = false;
                if (mixer) mixer->Cancel();
            } else if (wanted && !isOpen && Steady::now() >= retryAt) {
                held.unlock();
                OpenOutput();
                held.lock();
            } else if (!wanted && isOpen) {
                held.unlock();
                CloseOutput();
                held.lock();
            } else if (request) {
                const Request tick = std::move(*request);
                request.reset();
                held.unlock();
                Load(tick);
                held.lock();
            } else if (isOpen && output->Lost()) {
                held.unlock();
                CloseOutput();
                retryAt = Steady::now();
                held.lock();
            } else if (isOpen) {
                mixer->FreeRetired();
                wake.wait_for(held, kWatchEvery);
            } else if (wanted) {
                wake.wait_until(held, retryAt);
            } else {
                wake.wait(held);
            }
        }
        held.unlock();
        CloseOutput();
        std::lock_guard<std::mutex> finished(doneLock);
        done = true;
        doneWake.notify_all();
    }
};

TickPlayer::TickPlayer(std::unique_ptr<platform::AudioOutput> output)
    : state_(std::make_shared<State>()) {
    state_->output = std::move(output);
    state_->playAheadMs.store(PlayAheadFor(state_->output->Expected()));
    std::thread([state = state_] { state->Run(); }).detach();
}

TickPlayer::~TickPlayer() {
    {
        std::lock_guard<std::mutex> held(state_->lock);
        state_->quit = true;
    }
    state_->wake.notify_all();
    // A hung sound server keeps the thread in Close(); it then ends with the process.
    std::unique_lock<std::mutex> finished(state_->doneLock);
    state_->doneWake.wait_for(finished, 1s, [&] { return state_->done; });
}

void TickPlayer::Start() {
    {
        std::lock_guard<std::mutex> held(state_->lock);
        state_->wanted = true;
    }
    state_->wake.notify_all();
}

void TickPlayer::Stop() {
    {
        std::lock_guard<std::mutex> held(state_->lock);
        state_->wanted = false;
        state_->cancel = true;
        state_->request.reset();
    }
    state_->wake.notify_all();
}

void TickPlayer::Play(const std::string& path, const platform::TickTime& when,
                      const platform::TickVoicing& voicing) {
    {
        std::lock_guard<std::mutex> held(state_->lock);
        state_->request = Request{path, when, voicing};
    }
    state_->wake.notify_all();
}

std::optional<platform::OutputFrame> TickPlayer::FrameNow() const {
    // The three values change together only when a stream opens or closes: read between two
    // readings of the same stream, they belong to it.
    const std::uint64_t stream = state_->stream.load();
    const double perMs = state_->framesPerMs.load();
    const double base = state_->baseMs.load();
    if (stream == 0 || !state_->keepsPace.load() || std::isnan(base) || perMs <= 0 ||
        state_->stream.load() != stream)
        return std::nullopt;
    return platform::OutputFrame{stream, (platform::MonotonicMs() - base) * perMs, perMs};
}

double TickPlayer::PlayAheadMs() const { return state_->playAheadMs.load(); }

bool TickPlayer::IsOpen() const { return state_->open.load(); }

}  // namespace sound
