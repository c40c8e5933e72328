#include "platform/PulseAudioOutput.h"

#include <pulse/pulseaudio.h>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/MonotonicClock.h"
#include "platform/OutputFormat.h"
#include "platform/ServerLatency.h"
#include "platform/SoundServerProbe.h"
#include "platform/ThreadPriority.h"

namespace platform {

namespace {

constexpr int kFramesPerSecond = kAskedFormat.framesPerSecond;
constexpr int kFrameBytes = kAskedFormat.frameBytes;
// The server's name of the format asked for.
constexpr pa_sample_format_t kSampleFormat = PA_SAMPLE_S16NE;
static_assert(kAskedFormat.sampleFormat == SampleFormat{SampleFormat::Kind::kSigned, 16,
                                                        std::endian::native == std::endian::big});

int LatencyFrames() {
    return ChooseServerLatency(std::getenv("PULSE_LATENCY_MSEC")).ms * kFramesPerSecond / 1000;
}

// What the stream asks for from the server that answers.
StreamBuffers Asked(SoundServer server) {
    if (OwnBuffers(std::getenv("PULSE_LATENCY_MSEC"), server)) return PipeWireBuffers();
    return ExpectedBuffers(LatencyFrames(), kFramesPerSecond);
}

// A frame the server holds is written over only while it still waits in the stream's queue:
// the server takes the frames about when they are due to sound, a request at a time, so this
// much after the request it may be taking. Measured through a null sink and its monitor with
// every tick written over: where the frames written over begin a request and 10 ms or more
// before they sound every tick stays on its frame; from a few ms less, PulseAudio rewinds its
// output over them and now and then a tick comes a request late.
constexpr double kRefillMarginMs = 10;

// The server asks for a block at a time, or, while a recorder of its output asks for less, a
// request: a tick is in hand a block ahead. The frames reach the output one request before the
// end of the queue they join (measured through a null sink and its recorded monitor).
AudioFormat Planned(const StreamBuffers& buffers) {
    AudioFormat format = kAskedFormat;
    format.bufferFrames = buffers.blockFrames;
    format.soundDelayMs = 1000.0 * (buffers.queueFrames - buffers.requestFrames) / kFramesPerSecond;
    format.refillLeadMs = 1000.0 * buffers.requestFrames / kFramesPerSecond + kRefillMarginMs;
    return format;
}

template <typename Object>
void Signal(Object*, void* loop) {
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
}

// The desktop's mixer shows the stream under the program's name and icon, and the server's
// policies treat it as music, not as an event sound.
constexpr char kProgramName[] = "Velkor's Ruravove";

pa_proplist* ProgramProperties() {
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, kProgramName);
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, RURAVOVE_APP_ID);
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, RURAVOVE_APP_ID);
    return properties;
}

pa_proplist* StreamProperties() {
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "music");
    pa_proplist_sets(properties, PA_PROP_MEDIA_NAME, "ticks");
    return properties;
}

bool Good(pa_context_state_t state) {
    return state != PA_CONTEXT_FAILED && state != PA_CONTEXT_TERMINATED;
}
bool Good(pa_stream_state_t state) {
    return state != PA_STREAM_FAILED && state != PA_STREAM_TERMINATED;
}

}  // namespace

PulseAudioOutput::~PulseAudioOutput() { Close(); }

// Before a stream, the server is not known: PulseAudio's buffers, the longer play-ahead.
AudioFormat PulseAudioOutput::Expected() {
    return Planned(ExpectedBuffers(LatencyFrames(), kFramesPerSecond));
}

// The client library's thread: the audio thread.
void PulseAudioOutput::OnWritable(pa_stream* stream, std::size_t bytes, void* self) {
    auto* output = static_cast<PulseAudioOutput*>(self);
    // The stream asks for its first buffers before Resume(): they wait for it.
    if (!output->running_) return;
    if (!output->realtimeAsked_) {
        output->realtimeAsked_ = true;
        RaiseToRealtime();
    }
    // One request at a time, each in a buffer and a block of the server's of its own: buffers of
    // other sizes split the output's blocks at odd frames, and a null sink, which counts its time
    // in whole microseconds, then plays some 30 ppm fast.
    const auto chunk = static_cast<std::size_t>(output->requestFrames_) * kFrameBytes;
    while (bytes >= chunk) {
        void* data = nullptr;
        std::size_t size = chunk;
        if (pa_stream_begin_write(stream, &data, &size) < 0 || data == nullptr || size < chunk)
            return;
        output->fill_(output->fillContext_, static_cast<std::uint8_t*>(data),
                      output->requestFrames_, MonotonicMs());
        pa_stream_write(stream, data, chunk, nullptr, 0, PA_SEEK_RELATIVE);
        bytes -= chunk;
    }
}

