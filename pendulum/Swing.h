#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include "pendulum/CrossingDetector.h"
#include "pendulum/PendulumState.h"

namespace pendulum {

// Where the tick output's frame count stood at a reading: frame `frame` of stream `stream`.
struct OutputFrame {
    std::uint64_t stream;
    double frame;
    double framesPerMs;
};

// What a pass reads: the system's millisecond clock, unwrapped, and the output's frame count
// while an output plays.
struct PassReading {
    double systemMs;
    std::optional<OutputFrame> output;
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

  private:
    // The swing's time at `now`, in ms, taking up a new output's count where it stands.
    double SwingMs(const PassReading& now);
    TickTime Place(double swingMs) const;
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
};

}  // namespace pendulum
