#pragma once

#include <array>
#include <cstdint>
#include <utility>

namespace sound {

// Maps the output's frame numbers to the program's millisecond clock. The audio callback
// reports when each buffer is filled. A callback can come late (its thread, or the server's
// thread that passes the request on, woken late, by a few milliseconds at a time for seconds
// on a busy machine) but never early, so the map is the straight line along the earliest
// callbacks of the last minute: neither wake-up delays nor a sound card clock running fast
// or slow show in it.
class FrameClock {
  public:
    explicit FrameClock(double framesPerSecond);

    // The buffer that starts at frame BufferStart() and holds `frames` frames is being filled
    // now, at clock reading `nowMs`.
    void OnBuffer(double nowMs, int frames);

    // First frame of the buffer being filled (0 for the first buffer).
    std::int64_t BufferStart() const { return bufferStart_; }
    // Clock instant at which frame `frame` sounds on the map.
    double TimeOfFrame(double frame) const;
    // The frame that sounds at clock instant `ms`, rounded to the nearest frame.
    std::int64_t FrameAt(double ms) const;
    // Length of one frame in milliseconds on the map.
    double MsPerFrame() const { return msPerFrame_; }

  private:
    // One callback a group: the earliest, its frame counted from the (re)start and its
    // reading, from the (re)start's, less that frame's nominal time.
    struct Point {
        double frame;
        double ms;
        double weight;  // the group's length: the longer, the surer its earliest
    };
    static constexpr int kMostPoints = 256;

    void Restart(double nowMs);
    // Forgets the points kept and the group being gathered: they belong to an old timeline.
    void DropPoints();
    // Follows the run of callbacks off the map beyond `limit` that agree with each other;
    // true when it is long enough, and close enough after a stall, to show that the timeline
    // moved, by strayShiftMs_.
    bool StrayRunEnds(double error, double limit);
    void Keep(Point earliest);
    void Fit();
    double LowResidual(double a, double tilt);
    // Nominal ms from the newest point to `p` (so 0 or less), and how far `p` lies above the
    // line y = a + tilt * that.
    double MsFromNewest(const Point& p) const {
        return (p.frame - PointAt(count_ - 1).frame) * nominalMsPerFrame_;
    }
    double Residual(const Point& p, double a, double tilt) const {
        return p.ms - (a + tilt * MsFromNewest(p));
    }
    const Point& PointAt(int i) const { return points_[(first_ + i) % kMostPoints]; }

    double nominalMsPerFrame_;
    bool started_ = false;
    std::int64_t bufferStart_ = 0;
    std::int64_t restartFrame_ = 0;
    int bufferFrames_ = 0;
    double restartMs_ = 0;
    double lastCallbackMs_ = 0;
    // The map: frame f sounds at lineMs_ + (f - lineFrame_) * msPerFrame_, f from the restart.
    double lineFrame_ = 0;
    double lineMs_ = 0;
    double msPerFrame_;
    // Earliest callback of the group being gathered.
    bool groupHasPoint_ = false;
    Point groupEarliest_{};
    double groupEarliestError_ = 0;
    double groupMs_ = 0;
    std::array<Point, kMostPoints> points_{};
    std::array<std::pair<double, double>, kMostPoints> residuals_{};  // Fit's: residual, weight
    int first_ = 0;
    int count_ = 0;
    double deviationMs_ = 0;  // how far callbacks usually are off the map
    int strayRun_ = 0;        // stray callbacks in a row that agree
    double strayMeanMs_ = 0;  // their mean error
    double strayShiftMs_ = 0;
    int sinceStall_ = 1 << 30;  // callbacks since the last one a stall held up
};

}  // namespace sound
