#include "platform/TickPlayer.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <thread>

#include "platform/MonotonicClock.h"
#include "platform/WavDecoder.h"
#include "sound/TickMixer.h"
#include "sound/UnwrapInstant.h"

namespace platform {

namespace {

// Each tick is placed inside its buffer, so the buffer need not be tiny to keep ticks on
// time. SDL's PulseAudio backend gives the server a buffer of the same size, and a stream
// that runs dry shifts every later tick: at 480 frames (10 ms) that happened a few times a
// minute, and some twenty times under full load; at 720 (15 ms) about once a run.
constexpr int kBufferFrames = 720;
// Time the beat loop may take to report a crossing after its instant: about a millisecond on
// an idle machine, several when every core is busy. With one buffer on top, a tick reported
// within this margin is in hand before the buffer that holds its first frame is filled.
constexpr double kReportMarginMs = 8.0;
// The frame clock follows the callbacks slowly, so their jitter moves it by microseconds.
constexpr double kClockBandwidthHz = 0.02;

}  // namespace

struct TickPlayer::Impl {
    std::thread opener;
    std::atomic<bool> ready{false};
    bool subsystemUp = false;
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec spec{};
    double latencyMs = 0;
    std::unique_ptr<sound::TickMixer> mixer;

    static void SDLCALL Fill(void* self, Uint8* stream, int length) {
        auto* impl = static_cast<Impl*>(self);
        const int frameBytes = SDL_AUDIO_BITSIZE(impl->spec.format) / 8 * impl->spec.channels;
        impl->mixer->Render(stream, length / frameBytes, MonotonicMs());
    }

    // Runs on the opener thread; Play() sees nothing of it until `ready` is set.
    void Open() {
        // SDL's handlers would turn SIGINT and SIGTERM into quit events nobody reads.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        subsystemUp = true;
        SDL_AudioSpec want{};
        want.freq = 48000;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = kBufferFrames;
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

TickPlayer::TickPlayer() : impl_(std::make_unique<Impl>()) {}

TickPlayer::~TickPlayer() { Close(); }

void TickPlayer::OpenAsync() {
    if (impl_->opener.joinable() || impl_->subsystemUp) return;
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
