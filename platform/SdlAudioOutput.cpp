#include "platform/SdlAudioOutput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/MonotonicClock.h"
#include "platform/OutputFormat.h"
#include "platform/ServerLatency.h"
#include "platform/SoundServerProbe.h"
#include "platform/ThreadPriority.h"

namespace platform {

namespace {

// Other outputs get a buffer that is safe from running dry.
constexpr int kOtherBufferFrames = 720;
// A server that does not answer within this is asked for what works everywhere.
constexpr int kProbeMs = 250;

bool OnPulseAudio() {
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver == nullptr) driver = std::getenv("SDL_AUDIODRIVER");
    return driver == nullptr || std::strcmp(driver, "pulseaudio") == 0 ||
           std::strcmp(driver, "pulse") == 0;
}

// The latency asked for: SetProcessDefaults() put a usable one in place.
int ServerLatencyMs() { return ChooseServerLatency(std::getenv("PULSE_LATENCY_MSEC")).ms; }

int LatencyFrames(int framesPerSecond) {
    return static_cast<int>(static_cast<long>(framesPerSecond) * ServerLatencyMs() / 1000);
}

double SoundDelayMs(int framesPerSecond, int bufferFrames) {
    return 1000.0 * (LatencyFrames(framesPerSecond) - bufferFrames) / framesPerSecond;
}

// The server asks for a quarter of its latency at a time. A buffer of exactly that size is
// filled once per request, always at the same depth of the server's queue, so each callback
// keeps a fixed relation to the sound: its first frame sounds after the three quarters still
// queued. (A buffer of another size is filled at a depth that wanders by up to a buffer.)
AudioFormat Planned(int framesPerSecond) {
    AudioFormat format = kAskedFormat;
    format.framesPerSecond = framesPerSecond;
    if (!OnPulseAudio()) {
        format.bufferFrames = kOtherBufferFrames;
        return format;
    }
    format.bufferFrames = std::clamp(LatencyFrames(framesPerSecond) / 4, 16, 8192);
    format.soundDelayMs = SoundDelayMs(framesPerSecond, format.bufferFrames);
    return format;
}

// A server that answers and has no sink.
bool SinklessServer() {
    const ProbedServer server = ProbeSoundServer(kProbeMs);
    return server.server != SoundServer::kUnknown && !server.hasSink;
}

}  // namespace

void SdlAudioOutput::SetProcessDefaults() {
    // The PulseAudio client library reads the stream's target latency from here, for our own
    // stream and SDL's alike, in place of the buffers the stream asks for; a user's own setting
    // stands where it works on the server that answers. Set before other threads start, as
    // setenv is not thread-safe.
    const char* setting = std::getenv("PULSE_LATENCY_MSEC");
    const SoundServer server =
        OnPulseAudio() ? ProbeSoundServer(kProbeMs).server : SoundServer::kUnknown;
    const ServerLatency latency = ChooseServerLatency(setting, server);
    if (latency.replaced)
        std::fprintf(stderr, "ruravove: PULSE_LATENCY_MSEC=%s does not work here; using %d\n",
                     setting, latency.ms);
    if (!OwnBuffers(setting, server))
        setenv("PULSE_LATENCY_MSEC", std::to_string(latency.ms).c_str(), 1);
    // SDL's handlers would turn SIGINT and SIGTERM into quit events nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The thread that fills the buffers asks the desktop's realtime service for realtime
    // priority, so that a busy machine does not let the server's queue run dry.
    SDL_SetHint(SDL_HINT_THREAD_FORCE_REALTIME_TIME_CRITICAL, "1");
}

SdlAudioOutput::~SdlAudioOutput() { Close(); }

AudioFormat SdlAudioOutput::Expected() { return Planned(kAskedFormat.framesPerSecond); }

void SdlAudioOutput::Callback(void* self, unsigned char* stream, int length) {
    auto* output = static_cast<SdlAudioOutput*>(self);
    if (!output->realtimeAsked_) {
        // Where the process may set realtime priority itself, the filling thread does.
        output->realtimeAsked_ = true;
        RaiseToRealtime();
    }
    output->fill_(output->context_, stream, length / output->format_.frameBytes, MonotonicMs());
}

std::optional<AudioFormat> SdlAudioOutput::Open(Fill fill, void* context) {
    Close();
    // SDL's PulseAudio driver takes the length of the server's default sink name, which a
    // server without a sink does not have: the process would crash. Such a server is silence
    // until a sink comes.
    if (OnPulseAudio() && SinklessServer()) return std::nullopt;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::nullopt;
    subsystemUp_ = true;
    fill_ = fill;
    context_ = context;
    realtimeAsked_ = false;
    SDL_AudioSpec want{};
    want.freq = kAskedFormat.framesPerSecond;
    want.format = SdlSampleFormat(kAskedFormat.sampleFormat);
    want.channels = static_cast<Uint8>(kAskedFormat.channels);
    want.samples = static_cast<Uint16>(Planned(want.freq).bufferFrames);
    want.callback = &SdlAudioOutput::Callback;
    want.userdata = this;
    SDL_AudioSpec got{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_FORMAT_CHANGE |
                                      SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
        Close();
        return std::nullopt;
    }
    format_ = Planned(got.freq);
    format_.frameBytes = SDL_AUDIO_BITSIZE(got.format) / 8 * got.channels;
    format_.channels = got.channels;
    format_.sampleFormat = FromSdlSampleFormat(got.format);
    format_.silence = got.silence;
    format_.bufferFrames = got.samples;
    if (OnPulseAudio()) format_.soundDelayMs = SoundDelayMs(got.freq, got.samples);
    return format_;
}

void SdlAudioOutput::Resume() { SDL_PauseAudioDevice(device_, 0); }

bool SdlAudioOutput::Lost() {
    if (device_ == 0) return false;
    if (SDL_GetAudioDeviceStatus(device_) != SDL_AUDIO_PLAYING) return true;
    // PipeWire keeps a stream whose sink went, stalled, where PulseAudio ends it: silence, as
    // for a server that has no sink at the opening.
    return OnPulseAudio() && SinklessServer();
}

void SdlAudioOutput::Close() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    // Leaving the subsystem lets the next Open() find a server that has started meanwhile.
    if (subsystemUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemUp_ = false;
}

}  // namespace platform
