#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include "pendulum/CrossingDetector.h"
#include "pendulum/PendulumState.h"
#include "pendulum/SessionBeats.h"

namespace pendulum {

// Where the tick output's frame count stood at a reading: frame `frame` of stream `stream`.
struct OutputFrame {
    std::uint64_t stream;
    double frame;
    double framesPerMs;
    double atMs = 0;  // the session's clock (monotonic ms) when the count stood there
};

// What a pass reads: the system's millisecond clock, unwrapped, and the output's frame count
// while an output plays.
struct PassReading {
    double systemMs;
    std::optional<OutputFrame> output;
    // A run on a shared session: its grid, read with the output's count.
    std::optional<SessionGrid> session = std::nullopt;
};

// Where a tick belongs: its crossing's instant on the system clock and, while the swing counts
// an output's frames (stream not 0), the frame of that stream at the crossing, rounded.
struct TickTime {
    double instantMs;
    std::uint64_t stream = 0;
    std::int64_t frame = 0;
};

// The beat loop's arithmetic for one run, asked once per pass with a fresh reading. The
// swing's time is counted in the output's frames while an output plays, so each tick falls
// on the frame of its crossing and the picture, drawn from the same count, keeps the sound's
// time even when the sound card's clock runs fast or slow; without an output it runs on the
// system clock, and it takes up an output's count, where it stands, when one comes or comes
// back.
class Swing {
  public:
    // How long the weight takes to slide to a new tempo's place: within the fastest beat.
    static constexpr double kWeightSlideMs = 150;

    // A run at the tempo and geometry of `state`, the phase from 0.
    Swing(const PendulumState& state, WeightSize weight);
    // A run on a session's grid: the phase follows the session's beats, so that each crossing
    // falls on one, the first on session beat `firstBeat`; the rod stands until one swing beat
    // before it. Each tick goes to the output's frame of its beat's instant.
    Swing(const PendulumState& state, WeightSize weight, double firstBeat);

    struct Pass {
        double phase;                        // Phase, brought up to the reading
        double sample;                       // sin(Phase * PhaseFactor)
        bool crossing;                       // the sign changed in this pass
        std::optional<double> beatInterval;  // the crossing is a beat, this many ms (system
                                             // clock) after the one before
        std::optional<TickTime> tick;        // hand this tick over now
        Pose pose;
    };
    // Advances the phase to `now` (the first pass samples the phase 0 of the start), finds
    // the crossing, and hands over the next beat's tick once it lies within `leadMs`, or a
    // beat's own when the pass that finds it comes later (after a stalled pass).
    Pass Next(const PassReading& now, double leadMs);

    // From the crossing of the tick handed over last on, the swing goes at the tempo of
    // `state` (its phase rate, and the weight at its radius): the trainer's step at a bar line.
    // The crossing keeps its instant, so every tick stays on the frame of its own crossing; the
    // weight slides to its new place on the rod over kWeightSlideMs from there.
    void ChangeTempoAtLastTick(const PendulumState& state);
    // The same from the next crossing whose tick is not yet handed over, when no tick is ahead:
    // a tempo chosen at any moment, and the rod is upright there at either tempo.
    void ChangeTempo(const PendulumState& state);

    int CrossCount() const { return beats_.CrossCount(); }
    // The weight moved on the rod (a session's new tempo): the pose follows it from the next
    // pass on. On a session run only: elsewhere the tempo is the weight's and cannot change.
    void MoveWeight(const PendulumState& state);

  private:
    // The swing's time at `now`, in ms, taking up a new output's count where it stands.
    double SwingMs(const PassReading& now);
    TickTime Place(double swingMs) const;
    Pass SessionNext(const PassReading& now, double leadMs);
    // Swing beats (the first tick at 1) at session beat `beat`.
    double SwingBeats(double beat) const;
    // The session's clock instant of swing beat `k`.
    double TickMs(const SessionGrid& grid, double k) const;
    TickTime SessionPlace(const PassReading& now, const SessionGrid& grid, double k) const;
    // Advances the phase from phaseMs_ to swing ms `ms`, taking up a new tempo on the way.
    void Advance(double ms);
    void TakeTempo(const PendulumState& state);
    // The state to draw the weight from at swing ms `ms`: on its way to a new tempo's radius.
    PendulumState SlidingWeight(double ms) const;

    PendulumState state_;
    const WeightSize weight_;
    double slideFromRadius_ = 0;  // where the weight slides from, since swing ms slideMs_
    double slideMs_ = -std::numeric_limits<double>::infinity();
    double anglePerMs_ = 0;
    double halfBeatMs_ = 0;
    std::optional<PendulumState> nextTempo_;  // taken up at swing ms tempoMs_
    double tempoMs_ = 0;
    bool started_ = false;
    CrossingDetector beats_{0};
    double Phase_ = 0;
    double phaseMs_ = 0;   // swing ms of the reading the phase was last advanced to
    double systemMs_ = 0;  // and the system clock's reading then
    // The output counted last: frame joinFrame_ of stream_ is swing ms joinMs_.
    bool counting_ = false;  // in the last reading
    std::uint64_t stream_ = 0;
    double joinFrame_ = 0;
    double joinMs_ = 0;
    double framesPerMs_ = 0;
    double tickMs_;  // swing ms of the last tick handed over
    // A session run: swing beat anchorSwing_ falls on session beat anchorBeat_, and each swing
    // beat lasts sessionPerSwing_ session beats (1, 2, 4 ... or 1/2).
    bool session_ = false;
    double anchorBeat_ = 0;
    double anchorSwing_ = 1;
    double sessionPerSwing_ = 1;
    double lastTickBeat_ = 0;  // swing beat of the last tick handed over, 0 before the first
    std::optional<SessionGrid> grid_;  // the last grid read (every pass of a session run reads one)
};

}  // namespace pendulum
