/*
 * Converts angular distance from a multiple of pi into clock time; the rate must not be zero.
 */
#include "pendulum/BeatInstants.h"

#include <cmath>

#include "common/Pi.h"

namespace pendulum {

double NearestCrossingInstant(double angle, double anglePerMs, double at) {
    return at - std::remainder(angle, common::Pi) / anglePerMs;
}

double NextCrossingInstant(double angle, double anglePerMs, double at) {
    // At angle 0 this gives pi, not 0.
    const double next = (std::floor(angle / common::Pi) + 1) * common::Pi;
    return at + (next - angle) / anglePerMs;
}

}  // namespace pendulum
