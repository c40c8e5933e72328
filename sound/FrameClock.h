#pragma once

#include <cstdint>

namespace sound {

// Maps the output's frame numbers to the program's millisecond clock. The audio callback
// reports when each buffer is filled; a delay-locked loop smooths those readings, so neither
// the callback's wake-up jitter nor a sound card clock running fast or slow shows in the map.
class FrameClock {
  public:
    // `bandwidthHz` is the loop's bandwidth once it has locked on.
    FrameClock(double framesPerSecond, double bandwidthHz);

    // The buffer that starts at frame BufferStart() and holds `frames` frames is being filled
    // now, at clock reading `nowMs`.
    void OnBuffer(double nowMs, int frames);

    // First frame of the buffer being filled (0 for the first buffer).
    std::int64_t BufferStart() const { return bufferStart_; }
    // Clock instant at which frame `frame` sounds on the smoothed map.
    double TimeOfFrame(double frame) const;
    // The frame that sounds at clock instant `ms`, rounded to the nearest frame.
    std::int64_t FrameAt(double ms) const;
    // Smoothed length of one frame in milliseconds.
    double MsPerFrame() const { return msPerFrame_; }

  private:
    void Restart(double nowMs);
    double Bandwidth() const;
    // Follows the run of callbacks off the map beyond `limit` that agree with each other;
    // true when it is long enough, and close enough after a stall, to show that the timeline
    // moved, by strayShiftMs_.
    bool StrayRunEnds(double error, double limit);

    double nominalMsPerFrame_;
    double bandwidthHz_;
    bool started_ = false;
    std::int64_t bufferStart_ = 0;
    std::int64_t restartFrame_ = 0;
    int bufferFrames_ = 0;
    double bufferStartMs_ = 0;  // where the map puts BufferStart()
    double nextStartMs_ = 0;    // where it expects the next buffer's start
    double msPerFrame_;
    double deviationMs_ = 0;  // how far callbacks usually are off the map
    int strayRun_ = 0;        // stray callbacks in a row that agree
    double strayShiftMs_ = 0;
    int sinceStall_ = 1 << 30;  // callbacks since the last one a stall held up
};

}  // namespace sound
