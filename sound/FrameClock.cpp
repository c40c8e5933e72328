#include "sound/FrameClock.h"

#include <cmath>
#include <numbers>

namespace sound {

namespace {
// A callback further off the map than this is no jitter: the stream stalled or the
// machine slept, so the map starts again from that reading.
constexpr double kRestartMs = 100.0;
}  // namespace

FrameClock::FrameClock(double framesPerSecond, double bandwidthHz)
    : nominalMsPerFrame_(1000.0 / framesPerSecond),
      bandwidthHz_(bandwidthHz),
      msPerFrame_(nominalMsPerFrame_) {}

void FrameClock::Restart(double nowMs) {
    msPerFrame_ = nominalMsPerFrame_;
    bufferStartMs_ = nowMs;
}

void FrameClock::OnBuffer(double nowMs, int frames) {
    if (!started_) {
        started_ = true;
        Restart(nowMs);
    } else {
        bufferStart_ += bufferFrames_;
        const double error = nowMs - nextStartMs_;
        if (std::abs(error) > kRestartMs) {
            Restart(nowMs);
        } else {
            // Second-order loop: the phase moves by b * error, the frame length by c * error
            // spread over the frames of the buffer just played.
            const double omega =
                2.0 * std::numbers::pi * bandwidthHz_ * bufferFrames_ * msPerFrame_ / 1000.0;
            const double b = std::numbers::sqrt2 * omega;
            const double c = omega * omega;
            bufferStartMs_ = nextStartMs_ + b * error;
            msPerFrame_ += c * error / bufferFrames_;
        }
    }
    bufferFrames_ = frames;
    nextStartMs_ = bufferStartMs_ + frames * msPerFrame_;
}

double FrameClock::TimeOfFrame(double frame) const {
    return bufferStartMs_ + (frame - static_cast<double>(bufferStart_)) * msPerFrame_;
}

std::int64_t FrameClock::FrameAt(double ms) const {
    return bufferStart_ + std::llround((ms - bufferStartMs_) / msPerFrame_);
}

}  // namespace sound
