#pragma once

#include <cstdint>
#include <optional>

#include "practice/Choices.h"

namespace practice {

// The louder accent: about 3 dB above the other beats (the mixer keeps it from clipping).
inline constexpr double kLouderGain = 1.4;

// What one beat plays.
struct Beat {
    int inBar = 0;                // 1 for a bar's first beat, counting on; 0 with bars off
    bool sounds = true;           // false in a silent bar: the swing goes on, the tick is left out
    double tickGain = 1;          // the tick's level against its own file
    double bellGain = 0;          // the bell's, mixed in on the tick's first frame; 0 for none
    std::optional<int> tempoBpm;  // the swing takes this tempo from this beat on
};

// Bars, accents, silent bars and the trainer for one run, asked once for every beat in the
// order they sound. Plain arithmetic of the beat count.
class Practice {
  public:
    // A run from START at `startBpm`, the tempo set.
    Practice(const Choices& choices, int startBpm);
    // New choices, taken up at the next bar line (the next beat with bars off); the bars and the
    // trainer then count from there, the trainer from the tempo reached.
    void Choose(const Choices& choices);
    // The next beat; the first call gives the run's first, "1" of its first bar.
    Beat Next();

    // True when the choices change nothing of the plain metronome.
    static bool Plain(const Choices& choices) { return choices == Choices{}; }

  private:
    std::int64_t BeatsPerUnit() const;  // a bar, or a beat with bars off

    Choices choices_;
    std::optional<Choices> chosen_;
    std::int64_t beat_ = 0;  // beats counted since the choices were taken up
    int fromBpm_;            // the tempo then
    int tempoBpm_;
};

}  // namespace practice
