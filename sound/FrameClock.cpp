#include "sound/FrameClock.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sound {

namespace {
// A callback further off the map than this is no jitter: the stream stalled or the
// machine slept, so the map starts again from that reading.
constexpr double kRestartMs = 100.0;
// The map is fitted along the earliest callback of each group of this length, over the points
// of the last minute. Right after a (re)start the groups are shorter, a quarter of the time
// since, so the first ticks already have a map.
constexpr double kGroupMs = 1000.0;
constexpr double kWindowMs = 60000.0;
// Over a shorter span the points' own spread would tilt the line more than any sound card's
// clock is off, so the frame keeps its length until then.
constexpr double kSlopeSpanMs = 3000.0;
// Points further above the line along the earliest than this were held up all group long (on
// a busy machine the server passes requests on 2 to 15 ms late for seconds); the line is
// fitted through the rest.
constexpr double kBandMs = 0.3;
// The line runs along the earliest tenth of the points' weight; points more than kBelowMs
// below it are no earlier sound but a reading from before the timeline moved.
constexpr double kLowShare = 0.1;
constexpr double kBelowMs = 1.0;
// A callback that follows the one before it within half a buffer fills ahead, in a burst (the
// output asked for several buffers at once, or catches up after a stall): its reading tells
// nothing of when its frames sound.
constexpr double kBurstGapOfABuffer = 0.5;
// A callback far later or earlier than the callbacks usually are is a stray.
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
// map (their pattern changed by a tenth of a millisecond, as happens) are no move of the sound.
constexpr double kStallMs = 1.0;
constexpr int kStallCallbacks = 64;  // how long after a stall a move is looked for
// A sound that ran dry moves by a good part of a buffer; callbacks that settle a fraction of a
// millisecond off after a stall on a busy machine are a changed wake-up pattern.
constexpr double kSmallestMoveOfABuffer = 0.02;
// With buffers this long the server's requests shift by parts of a buffer, on a busy machine,
// while the sound plays on unmoved (seen: 11 ms at a time, with 20 ms buffers); and its queue,
// as long, seldom runs dry. So callbacks tell nothing of a move.
constexpr double kLongestBufferThatShowsMovesMs = 10.0;
}  // namespace

FrameClock::FrameClock(double framesPerSecond)
    : nominalMsPerFrame_(1000.0 / framesPerSecond), msPerFrame_(nominalMsPerFrame_) {}

void FrameClock::Restart(double nowMs) {
    restartFrame_ = bufferStart_;
    restartMs_ = nowMs;
    msPerFrame_ = nominalMsPerFrame_;
    lineFrame_ = 0;
    lineMs_ = nowMs;
    deviationMs_ = kStartDeviationMs;
    DropPoints();
}

void FrameClock::DropPoints() {
    count_ = 0;
    groupHasPoint_ = false;
    groupMs_ = 0;
}

bool FrameClock::StrayRunEnds(double error, double limit) {
    if (std::abs(error) <= limit) {
        strayRun_ = 0;
        return false;
    }
    if (strayRun_ == 0 || std::abs(error - strayMeanMs_) > limit) {
        strayRun_ = 0;
        strayMeanMs_ = 0;
        strayShiftMs_ = error;
    }
    ++strayRun_;
    strayMeanMs_ += (error - strayMeanMs_) / strayRun_;
    // The map runs along the earliest callbacks, so it moves by the earliest of the run.
    strayShiftMs_ = std::min(strayShiftMs_, error);
    if (strayRun_ < kStepCallbacks || sinceStall_ > kStallCallbacks) return false;
    strayRun_ = 0;
    const double bufferMs = bufferFrames_ * msPerFrame_;
    return bufferMs < kLongestBufferThatShowsMovesMs &&
           std::abs(strayShiftMs_) >= kSmallestMoveOfABuffer * bufferMs;
}

void FrameClock::Keep(Point earliest) {
    if (count_ == kMostPoints) {
        first_ = (first_ + 1) % kMostPoints;
        --count_;
    }
    points_[(first_ + count_) % kMostPoints] = earliest;
    ++count_;
    while ((earliest.frame - PointAt(0).frame) * nominalMsPerFrame_ > kWindowMs) {
        first_ = (first_ + 1) % kMostPoints;
        --count_;
    }
    Fit();
}

