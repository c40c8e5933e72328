#pragma once

#include "platform/AudioOutput.h"

namespace platform {

// The default output of SDL's audio subsystem, 48 kHz 16-bit stereo where it can.
class SdlAudioOutput final : public AudioOutput {
  public:
    // Sets the process's sound-server latency: call before other threads start.
    static void SetProcessDefaults();

    ~SdlAudioOutput() override;
    std::optional<AudioFormat> Open(Fill fill, void* context) override;
    void Resume() override;
    bool Lost() override;
    void Close() override;
    AudioFormat Expected() override;

  private:
    static void Callback(void* self, unsigned char* stream, int length);

    Fill fill_ = nullptr;
    void* context_ = nullptr;
    unsigned device_ = 0;
    bool subsystemUp_ = false;
    bool realtimeAsked_ = false;  // by the audio thread
    AudioFormat format_;
};

}  // namespace platform
