#pragma once

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "placement/FrameMap.h"

namespace sound {

// Each beat cuts off the tick before it, so no more of a sound than one beat at the slowest
// tempo (2.73 s at 22 per minute) is ever heard: the player decodes no more than this.
inline constexpr std::int64_t kMaxTickMs = 2800;

// A decoded tick in the output's format and the output frame its first frame belongs at, or,
// for one that has only its clock instant, the instant at which its first frame is to be
// filled: the mixer places it by the frame map once the map has a base, so a tick handed over
// before a new stream's map exists neither plays at once nor is lost.
struct Tick {
    std::vector<std::uint8_t> pcm;
    std::int64_t startFrame = 0;
    double fillMs = std::numeric_limits<double>::quiet_NaN();  // NaN: startFrame holds
    // The instant of its beat, the same for every hand-over of one beat; NaN for none.
    double beatMs = std::numeric_limits<double>::quiet_NaN();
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
    // yet, and cuts off the tick playing when its own first frame comes. One for the beat of the
    // tick playing (its sound changed after the first frame was filled) never starts in Render:
    // only Refill puts it in that tick's place.
    void Schedule(std::unique_ptr<Tick> tick);
    // Drops the tick handed over that has not started yet; the one playing plays on.
    void Cancel();
    // Frees the ticks the audio thread is done with.
    void FreeRetired();

    // Audio thread: fills `frames` frames at `out`, the buffer being filled at clock reading
    // `nowMs`. Allocates nothing, frees nothing, takes no lock.
    void Render(std::uint8_t* out, int frames, double nowMs) noexcept;
    // Where Render runs, or while the output holds Render off: where a tick for the beat
    // sounding has been handed over, writes at `out` the frames from a multiple of `align`
    // frames at or before that tick's first frame up to the last one filled, as they sound with
    // the new tick in its place, and returns how many; the new tick then plays on from there.
    // Returns 0, and drops the new tick, when the first of those frames was filled on the map
    // before `replaceableFromMs` (the output can no longer replace it) or they would not fit in
    // `capacity`; 0 when there is no such tick.
    int Refill(std::uint8_t* out, int capacity, double replaceableFromMs, int align = 1) noexcept;
    // Audio thread: the map of the frames filled so far.
    const FrameMap& Map() const noexcept { return map_; }

    // The frames [first, end) of the tick that started last; empty before the first. Any
    // thread.
    struct Frames {
        std::int64_t first = 0;
        std::int64_t end = 0;
    };
    Frames LastStarted() const noexcept;

  private:
    void Retire(Tick* done) noexcept;
    // Takes the tick handed over, or the cancel, and places a tick that has only its instant
    // once the map can.
    void TakeHandedOver() noexcept;
    bool ForTheBeatSounding(const Tick* tick) const noexcept;
    void PublishStarted(std::int64_t first) noexcept;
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
    // LastStarted(), written by the audio thread while the count is odd.
    std::atomic<std::uint32_t> startedWrites_{0};
    std::atomic<std::int64_t> startedFirst_{0};
    std::atomic<std::int64_t> startedEnd_{0};
    // Audio thread only.
    Tick* waiting_ = nullptr;
    Tick* playing_ = nullptr;
    std::size_t playedBytes_ = 0;
    std::int64_t filledEnd_ = 0;  // the frame after the last one filled
    // The tick the playing one cut off, and its first frame, for a refill from before that cut.
    Tick* cutOff_ = nullptr;
    std::int64_t cutOffFirst_ = 0;
};

}  // namespace sound
