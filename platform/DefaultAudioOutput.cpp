/*
 * Chooses between the PulseAudio and the SDL output at each opening and passes the playback calls
 * on to the one that opened. While open_ is null, before an opening or after a failed one or a
 * Close, those calls do nothing and Lost gives false.
 */
#include "platform/DefaultAudioOutput.h"

#include <cstdlib>
#include <cstring>

#include "platform/PulseAudioOutput.h"
#include "platform/SdlAudioOutput.h"

namespace platform {

namespace {

bool PulseWanted() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver == nullptr || std::strcmp(driver, "pulseaudio") == 0 ||
           std::strcmp(driver, "pulse") == 0;
}

// Each opening tries the server first; without one, SDL's output.
class DefaultOutput final : public AudioOutput {
  public:
    std::optional<AudioFormat> Open(Fill fill, void* context) override {
        // Closes the output in use first, as this opening may settle on the other one.
        Close();
        if (PulseWanted()) {
            if (auto format = pulse_.Open(fill, context)) {
                open_ = &pulse_;
                return format;
            }
        }
        auto format = sdl_.Open(fill, context);
        if (format) open_ = &sdl_;
        return format;
    }
    void Resume() override {
        if (open_ != nullptr) open_->Resume();
    }
    bool Lost() override { return open_ != nullptr && open_->Lost(); }
    void Close() override {
        if (open_ != nullptr) open_->Close();
        open_ = nullptr;
    }
    void FillAgain(Refill refill, void* context) override {
        if (open_ != nullptr) open_->FillAgain(refill, context);
    }
    // Goes by the environment alone: when no server answers, Open may still give SDL's format
    // instead.
    AudioFormat Expected() override { return PulseWanted() ? pulse_.Expected() : sdl_.Expected(); }

  private:
    PulseAudioOutput pulse_;
    SdlAudioOutput sdl_;
    AudioOutput* open_ = nullptr;
};

}  // namespace

std::unique_ptr<AudioOutput> DefaultAudioOutput() { return std::make_unique<DefaultOutput>(); }

}  // namespace platform
