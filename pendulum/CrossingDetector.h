#pragma once

#include <algorithm>
#include <optional>

namespace pendulum {

// Finds the beats in the swing's samples, one pass at a time: a pass whose sample has another
// sign than the last sign change is a crossing, and from the third crossing on, a crossing
// measured at least a millisecond after the one before is a beat. Its interval is interpolated
// linearly between the last quiet pass and the crossing pass, to where the samples meet zero.
// The clock is read where the beat loop reads it, through `readClock`, a callable giving the
// unwrapped millisecond clock, so a test can script each reading.
class CrossingDetector {
  public:
    // The start of a run: `start` is the clock reading that counts as the last crossing.
    explicit CrossingDetector(double start) : LastCrossTime_(start) {}

    struct Pass {
        bool crossing = false;               // the sign changed in this pass
        std::optional<double> beatInterval;  // the crossing is a beat, this far after the last
    };

    template <typename ReadClock>
    Pass Next(double Sample, ReadClock&& readClock) {
        Pass pass;
        if (Sign(Sample) == PrevSign_) {
            PrevSinceCross_ = readClock() - LastCrossTime_;
            PrevSample_ = Sample;
            return pass;
        }
        pass.crossing = true;
        CrossCount_ = std::min(CrossCount_ + 1, 3);
        PrevSign_ = Sign(Sample);
        const double SinceCross = readClock() - LastCrossTime_;
        LastCrossTime_ = readClock();
        if (CrossCount_ > 2 && SinceCross != 0) {
            const double Slope = Sample - PrevSample_ != 0
                                     ? (SinceCross - PrevSinceCross_) / (Sample - PrevSample_)
                                     : 0;
            const double BeatInterval = SinceCross - Sample * Slope;
            // Back from the reading to the interpolated instant of the zero crossing.
            LastCrossTime_ -= SinceCross - BeatInterval;
            pass.beatInterval = BeatInterval;
        }
        return pass;
    }

    int CrossCount() const { return CrossCount_; }
    double LastCrossTime() const { return LastCrossTime_; }

  private:
    static int Sign(double value) { return (value > 0) - (value < 0); }

    int PrevSign_ = 1;
    double LastCrossTime_;
    int CrossCount_ = 0;
    double PrevSample_ = 0;  // sin(0): the phase starts at 0
    double PrevSinceCross_ = 0;
};

}  // namespace pendulum