// The residual below which lies kLowShare of the points' weight: the first fit runs through
// the late points too, and moves down to the earliest ones by it. A share, not the lowest
// point, so that no single reading decides.
double FrameClock::LowResidual(double a, double tilt) {
    double total = 0;
    for (int i = 0; i < count_; ++i) {
        const Point& p = PointAt(i);
        residuals_[i] = {Residual(p, a, tilt), p.weight};
        total += p.weight;
    }
    std::sort(residuals_.begin(), residuals_.begin() + count_);
    double below = 0;
    for (int i = 0; i < count_; ++i) {
        below += residuals_[i].second;
        if (below >= kLowShare * total) return residuals_[i].first;
    }
    return residuals_[count_ - 1].first;
}

// Least squares, weighted by group length, through the points within kBandMs of the line along
// the lowest ones. Each point is its reading against its frame's nominal time; the line is
// y = a + tilt * t, t in nominal ms from the newest point, so that a is the map there.
void FrameClock::Fit() {
    const double x0 = PointAt(count_ - 1).frame;
    const auto t = [&](const Point& p) { return MsFromNewest(p); };
    const bool tilts = -t(PointAt(0)) >= kSlopeSpanMs;
    double tilt = msPerFrame_ / nominalMsPerFrame_ - 1;
    double a = 0;
    for (int pass = 0; pass < 3; ++pass) {
        const auto counts = [&](const Point& p) {
            const double residual = Residual(p, a, tilt);
            return pass == 0 || (residual >= -kBelowMs && residual <= kBandMs);
        };
        double w = 0, mt = 0, my = 0;
        for (int i = 0; i < count_; ++i) {
            const Point& p = PointAt(i);
            if (!counts(p)) continue;
            w += p.weight;
            mt += p.weight * t(p);
            my += p.weight * p.ms;
        }
        mt /= w;
        my /= w;
        double stt = 0, sty = 0;
        for (int i = 0; i < count_; ++i) {
            const Point& p = PointAt(i);
            if (!counts(p)) continue;
            stt += p.weight * (t(p) - mt) * (t(p) - mt);
            sty += p.weight * (t(p) - mt) * (p.ms - my);
        }
        if (tilts && stt > 0) tilt = sty / stt;
        a = my - tilt * mt;
        if (pass == 0) a += LowResidual(a, tilt);
    }
    lineFrame_ = x0;
    lineMs_ = restartMs_ + a + x0 * nominalMsPerFrame_;
    msPerFrame_ = nominalMsPerFrame_ * (1 + tilt);
}

void FrameClock::OnBuffer(double nowMs, int frames) {
    if (!started_) {
        started_ = true;
        Restart(nowMs);
    } else {
        const double gapMs = nowMs - lastCallbackMs_;
        const double bufferMs = bufferFrames_ * nominalMsPerFrame_;
        bufferStart_ += bufferFrames_;
        const double error = nowMs - TimeOfFrame(static_cast<double>(bufferStart_));
        if (std::abs(error) > kRestartMs) {
            Restart(nowMs);
        } else {
            const double limit = kOutlierDeviations * deviationMs_;
            sinceStall_ = std::abs(error) > kStallMs ? 0 : sinceStall_ + 1;
            deviationMs_ += kDeviationSmoothing * (std::min(std::abs(error), limit) - deviationMs_);
            const double frame = static_cast<double>(bufferStart_ - restartFrame_);
            if (StrayRunEnds(error, limit)) {
                // The points of the old timeline go; the line moves and keeps its slope.
                lineMs_ += strayShiftMs_;
                DropPoints();
            } else if (gapMs >= kBurstGapOfABuffer * bufferMs) {
                // Earliest against the map, not against the nominal frame length, which a
                // sound card's own clock tilts within the group.
                if (!groupHasPoint_ || error < groupEarliestError_) {
                    groupEarliest_ = {frame, nowMs - restartMs_ - frame * nominalMsPerFrame_, 0};
                    groupEarliestError_ = error;
                }
                groupHasPoint_ = true;
            }
            groupMs_ += bufferMs;
            if (groupMs_ >= std::min(kGroupMs, frame * nominalMsPerFrame_ / 4)) {
                if (groupHasPoint_) {
                    groupEarliest_.weight = groupMs_;
                    Keep(groupEarliest_);
                }
                groupHasPoint_ = false;
                groupMs_ = 0;
            }
        }
    }
    lastCallbackMs_ = nowMs;
    bufferFrames_ = frames;
}

double FrameClock::TimeOfFrame(double frame) const {
    return lineMs_ + (frame - static_cast<double>(restartFrame_) - lineFrame_) * msPerFrame_;
}

std::int64_t FrameClock::FrameAt(double ms) const {
    return restartFrame_ + std::llround(lineFrame_ + (ms - lineMs_) / msPerFrame_);
}

}  // namespace sound
