#include "pendulum/BeatInstants.h"

#include <cmath>

#include "pendulum/TempoScale.h"

namespace pendulum {

double NearestCrossingInstant(double angle, double anglePerMs, double at) {
    return at - std::remainder(angle, tempo::Pi) / anglePerMs;
}

double NextCrossingInstant(double angle, double anglePerMs, double at) {
    const double next = (std::floor(angle / tempo::Pi) + 1) * tempo::Pi;
    return at + (next - angle) / anglePerMs;
}

}  // namespace pendulum
