#include "platform/TickPlayer.h"

#include <SDL2/SDL.h>

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>

#include "platform/MonotonicClock.h"
#include "platform/WavDecoder.h"
#include "sound/TickMixer.h"
#include "sound/UnwrapInstant.h"

namespace platform {

namespace {

// The PulseAudio server's target latency for our stream, in ms, unless the user set one. The
// server asks for a quarter of it at a time; a buffer of exactly that size is filled once per
// request, always at the same depth of the server's queue, so the callbacks keep a fixed
// relation to the sound. (With SDL's own setting the target is one buffer, which adds three
// quarters of a buffer on top; a buffer of another size is filled at a depth that wanders by
// up to a buffer.)
constexpr int kServerLatencyMs = 8;
// Other outputs get a buffer that is safe from running dry; ticks are placed inside it anyway.
constexpr int kOtherBufferFrames = 720;

int BufferFrames(int framesPerSecond) {
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver == nullptr || SDL_strcmp(driver, "pulseaudio") != 0) return kOtherBufferFrames;
    // The setting in effect: ours, or the user's own; the client library ignores a bad one.
    const char* setting = std::getenv("PULSE_LATENCY_MSEC");
    int ms = setting != nullptr ? std::atoi(setting) : 0;
    if (ms <= 0) ms = kServerLatencyMs;
    return std::clamp(framesPerSecond * ms / 4000, 16, 8192);
}

// Time the beat loop may take to report a crossing after its instant: up to a millisecond
// between passes, the pass's own drawing and repaint, and a wake-up delayed by other busy
// processes (with every core busy: median 1.0 ms, 99th percentile 2.2 ms, worst 5.0 ms). With
// one buffer on top, a tick reported within this margin is in hand before the buffer that
// holds its first frame is filled. The latency from a crossing to its sound is about the
// server's plus this margin.
constexpr double kReportMarginMs = 6.0;
// Realtime priority of the thread that fills the buffers: below the sound server's own.
constexpr int kFillPriority = 3;
// The frame clock follows the callbacks slowly, so their jitter moves it by microseconds.
constexpr double kClockBandwidthHz = 0.02;

}  // namespace

struct TickPlayer::Impl {
    std::thread opener;
    pid_t reporter = 0;  // the thread that hands over the ticks
    bool realtimeAsked = false;  // by the filling thread
    std::atomic<bool> ready{false};
    bool subsystemUp = false;
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec spec{};
    double latencyMs = 0;
    std::unique_ptr<sound::TickMixer> mixer;

    static void SDLCALL Fill(void* self, Uint8* stream, int length) {
        auto* impl = static_cast<Impl*>(self);
        if (!impl->realtimeAsked) {
            // Where the process may set realtime priority itself, the filling thread does.
            impl->realtimeAsked = true;
            const sched_param priority{.sched_priority = kFillPriority};
            sched_setscheduler(0, SCHED_RR | SCHED_RESET_ON_FORK, &priority);
        }
        const int frameBytes = SDL_AUDIO_BITSIZE(impl->spec.format) / 8 * impl->spec.channels;
        impl->mixer->Render(stream, length / frameBytes, MonotonicMs());
    }

    // Runs on the opener thread; Play() sees nothing of it until `ready` is set.
    void Open() {
        // SDL's handlers would turn SIGINT and SIGTERM into quit events nobody reads.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // The server's queue holds a few milliseconds; the thread that fills it asks the
        // desktop's realtime service for realtime priority, so that a busy machine does not
        // let the queue run dry (see also Fill).
        SDL_SetHint(SDL_HINT_THREAD_FORCE_REALTIME_TIME_CRITICAL, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        subsystemUp = true;
        // A tick reported later than the margin plays late, so the reporting thread gets the
        // priority an audio program's control thread gets (directly, or through the desktop's
        // realtime service). Not granted, it runs as it is.
        SDL_LinuxSetThreadPriorityAndPolicy(reporter, SDL_THREAD_PRIORITY_HIGH, SCHED_OTHER);
        SDL_AudioSpec want{};
        want.freq = 48000;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = static_cast<Uint16>(BufferFrames(want.freq));
        want.callback = &Impl::Fill;
        want.userdata = this;
        device =
            SDL_OpenAudioDevice(nullptr, 0, &want, &spec,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_FORMAT_CHANGE |
                                    SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
        if (device == 0) return;
        const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
        mixer = std::make_unique<sound::TickMixer>(frameBytes, spec.silence, spec.freq,
                                                   kClockBandwidthHz);
        latencyMs = 1000.0 * spec.samples / spec.freq + kReportMarginMs;
        SDL_PauseAudioDevice(device, 0);
        ready.store(true, std::memory_order_release);
    }

    bool Playing() const {
        return ready.load(std::memory_order_acquire) &&
               SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_PLAYING;
    }
};

TickPlayer::TickPlayer() : impl_(std::make_unique<Impl>()) {
    // The PulseAudio client library reads the stream's target latency from here; a user's own
    // setting stands. Set before other threads start, as setenv is not thread-safe.
    setenv("PULSE_LATENCY_MSEC", std::to_string(kServerLatencyMs).c_str(), 0);
}

TickPlayer::~TickPlayer() { Close(); }

void TickPlayer::OpenAsync() {
    if (impl_->opener.joinable() || impl_->subsystemUp) return;
    impl_->reporter = gettid();
    impl_->opener = std::thread([impl = impl_.get()] { impl->Open(); });
}

void TickPlayer::Play(const std::string& path, double instantMs) {
    // Until the device is open, and after it is lost, beats are silent.
    if (!impl_->Playing()) return;
    auto tick = std::make_unique<sound::Tick>();
    tick->pcm = DecodeWav(path, impl_->spec);
    if (tick->pcm.empty()) return;
    tick->startMs = sound::UnwrapInstant(instantMs, MonotonicMs()) + impl_->latencyMs;
    impl_->mixer->Schedule(std::move(tick));
}

void TickPlayer::Close() {
    if (impl_->opener.joinable()) impl_->opener.join();
    impl_->ready.store(false);
    if (impl_->device != 0) SDL_CloseAudioDevice(impl_->device);
    impl_->device = 0;
    if (impl_->subsystemUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    impl_->subsystemUp = false;
    impl_->mixer.reset();
}

bool TickPlayer::IsOpen() const { return impl_->Playing(); }

}  // namespace platform
