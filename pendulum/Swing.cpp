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

Swing::Swing(const PendulumState& state, WeightSize weight, double firstBeat)
    : Swing(state, weight) {
    session_ = true;
    anchorBeat_ = firstBeat;
    sessionPerSwing_ = 0;  // from the first grid
}

void Swing::MoveWeight(const PendulumState& state) {
    if (session_) TakeTempo(state);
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
    if (session_) return SessionNext(now, leadMs);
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

double Swing::SwingBeats(double beat) const {
    return anchorSwing_ + (beat - anchorBeat_) / sessionPerSwing_;
}

double Swing::TickMs(const SessionGrid& grid, double k) const {
    return MsAt(grid, anchorBeat_ + (k - anchorSwing_) * sessionPerSwing_);
}

TickTime Swing::SessionPlace(const PassReading& now, const SessionGrid& grid, double k) const {
    const double ms = TickMs(grid, k);
    TickTime place{OnLoopClock(ms, grid.atMs, now.systemMs)};
    if (now.output && now.output->framesPerMs > 0) {
        // The frame the output's map gives that instant, as for the program's own clock.
        place.stream = now.output->stream;
        place.frame =
            std::llround(now.output->frame + (ms - now.output->atMs) * now.output->framesPerMs);
    }
    return place;
}

Swing::Pass Swing::SessionNext(const PassReading& now, double leadMs) {
    if (now.session && now.session->bpm > 0) {
        const double perSwing = now.session->bpm / SwingBpm(now.session->bpm);
        if (sessionPerSwing_ == 0) {
            sessionPerSwing_ = perSwing;
        } else if (perSwing != sessionPerSwing_) {
            // The session's tempo left the rod's range the other way: the count goes on from
            // the last tick's session beat, so the ticks stay on session beats.
            if (lastTickBeat_ > 0) {
                anchorBeat_ += (lastTickBeat_ - anchorSwing_) * sessionPerSwing_;
                anchorSwing_ = lastTickBeat_;
            }
            sessionPerSwing_ = perSwing;
        }
        grid_ = now.session;
    }
    if (!started_) {
        started_ = true;
        beats_ = CrossingDetector(now.systemMs);
    }
    Pass pass{};
    const double u = grid_ ? SwingBeats(grid_->beat) : 0;
    // Until one swing beat before the first tick the rod stands.
    const double angle = u > 0 ? common::Pi * u : 0;
    Phase_ = std::fmod(angle / state_.PhaseFactor, common::TwoPi);
    pass.phase = Phase_;
    pass.sample = std::sin(angle);
    const auto found = beats_.Next(pass.sample, [&] { return now.systemMs; });
    pass.crossing = found.crossing;
    pass.beatInterval = found.beatInterval;
    if (grid_) {
        // The grid knows every beat ahead: each tick is handed over once, within the lead, or
        // when its crossing is found if no pass came before it.
        const double passed = std::nearbyint(u);
        const double next = std::max(std::floor(u) + 1, 1.0);
        if (found.beatInterval && passed >= 1 && passed > lastTickBeat_) {
            pass.tick = SessionPlace(now, *grid_, passed);
            lastTickBeat_ = passed;
        } else if (next > lastTickBeat_ && TickMs(*grid_, next) - grid_->atMs <= leadMs) {
            pass.tick = SessionPlace(now, *grid_, next);
            lastTickBeat_ = next;
        }
    }
    pass.pose = SwingPose(state_, pass.sample, weight_);
    return pass;
}

}  // namespace pendulum
