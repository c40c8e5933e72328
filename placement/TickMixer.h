#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "placement/FrameMap.h"

namespace sound {

// Each beat cuts off the tick before it, so no more of a sound than one beat at the slowest
// tempo (2.73 s at 22 per minute) is ever heard: the player decodes no more than this.
inline constexpr std::int64_t kMaxTickMs = 2800;

// A decoded tick in the output's format and the output frame its first frame belongs at.
struct Tick {
    std::vector<std::uint8_t> pcm;
    std::int64_t startFrame = 0;
    Tick* nextRetired = nullptr;  // the mixer's list of ticks the audio thread is done with
};

// Plays one tick at a time into the output's buffers, each starting at its own frame.
// Schedule(), Cancel() and FreeRetired() run on one program thread, Render() on the audio
// thread; they meet only in atomics, so neither waits for the other, and every tick handed over
// is freed on the program's side, however many the audio thread is done with between two calls.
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
    // Frees the ticks the audio thread is done with.
    void FreeRetired();

    // Audio thread: fills `frames` frames at `out`, the buffer being filled at clock reading
    // `nowMs`. Allocates nothing, frees nothing, takes no lock.
    void Render(std::uint8_t* out, int frames, double nowMs) noexcept;
    // Audio thread: the map of the frames filled so far.
    const FrameMap& Map() const noexcept { return map_; }

  private:
    void Retire(Tick* done) noexcept;
    // Copies what is left of the playing tick into `out` for up to `frames` frames and
    // fills the rest with silence.
    void Continue(std::uint8_t* out, int frames) noexcept;

    const std::size_t frameBytes_;
    const std::uint8_t silence_;
    FrameMap map_;
    std::atomic<Tick*> handedOver_{nullptr};
    std::atomic<bool> cancel_{false};
    // Ticks the audio thread is done with: a list it pushes onto and the program's side takes
    // whole.
    std::atomic<Tick*> retired_{nullptr};
    // Audio thread only.
    Tick* waiting_ = nullptr;
    Tick* playing_ = nullptr;
    std::size_t playedBytes_ = 0;
};

}  // namespace sound