void PulseAudioOutput::FillAgain(Refill refill, void* context) {
    if (loop_ == nullptr) return;
    pa_threaded_mainloop_lock(loop_);
    if (running_ && writesOver_ && stream_ != nullptr &&
        pa_stream_get_state(stream_) == PA_STREAM_READY) {
        const auto chunk = static_cast<std::size_t>(requestFrames_) * kFrameBytes;
        const int frames =
            refill(context, refill_.data(), static_cast<int>(refill_.size() / kFrameBytes),
                   requestFrames_, MonotonicMs());
        const auto bytes = static_cast<std::size_t>(frames) * kFrameBytes;
        // Back over the requests written last and over them again, each in a block of its own
        // as at first (a null sink whose blocks are split at odd frames plays fast): the write
        // index, and what the server asks for, end where they were.
        auto back = -static_cast<std::int64_t>(bytes);
        for (std::size_t done = 0; bytes % chunk == 0 && done < bytes; done += chunk) {
            void* data = nullptr;
            std::size_t size = chunk;
            if (pa_stream_begin_write(stream_, &data, &size) < 0 || data == nullptr || size < chunk)
                break;
            std::memcpy(data, refill_.data() + done, chunk);
            pa_stream_write(stream_, data, chunk, nullptr, back, PA_SEEK_RELATIVE);
            back = 0;
        }
    }
    pa_threaded_mainloop_unlock(loop_);
}

void PulseAudioOutput::WaitUntilReady() {
    // Under the loop's lock: the state callbacks signal each change.
    while (true) {
        const pa_context_state_t c = pa_context_get_state(context_);
        if (!Good(c)) return;
        if (c == PA_CONTEXT_READY && stream_ == nullptr) return;
        if (stream_ != nullptr) {
            const pa_stream_state_t s = pa_stream_get_state(stream_);
            if (!Good(s) || s == PA_STREAM_READY) return;
        }
        pa_threaded_mainloop_wait(loop_);
    }
}

// The loop's thread, off the stream's callbacks: only the answers are kept.
void PulseAudioOutput::OnSinkInput(pa_context*, const pa_sink_input_info* info, int eol,
                                   void* self) {
    auto* output = static_cast<PulseAudioOutput*>(self);
    if (info != nullptr) output->streamSinkless_ = info->sink == PA_INVALID_INDEX;
    if (eol != 0) pa_threaded_mainloop_signal(output->loop_, 0);
}

void PulseAudioOutput::OnServerInfo(pa_context*, const pa_server_info* info, void* self) {
    auto* output = static_cast<PulseAudioOutput*>(self);
    if (info != nullptr) {
        output->serverSinkless_ = !NamesASink(info->default_sink_name);
        output->server_ = ServerOfName(info->server_name);
    }
    pa_threaded_mainloop_signal(output->loop_, 0);
}

namespace {

bool Running(pa_operation* operation) {
    return operation != nullptr && pa_operation_get_state(operation) == PA_OPERATION_RUNNING;
}

// Puts a new question in place of one answered.
template <typename Ask>
void AskAgain(pa_operation*& asked, Ask ask) {
    if (Running(asked)) return;
    if (asked != nullptr) pa_operation_unref(asked);
    asked = ask();
}

void Forget(pa_operation*& asked) {
    if (asked == nullptr) return;
    pa_operation_cancel(asked);
    pa_operation_unref(asked);
    asked = nullptr;
}

}  // namespace

// Under the loop's lock. A server without a sink is silence on both servers, and the player
// treats it as a lost output: PulseAudio ends the stream whose sink went, PipeWire keeps it with
// no sink, stalled, and moves it to a sink that comes later with the ticks it held, late; where
// a stand-in takes the last sink's place, the stream plays into it.
void PulseAudioOutput::AskForSink() {
    AskAgain(sinkAsked_, [&] {
        return pa_context_get_sink_input_info(context_, pa_stream_get_index(stream_),
                                              &PulseAudioOutput::OnSinkInput, this);
    });
    AskAgain(serverAsked_, [&] {
        return pa_context_get_server_info(context_, &PulseAudioOutput::OnServerInfo, this);
    });
}

bool PulseAudioOutput::Sinkless() const { return streamSinkless_ || serverSinkless_; }

