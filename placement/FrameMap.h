#pragma once

#include <cstdint>

namespace sound {

// The map between the output's frames and the program's millisecond clock, for the picture and for
// a tick that comes with a clock instant only. The audio callback reports each buffer as it starts
// to fill it. A callback can come late (its thread, or the server's request, woken late) but never
// early, so the map puts frame f at BaseMs() + f * MsPerFrame(), along the earliest callbacks
// of the last few seconds: no fit, no sort, a running minimum.
class FrameMap {
  public:
    explicit FrameMap(double framesPerSecond) noexcept;

    // Audio thread: the buffer that starts at frame BufferStart() and holds `frames` frames is
    // being filled now, at clock reading `nowMs`.
    void OnBuffer(double nowMs, int frames) noexcept;
    // First frame of the buffer being filled (0 for the first buffer).
    std::int64_t BufferStart() const noexcept { return bufferStart_; }
    // The clock instant at which frame 0 was filled on the map; NaN before the first buffer.
    double BaseMs() const noexcept { return baseMs_; }
    double MsPerFrame() const noexcept { return msPerFrame_; }
    // True once a buffer has come at its own pace since the (re)start: a stream's first buffers
    // come in a burst, each filled further ahead of the sound, until the server's queue is full.
    bool Settled() const noexcept { return settled_; }
    // True while the count keeps the program's clock's pace to within what a sound card's
    // clock is off (the map moved by less than kMostDriftMs over the last span, and did not
    // start again): an output that only sleeps between buffers (SDL's dummy and disk drivers)
    // runs percents slow, and the swing must not follow it.
    bool KeepsPace() const noexcept { return keepsPace_; }
    // True once a span has passed since the (re)start, so that KeepsPace() tells; before it,
    // whether the count keeps the clock's pace is not known yet.
    bool PaceKnown() const noexcept { return spans_ >= 1; }

  private:
    void StartWindow(double offsetMs) noexcept;

    const double msPerFrame_;
    std::int64_t bufferStart_ = 0;
    int bufferFrames_ = 0;
    double lastCallbackMs_ = 0;
    double baseMs_;
    // The minimum of each callback's reading less its frame's time, over the span gathered so
    // far and the one before it.
    double windowStartFrame_ = 0;
    double currentLowMs_ = 0;
    double previousLowMs_ = 0;
    int spans_ = 0;  // spans completed since the (re)start
    bool settled_ = false;
    bool keepsPace_ = false;
};

}  // namespace sound
