#pragma once

// The swing's sample is sin(angle), angle = Phase * PhaseFactor, and the angle grows by
// `anglePerMs` for every millisecond of the clock. So the instant of any zero crossing follows
// from the angle at one clock reading `at`: the loop needs the crossing it has just passed,
// for the tick of a beat it finds late, and the next one, to hand its tick over ahead.
namespace pendulum {

// The crossing nearest to `angle`: just behind it in the pass that finds the sign change.
double NearestCrossingInstant(double angle, double anglePerMs, double at);

// The first crossing after `angle`.
double NextCrossingInstant(double angle, double anglePerMs, double at);

}  // namespace pendulum
