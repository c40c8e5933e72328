#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "sound/FrameClock.h"

namespace sound {

// A decoded tick in the output's format and the clock instant its first frame belongs at.
struct Tick {
    std::vector<std::uint8_t> pcm;
    double startMs = 0;
};

// Plays one tick at a time into the output's buffers, each starting at the frame that the
// frame clock maps its instant to. Schedule() and Cancel() run on one program thread, Render()
// on the audio thread; they meet only in atomics, so neither waits for the other, and every
// tick is freed on the program's side.
class TickMixer {
  public:
    TickMixer(int frameBytes, std::uint8_t silence, double framesPerSecond);
    ~TickMixer();
    TickMixer(const TickMixer&) = delete;
    TickMixer& operator=(const TickMixer&) = delete;

    // Hands over the next tick. It replaces a tick handed over earlier that has not started
    // yet, and cuts off the tick playing when its own first frame comes.
    void Schedule(std::unique_ptr<Tick> tick);
    // Drops the tick handed over that has not started yet; the one playing plays on.
    void Cancel();

    // Fills `frames` frames at `out`, the buffer being filled at clock reading `nowMs`.
    void Render(std::uint8_t* out, int frames, double nowMs) noexcept;

    const FrameClock& Clock() const { return clock_; }

  private:
    void FreeRetired();
    void Retire(Tick* done) noexcept;
    // Copies what is left of the playing tick into `out` for up to `frames` frames and
    // fills the rest with silence.
    void Continue(std::uint8_t* out, int frames) noexcept;

    const int frameBytes_;
    const std::uint8_t silence_;
    FrameClock clock_;
    std::atomic<Tick*> handedOver_{nullptr};
    std::atomic<bool> cancel_{false};
    // Ticks the audio thread is done with, until the program's side frees them. Between two
    // calls of Schedule() or Cancel() it retires at most the tick waiting, the one playing and
    // one handed over: three.
    std::array<std::atomic<Tick*>, 3> retired_{};
    // Audio thread only.
    Tick* waiting_ = nullptr;
    Tick* playing_ = nullptr;
    std::size_t playedBytes_ = 0;
};

}  // namespace sound