std::optional<AudioFormat> PulseAudioOutput::Open(Fill fill, void* context) {
    Close();
    running_ = false;
    realtimeAsked_ = false;
    streamSinkless_ = false;
    serverSinkless_ = false;
    server_ = SoundServer::kUnknown;
    fill_ = fill;
    fillContext_ = context;
    loop_ = pa_threaded_mainloop_new();
    if (loop_ == nullptr) return std::nullopt;
    pa_threaded_mainloop_lock(loop_);
    pa_proplist* program = ProgramProperties();
    context_ =
        pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), kProgramName, program);
    pa_proplist_free(program);
    bool ok = context_ != nullptr;
    if (ok) {
        pa_context_set_state_callback(context_, &Signal<pa_context>, loop_);
        ok = pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
    }
    if (ok) {
        pa_threaded_mainloop_unlock(loop_);
        ok = pa_threaded_mainloop_start(loop_) >= 0;
        pa_threaded_mainloop_lock(loop_);
    }
    if (ok) {
        WaitUntilReady();
        ok = pa_context_get_state(context_) == PA_CONTEXT_READY;
    }
    if (ok) {
        // The buffers to ask for depend on the server.
        AskAgain(serverAsked_, [&] {
            return pa_context_get_server_info(context_, &PulseAudioOutput::OnServerInfo, this);
        });
        while (Running(serverAsked_) && Good(pa_context_get_state(context_)))
            pa_threaded_mainloop_wait(loop_);
    }
    const StreamBuffers expected = Asked(server_);
    writesOver_ = WritesOver(std::getenv("PULSE_LATENCY_MSEC"), server_);
    const int latencyFrames = expected.queueFrames + expected.blockFrames;
    format_ = Planned(expected);
    requestFrames_ = expected.requestFrames;
    if (ok) {
        const pa_sample_spec spec{kSampleFormat, kFramesPerSecond,
                                  static_cast<std::uint8_t>(kAskedFormat.channels)};
        pa_proplist* properties = StreamProperties();
        stream_ = pa_stream_new_with_proplist(context_, "ticks", &spec, nullptr, properties);
        pa_proplist_free(properties);
        ok = stream_ != nullptr;
    }
    if (ok) {
        pa_stream_set_state_callback(stream_, &Signal<pa_stream>, loop_);
        pa_stream_set_write_callback(stream_, &PulseAudioOutput::OnWritable, this);
        // Where PULSE_LATENCY_MSEC is set, the client library asks for the same in their place.
        const auto latencyBytes = static_cast<std::uint32_t>(latencyFrames * kFrameBytes);
        const pa_buffer_attr attr{static_cast<std::uint32_t>(-1), latencyBytes,
                                  static_cast<std::uint32_t>(-1),
                                  static_cast<std::uint32_t>(expected.requestFrames * kFrameBytes),
                                  static_cast<std::uint32_t>(-1)};
        ok = pa_stream_connect_playback(
                 stream_, nullptr, &attr,
                 static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY),
                 nullptr, nullptr) >= 0;
    }
    if (ok) {
        WaitUntilReady();
        ok = pa_stream_get_state(stream_) == PA_STREAM_READY;
    }
    if (ok) {
        AskForSink();
        while ((Running(sinkAsked_) || Running(serverAsked_)) &&
               Good(pa_context_get_state(context_)))
            pa_threaded_mainloop_wait(loop_);
        ok = !Sinkless();
    }
    if (ok) {
        // The latency the server granted, not the one asked for.
        if (const pa_buffer_attr* granted = pa_stream_get_buffer_attr(stream_)) {
            const StreamBuffers got =
                GrantedBuffers(latencyFrames, static_cast<int>(granted->tlength / kFrameBytes),
                               static_cast<int>(granted->minreq / kFrameBytes));
            format_ = Planned(got);
            requestFrames_ = got.requestFrames;
        }
        if (!writesOver_) format_.refillLeadMs = std::numeric_limits<double>::quiet_NaN();
        // Room for a refill: what has been filled and not played, at most the queue less a
        // request, the request written last, and the part of a request before a tick.
        refill_.assign(static_cast<std::size_t>(format_.soundDelayMs * kFramesPerSecond / 1000 +
                                                3 * requestFrames_) *
                           kFrameBytes,
                       0);
    }
    pa_threaded_mainloop_unlock(loop_);
    if (!ok) {
        Close();
        return std::nullopt;
    }
    return format_;
}

void PulseAudioOutput::Resume() {
    if (loop_ == nullptr || stream_ == nullptr) return;
    pa_threaded_mainloop_lock(loop_);
    running_ = true;
    OnWritable(stream_, pa_stream_writable_size(stream_), this);
    if (pa_operation* o = pa_stream_cork(stream_, 0, nullptr, nullptr)) pa_operation_unref(o);
    pa_threaded_mainloop_unlock(loop_);
}

bool PulseAudioOutput::Lost() {
    if (loop_ == nullptr) return false;
    pa_threaded_mainloop_lock(loop_);
    bool lost = !Good(pa_context_get_state(context_)) ||
                (stream_ != nullptr && !Good(pa_stream_get_state(stream_)));
    if (!lost && stream_ != nullptr) {
        lost = Sinkless();
        AskForSink();  // for the next look
    }
    pa_threaded_mainloop_unlock(loop_);
    return lost;
}

void PulseAudioOutput::Close() {
    if (loop_ == nullptr) return;
    pa_threaded_mainloop_lock(loop_);
    Forget(sinkAsked_);
    Forget(serverAsked_);
    if (stream_ != nullptr) {
        // Disconnecting drops what the server still holds of the stream: nothing more sounds.
        pa_stream_set_write_callback(stream_, nullptr, nullptr);
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    if (context_ != nullptr) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
    pa_threaded_mainloop_unlock(loop_);
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
    loop_ = nullptr;
}

}  // namespace platform
