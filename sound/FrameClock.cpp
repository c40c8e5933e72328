#include "sound/FrameClock.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sound {

namespace {
// A callback further off the map than this is no jitter: the stream stalled or the
// machine slept, so the map starts again from that reading.
constexpr double kRestartMs = 100.0;
// After a (re)start the loop follows quickly, then narrows towards its final bandwidth: the
// first ticks are already in place, and later ones keep the jitter out.
constexpr double kLockingBandwidthHz = 1.0;
constexpr double kNarrowingMs = 3000.0;
// A callback far later or earlier than the callbacks usually are (a thread woken late, the
// burst that catches up after it) is left out of the loop altogether: with small buffers a
// stall of a few milliseconds spans several callbacks, and letting them in, even clamped,
// pulls the frame length off and the map with it for many seconds.
constexpr double kOutlierDeviations = 3.0;
constexpr double kDeviationSmoothing = 0.01;
constexpr double kStartDeviationMs = 2.0;
// Stray callbacks that agree with each other, this many in a row, soon after a stall, are no
// stall themselves: the stream's timeline has moved (the server ran out of data and played
// silence, or dropped some), so the map moves with it at once instead of creeping after it,
// and a tick placed meanwhile plays off by the move. A stalled thread's callbacks catch up a
// buffer at a time, so their errors do not agree.
constexpr int kStepCallbacks = 8;
// Only a stall makes the server run dry. Without one, callbacks that settle a little off the
// map (their pattern changed by a tenth of a millisecond, as happens) are no move of the sound,
// and the loop alone follows them.
constexpr double kStallMs = 1.0;
constexpr int kStallCallbacks = 64;  // how long after a stall a move is looked for
// A sound that ran dry moves by a good part of a buffer; callbacks that settle a fraction of a
// millisecond off after a stall on a busy machine are a changed wake-up pattern, left to the loop.
constexpr double kSmallestMoveOfABuffer = 0.02;
// With buffers this long the server's requests shift by parts of a buffer, on a busy machine,
// while the sound plays on unmoved (seen: 11 ms at a time, with 20 ms buffers); and its queue,
// as long, seldom runs dry. So callbacks tell nothing of a move, and the loop alone follows.
constexpr double kLongestBufferThatShowsMovesMs = 10.0;
}  // namespace

FrameClock::FrameClock(double framesPerSecond, double bandwidthHz)
    : nominalMsPerFrame_(1000.0 / framesPerSecond),
      bandwidthHz_(bandwidthHz),
      msPerFrame_(nominalMsPerFrame_) {}

void FrameClock::Restart(double nowMs) {
    msPerFrame_ = nominalMsPerFrame_;
    bufferStartMs_ = nowMs;
    restartFrame_ = bufferStart_;
    deviationMs_ = kStartDeviationMs;
}

bool FrameClock::StrayRunEnds(double error, double limit) {
    if (std::abs(error) <= limit) {
        strayRun_ = 0;
        return false;
    }
    if (strayRun_ == 0 || std::abs(error - strayShiftMs_) > limit) {
        strayRun_ = 0;
        strayShiftMs_ = 0;
    }
    ++strayRun_;
    strayShiftMs_ += (error - strayShiftMs_) / strayRun_;  // mean error of the run
    if (strayRun_ < kStepCallbacks || sinceStall_ > kStallCallbacks) return false;
    strayRun_ = 0;
    const double bufferMs = bufferFrames_ * msPerFrame_;
    return bufferMs < kLongestBufferThatShowsMovesMs &&
           std::abs(strayShiftMs_) >= kSmallestMoveOfABuffer * bufferMs;
}

double FrameClock::Bandwidth() const {
    const double lockedMs = static_cast<double>(bufferStart_ - restartFrame_) * msPerFrame_;
    return bandwidthHz_ + (kLockingBandwidthHz - bandwidthHz_) * std::exp(-lockedMs / kNarrowingMs);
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
                2.0 * std::numbers::pi * Bandwidth() * bufferFrames_ * msPerFrame_ / 1000.0;
            const double b = std::numbers::sqrt2 * omega;
            const double c = omega * omega;
            const double limit = kOutlierDeviations * deviationMs_;
            const bool stray = std::abs(error) > limit;
            sinceStall_ = std::abs(error) > kStallMs ? 0 : sinceStall_ + 1;
            deviationMs_ += kDeviationSmoothing * (std::min(std::abs(error), limit) - deviationMs_);
            bufferStartMs_ = nextStartMs_;
            if (StrayRunEnds(error, limit)) {
                bufferStartMs_ += strayShiftMs_;
            } else if (!stray) {
                bufferStartMs_ += b * error;
                msPerFrame_ += c * error / bufferFrames_;
            }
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
