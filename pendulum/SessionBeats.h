#pragma once

#include "pendulum/PendulumState.h"

// A shared beat grid (a Link session) as numbers: where its beats fall on the program's clock,
// which tempo the pendulum swings at for it, and where a run starts.
namespace pendulum {

// The session's grid at one reading: beat `beat` (counted so that whole multiples of the
// quantum are bar lines) at clock instant `atMs`, and `bpm` beats a minute from there on.
struct SessionGrid {
    double atMs;
    double beat;
    double bpm;
};

double BeatAt(const SessionGrid& grid, double ms);
double MsAt(const SessionGrid& grid, double beat);

// The tempo the pendulum swings at for a session tempo: halved or doubled into 22..275, so
// that each swing beat is a whole number of session beats (or half of one, below 22).
double SwingBpm(double sessionBpm);

// The weight position nearest to a tempo, as a tap's tempo places it (bpm / 0.9166, rounded),
// kept on the rod.
double NearestSliderTop(double bpm);

// The session tempo a weight position gives: the whole number its read-out shows.
double WeightBpm(const PendulumState& p);

// The session beat of a run's first tick: the first bar line (a multiple of `quantum`) at
// least `swingOutBeats` after `beatNow`, so that the rod has a whole swing beat to swing out.
double FirstBarLine(double beatNow, double quantum, double swingOutBeats);

// An instant of the session's clock (the monotonic clock, ms) on the beat loop's unwrapped
// 32-bit clock, given one reading of each taken together: the two differ by whole wraps.
double OnLoopClock(double sessionMs, double sessionAtMs, double loopAtMs);
// And back.
double OnSessionClock(double loopMs, double sessionAtMs, double loopAtMs);

}  // namespace pendulum
