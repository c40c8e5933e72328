#include "placement/FrameMap.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sound {

namespace {
// The map runs along the earliest callback of the last one to two spans: short enough that a
// sound card 200 ppm slow, whose callbacks come ever later, leaves it less than 0.8 ms behind.
constexpr double kSpanMs = 2000.0;
// A sound card's clock is off by up to a few hundred ppm; a count whose map moves more than
// this over a span (0.25 %) keeps no clock's pace.
constexpr double kMostDriftMs = 5.0;
// A callback further off the map than this is no jitter: the stream stalled or the machine
// slept, so the map starts again from that reading.
constexpr double kRestartMs = 100.0;
// A callback that follows the one before it within half a buffer fills ahead, in a burst: its
// reading tells nothing of when its frames are due.
constexpr double kBurstGapOfABuffer = 0.5;
}  // namespace

FrameMap::FrameMap(double framesPerSecond) noexcept
    : msPerFrame_(framesPerSecond > 0 ? 1000.0 / framesPerSecond : 1000.0 / 48000),
      baseMs_(std::numeric_limits<double>::quiet_NaN()) {}

void FrameMap::StartWindow(double offsetMs) noexcept {
    windowStartFrame_ = static_cast<double>(bufferStart_);
    currentLowMs_ = offsetMs;
    previousLowMs_ = offsetMs;
    baseMs_ = offsetMs;
    spans_ = 0;
    settled_ = false;
    keepsPace_ = false;
}

void FrameMap::OnBuffer(double nowMs, int frames) noexcept {
    const bool first = std::isnan(baseMs_);
    if (!first) bufferStart_ += bufferFrames_;
    const double offsetMs = nowMs - static_cast<double>(bufferStart_) * msPerFrame_;
    const double gapMs = nowMs - lastCallbackMs_;
    lastCallbackMs_ = nowMs;
    const double bufferMs = bufferFrames_ * msPerFrame_;
    bufferFrames_ = std::max(frames, 0);
    if (first || std::abs(offsetMs - baseMs_) > kRestartMs) return StartWindow(offsetMs);
    if (gapMs < kBurstGapOfABuffer * bufferMs) return;
    if (!settled_) {
        // The first buffer at its own pace: the queue is full, and the readings before it
        // were filled ahead.
        StartWindow(offsetMs);
        settled_ = true;
        return;
    }
    if ((static_cast<double>(bufferStart_) - windowStartFrame_) * msPerFrame_ >= kSpanMs) {
        ++spans_;
        keepsPace_ = spans_ >= 1 && std::abs(currentLowMs_ - previousLowMs_) <= kMostDriftMs;
        windowStartFrame_ = static_cast<double>(bufferStart_);
        previousLowMs_ = currentLowMs_;
        currentLowMs_ = offsetMs;
    }
    currentLowMs_ = std::min(currentLowMs_, offsetMs);
    baseMs_ = std::min(currentLowMs_, previousLowMs_);
}

}  // namespace sound
