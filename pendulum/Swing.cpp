#include "pendulum/Swing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/Pi.h"
#include "pendulum/BeatInstants.h"

namespace pendulum {

namespace {
// Less than a frame map's restart (100 ms off), more than a count drifts from the clock while
// it is no clock.
constexpr double kStrayedMs = 50;
}  // namespace

Swing::Swing(const PendulumState& state, WeightSize weight)
    : weight_(weight), tickMs_(-std::numeric_limits<double>::infinity()) {
    TakeTempo(state);
}

void Swing::TakeTempo(const PendulumState& state) {
    state_ = state;
    anglePerMs_ = state.PhaseFactor * state.PhaseRate;
    halfBeatMs_ = anglePerMs_ > 0 ? common::Pi / 2 / anglePerMs_ : 0;
}

void Swing::ChangeTempoAtLastTick(const PendulumState& state) {
    nextTempo_ = state;
    tempoMs_ = tickMs_;
}

void Swing::ChangeTempo(const PendulumState& state) {
    ChangeTempoAtLastTick(state);
    if (started_ && anglePerMs_ > 0 && tickMs_ <= phaseMs_)
        tempoMs_ = NextCrossingInstant(Phase_ * state_.PhaseFactor, anglePerMs_, phaseMs_);
}

PendulumState Swing::SlidingWeight(double ms) const {
    const double done = (ms - slideMs_) / kWeightSlideMs;
    if (!(done < 1)) return state_;
    PendulumState sliding = state_;
    sliding.SliderRadius = slideFromRadius_ + (state_.SliderRadius - slideFromRadius_) * done;
    sliding.SliderSwing = std::sin(state_.MaxAngle) * sliding.SliderRadius;
    return sliding;
}

void Swing::Advance(double ms) {
    if (nextTempo_ && tempoMs_ <= ms) {
        // A tick handed over late may lie behind the phase already: the new tempo then starts
        // where the phase is.
        const double at = std::max(tempoMs_, phaseMs_);
        Phase_ += state_.PhaseRate * (at - phaseMs_);
        slideFromRadius_ = state_.SliderRadius;
        slideMs_ = at;
        TakeTempo(*nextTempo_);
        nextTempo_.reset();
        Phase_ += state_.PhaseRate * (ms - at);
    } else {
        Phase_ += state_.PhaseRate * (ms - phaseMs_);
    }
    if (Phase_ > common::TwoPi) Phase_ -= common::TwoPi;
}

double Swing::SwingMs(const PassReading& now) {
    if (!started_) {
        // The swing's time starts at the system clock's, so that without an output the two
        // agree.
        systemMs_ = now.systemMs;
        phaseMs_ = now.systemMs;
    }
    double ms = phaseMs_ + (now.systemMs - systemMs_);
    if (now.output && now.output->framesPerMs > 0) {
        const OutputFrame& count = *now.output;
        // A new stream is taken up where it stands, and so is a count that comes back, after
        // it was no clock for a while, far from where the swing has got to: a server held up
        // loses the time it hung from its count, which the swing would otherwise stand and
        // wait for. One that comes back near it keeps its frames' swing times, and its ticks
        // their frames.
        const bool strayed =
            !counting_ &&
            std::abs(joinMs_ + (count.frame - joinFrame_) / framesPerMs_ - ms) > kStrayedMs;
        if (count.stream != stream_ || strayed) {
            stream_ = count.stream;
            joinFrame_ = count.frame;
            joinMs_ = ms;
            framesPerMs_ = count.framesPerMs;
        }
        ms = joinMs_ + (count.frame - joinFrame_) / framesPerMs_;
        counting_ = true;
    } else {
        counting_ = false;
    }
    systemMs_ = now.systemMs;
    // The count between callbacks is an estimate that a callback may set back a little: the
    // swing waits for it rather than step back.
    return std::max(ms, phaseMs_);
}

TickTime Swing::Place(double swingMs) const {
    TickTime place{systemMs_ + (swingMs - phaseMs_)};
    if (counting_) {
        place.stream = stream_;
        place.frame = std::llround(joinFrame_ + (swingMs - joinMs_) * framesPerMs_);
    }
    return place;
}

Swing::Pass Swing::Next(const PassReading& now, double leadMs) {
    const double ms = SwingMs(now);
    if (!started_) {
        started_ = true;
        beats_ = CrossingDetector(now.systemMs);
    } else {
        Advance(ms);
    }
    phaseMs_ = ms;

    Pass pass{};
    pass.phase = Phase_;
    const double angle = Phase_ * state_.PhaseFactor;
    pass.sample = std::sin(angle);
    const auto found = beats_.Next(pass.sample, [&] { return now.systemMs; });
    pass.crossing = found.crossing;
    pass.beatInterval = found.beatInterval;
    if (anglePerMs_ > 0) {
        // Each tick is handed over once: ahead of its crossing, or when the crossing is found
        // if no pass could look ahead (one that stalled across it). Its instant comes from the
        // phase, exact whatever time the passes took.
        if (found.beatInterval) {
            const double crossMs = NearestCrossingInstant(angle, anglePerMs_, ms);
            if (crossMs - tickMs_ > halfBeatMs_) {
                pass.tick = Place(crossMs);
                tickMs_ = crossMs;
            }
        }
        // From the second sign change on, the next one is a beat.
        if (!pass.tick && beats_.CrossCount() >= 2) {
            const double nextMs = NextCrossingInstant(angle, anglePerMs_, ms);
            if (nextMs - tickMs_ > halfBeatMs_ && nextMs - ms <= leadMs) {
                pass.tick = Place(nextMs);
                tickMs_ = nextMs;
            }
        }
    }
    pass.pose = SwingPose(SlidingWeight(ms), pass.sample, weight_);
    return pass;
}

}  // namespace pendulum
