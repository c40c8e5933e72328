#pragma once

#include <cstdint>
#include <vector>

#include "platform/AudioOutput.h"
#include "platform/ServerLatency.h"

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;
struct pa_operation;
struct pa_sink_input_info;
struct pa_server_info;

namespace platform {

// The PulseAudio (or PipeWire's pulse) server's default output, 48 kHz 16-bit stereo, on the
// client library's own thread. Unlike SDL's output it can end its stream at once, dropping
// what the server still holds (STOP means stop), and it knows the latency the server granted.
class PulseAudioOutput final : public AudioOutput {
  public:
    ~PulseAudioOutput() override;
    // Opens the stream corked; nothing when no server answers.
    std::optional<AudioFormat> Open(Fill fill, void* context) override;
    void Resume() override;
    bool Lost() override;
    // Ends the stream at once: what the server holds of it is not played.
    void Close() override;
    // Writes over what the server holds and has not played (a relative seek back).
    void FillAgain(Refill refill, void* context) override;
    AudioFormat Expected() override;

  private:
    static void OnWritable(pa_stream* stream, std::size_t bytes, void* self);
    void WaitUntilReady();
    static void OnSinkInput(pa_context*, const pa_sink_input_info* info, int eol, void* self);
    static void OnServerInfo(pa_context*, const pa_server_info* info, void* self);
    void AskForSink();
    bool Sinkless() const;

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    Fill fill_ = nullptr;
    void* fillContext_ = nullptr;
    // Under the loop's lock.
    bool running_ = false;
    bool realtimeAsked_ = false;
    // The server's latest answers on the stream's sink and its default sink, and the questions
    // in flight.
    bool streamSinkless_ = false;
    bool serverSinkless_ = false;
    pa_operation* sinkAsked_ = nullptr;
    pa_operation* serverAsked_ = nullptr;
    SoundServer server_ = SoundServer::kUnknown;  // what the server named itself
    bool writesOver_ = false;                     // FillAgain may write over buffered frames
    AudioFormat format_;
    int requestFrames_ = 16;            // the frames of each buffer
    std::vector<std::uint8_t> refill_;  // a refill's frames, before they go to the server
};

}  // namespace platform
