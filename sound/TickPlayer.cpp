#include "sound/TickPlayer.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <iostream>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

#include "placement/MixVoices.h"
#include "placement/TickMixer.h"
#include "placement/UnwrapInstant.h"
#include "platform/DecodeForOutput.h"
#include "platform/FileStamp.h"
#include "platform/FileWatch.h"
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
// Beyond its last frame's estimated sounding, for the server to have played it.
constexpr double kPlayOutMarginMs = 20.0;
constexpr auto kWatchEvery = 250ms;  // how often an open output is checked for being lost
// How often the file of the tick handed over last is looked at until its crossing, so that a
// file replaced under the same name sounds at that crossing, where the kernel does not tell of
// its changes.
constexpr auto kLookEvery = 10ms;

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
    double stopMs = 0;     // the clock at the last Stop()
    bool openNow = false;  // a START: no waiting for the retry after a failed opening
    std::optional<Request> request;
    // Published by the player's thread.
    std::atomic<double> playAheadMs{0};
    std::atomic<bool> open{false};
    // The stream playing (0 for none) and its frame rate; the audio thread publishes its map.
    std::atomic<std::uint64_t> stream{0};
    std::atomic<double> framesPerMs{0};
    std::atomic<double> baseMs{kNoMap};
    // The count may lead the swing: its map is settled, and not found off the clock's pace.
    std::atomic<bool> followable{false};
    std::uint64_t streamsOpened = 0;  // the player's thread only
    std::string undecodedBell;        // the player's thread only: the last bell said to fail
    std::mutex doneLock;
    std::condition_variable doneWake;
    bool done = false;
    // The player's thread only.
    std::unique_ptr<TickMixer> mixer;
    platform::AudioFormat format;
    Steady::time_point retryAt{};
    Steady::time_point lostLookAt{};
    // The tick loaded last, until its crossing, and the stamp of the file it was read from.
    struct Loaded {
        Request request;
        std::optional<platform::FileStamp> stamp;
        double crossingMs;
    };
    std::optional<Loaded> loaded;
    Steady::time_point lookAt{};
    // Tells of changes to the loaded tick's file, where it can: else it is looked at every
    // kLookEvery. Wake() from any thread, the rest on the player's.
    platform::FileWatch files;
    bool watching = false;

    // The audio thread.
    static void Fill(void* self, std::uint8_t* out, int frames, double nowMs) noexcept {
        auto* state = static_cast<State*>(self);
        state->mixer->Render(out, frames, nowMs);
        const FrameMap& map = state->mixer->Map();
        state->baseMs.store(map.Settled() ? map.BaseMs() : kNoMap);
        state->followable.store(map.Settled() && (map.KeepsPace() || !map.PaceKnown()));
    }

    // The player's thread, while the output holds its fills off: the tick loaded again for the
    // beat sounding takes its place, where the first frame written again sounds at least the
    // output's refill lead from now.
    static int Refill(void* self, std::uint8_t* out, int capacity, int align,
                      double nowMs) noexcept {
        auto* state = static_cast<State*>(self);
        const platform::AudioFormat& format = state->format;
        return state->mixer->Refill(out, capacity,
                                    nowMs - format.soundDelayMs + format.refillLeadMs, align);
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
        followable.store(false);
        framesPerMs.store(format.framesPerSecond / 1000.0);
        stream.store(++streamsOpened);
        output->Resume();
        open.store(true);
    }

    void CloseOutput() {
        loaded.reset();
        open.store(false);
        stream.store(0);
        output->Close();
        mixer.reset();
    }

    // Where a tick's first frame belongs: its frame of the stream playing, or else the clock
    // instant at which to fill it, which the mixer places by the frame map.
    void Place(const platform::TickTime& when, Tick& tick) const {
        const double latencyMs = kSoundAfterInstantMs - format.soundDelayMs;
        if (when.stream != 0 && when.stream == stream.load())
            tick.startFrame =
                when.frame + std::llround(latencyMs * format.framesPerSecond / 1000.0);
        else
            tick.fillMs = UnwrapInstant(when.instantMs, platform::MonotonicMs()) + latencyMs;
    }

    // Under `lock`: the clock instant until which the last STOP keeps the output open, the end
    // of the tick that had begun to sound by then; nothing when none had.
    std::optional<double> PlayOutUntilMs() const {
        const double base = baseMs.load();
        if (!mixer || std::isnan(base)) return std::nullopt;
        const TickMixer::Frames tick = mixer->LastStarted();
        const double perMs = format.framesPerSecond / 1000.0;
        const auto soundsAt = [&](std::int64_t frame) {
            return base + static_cast<double>(frame) / perMs + format.soundDelayMs;
        };
        if (tick.end <= tick.first || soundsAt(tick.first) > stopMs) return std::nullopt;
        const double until = soundsAt(tick.end) + kPlayOutMarginMs;
        if (until <= platform::MonotonicMs()) return std::nullopt;
        return until;
    }

    // The bell's samples: its file's, or the spare's when that one cannot be decoded, which is
    // said once, not at every bar.
    std::vector<float> DecodeBell(const platform::TickVoicing& voicing) {
        if (voicing.bellPath.empty()) return {};
        std::vector<float> bell = platform::DecodeForMixing(voicing.bellPath, format, kMaxTickMs);
        if (!bell.empty() || voicing.spareBellPath.empty()) return bell;
        if (voicing.bellPath != undecodedBell) {
            undecodedBell = voicing.bellPath;
            std::cerr << "ruravove: " << undecodedBell
                      << ": cannot be played as the bell; the shipped bell rings instead\n";
        }
        return platform::DecodeForMixing(voicing.spareBellPath, format, kMaxTickMs);
    }

    // The tick's samples for the output: the file as it is, or voiced.
    std::vector<std::uint8_t> Decode(const Request& tick) {
        if (tick.voicing.Plain()) return platform::DecodeForOutput(tick.path, format, kMaxTickMs);
        std::vector<float> pcm = platform::DecodeForMixing(tick.path, format, kMaxTickMs);
        if (pcm.empty()) return {};
        const std::vector<float> bell = DecodeBell(tick.voicing);
        return platform::EncodeForOutput(
            MixVoices(pcm, tick.voicing.gain, bell, tick.voicing.bellGain), format);
    }

    void Load(const Request& tick) {
        if (!open.load()) return;
        const bool again = loaded && loaded->request.when.instantMs == tick.when.instantMs;
        // Stamped before it is read: a file replaced while it is read is read again.
        loaded = Loaded{tick, platform::StampOf(tick.path),
                        UnwrapInstant(tick.when.instantMs, platform::MonotonicMs())};
        watching = files.Watch(tick.path);
        NextLook();
        try {
            auto decoded = std::make_unique<Tick>();
            decoded->pcm = Decode(tick);
            if (decoded->pcm.empty()) return;
            Place(tick.when, *decoded);
            decoded->beatMs = tick.when.instantMs;
            mixer->Schedule(std::move(decoded));
        } catch (const std::bad_alloc&) {
            // A sound too big for the memory left is silence.
            return;
        }
        // The tick's first frames may be filled already: where the output can, they are
        // written again.
        if (again) output->FillAgain(&State::Refill, this);
    }

    // When to look at the loaded tick's file next: at its crossing, to let go of it, where the
    // kernel tells of its changes.
    void NextLook() {
        const auto untilCrossing =
            std::chrono::duration<double, std::milli>(loaded->crossingMs - platform::MonotonicMs());
        lookAt = Steady::now() + (watching ? std::chrono::duration_cast<Steady::duration>(
                                                 std::max(untilCrossing, decltype(untilCrossing){}))
                                           : Steady::duration(kLookEvery));
    }

    // The file of the tick loaded last, until its crossing: replaced, it is read again.
    void LookAgain() {
        if (platform::MonotonicMs() >= loaded->crossingMs) {
            loaded.reset();
            return;
        }
        NextLook();
        if (platform::StampOf(loaded->request.path) != loaded->stamp)
            Load(Request(loaded->request));
    }

    void Run() {
        platform::RaiseThreadPriority();
        std::unique_lock<std::mutex> held(lock);
        while (!quit) {
            const bool isOpen = open.load();
            if (cancel) {
                cancel = false;
                loaded.reset();
                if (mixer) mixer->Cancel();
            } else if (wanted && !isOpen && (openNow || Steady::now() >= retryAt)) {
                openNow = false;
                held.unlock();
                OpenOutput();
                held.lock();
            } else if (!wanted && isOpen) {
                // A tick already sounding plays to its end; nothing after it starts.
                if (const auto until = PlayOutUntilMs()) {
                    wake.wait_for(held, std::chrono::duration<double, std::milli>(
                                            *until - platform::MonotonicMs()));
                    continue;
                }
                held.unlock();
                CloseOutput();
                held.lock();
            } else if (request) {
                const Request tick = std::move(*request);
                request.reset();
                held.unlock();
                Load(tick);
                held.lock();
            } else if (isOpen && loaded && Steady::now() >= lookAt) {
                held.unlock();
                LookAgain();
                held.lock();
            } else if (isOpen && Steady::now() >= lostLookAt && output->Lost()) {
                held.unlock();
                CloseOutput();
                retryAt = Steady::now();
                held.lock();
            } else if (isOpen) {
                if (Steady::now() >= lostLookAt) lostLookAt = Steady::now() + kWatchEvery;
                mixer->FreeRetired();
                const Steady::time_point until = loaded ? std::min(lostLookAt, lookAt) : lostLookAt;
                if (loaded && watching) {
                    // Play(), Stop() and the rest wake this wait too.
                    held.unlock();
                    const auto ms =
                        std::chrono::ceil<std::chrono::milliseconds>(until - Steady::now());
                    if (files.Wait(static_cast<int>(std::max<long>(ms.count(), 0)))) LookAgain();
                    held.lock();
                } else {
                    wake.wait_until(held, until);
                }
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
    state_->files.Wake();
    // A hung sound server keeps the thread in Close(); it then ends with the process.
    std::unique_lock<std::mutex> finished(state_->doneLock);
    state_->doneWake.wait_for(finished, 1s, [&] { return state_->done; });
}

void TickPlayer::Start() {
    {
        std::lock_guard<std::mutex> held(state_->lock);
        if (!state_->wanted) state_->openNow = true;
        state_->wanted = true;
    }
    state_->wake.notify_all();
    state_->files.Wake();
}

void TickPlayer::Stop() {
    {
        std::lock_guard<std::mutex> held(state_->lock);
        state_->wanted = false;
        state_->cancel = true;
        state_->stopMs = platform::MonotonicMs();
        state_->request.reset();
    }
    state_->wake.notify_all();
    state_->files.Wake();
}

void TickPlayer::Play(const std::string& path, const platform::TickTime& when,
                      const platform::TickVoicing& voicing) {
    {
        std::lock_guard<std::mutex> held(state_->lock);
        state_->request = Request{path, when, voicing};
    }
    state_->wake.notify_all();
    state_->files.Wake();
}

std::optional<platform::OutputFrame> TickPlayer::FrameNow() const {
    // The three values change together only when a stream opens or closes: read between two
    // readings of the same stream, they belong to it.
    const std::uint64_t stream = state_->stream.load();
    const double perMs = state_->framesPerMs.load();
    const double base = state_->baseMs.load();
    if (stream == 0 || !state_->followable.load() || std::isnan(base) || perMs <= 0 ||
        state_->stream.load() != stream)
        return std::nullopt;
    // The count as the millisecond clock last moved on, where the beat loop's readings of that
    // clock stand: a swing that takes up the count there keeps the ticks it placed by their
    // instants on the same frames.
    const double atMs = std::floor(platform::MonotonicMs());
    return platform::OutputFrame{stream, (atMs - base) * perMs, perMs, atMs};
}

double TickPlayer::PlayAheadMs() const { return state_->playAheadMs.load(); }

bool TickPlayer::IsOpen() const { return state_->open.load(); }

}  // namespace sound
