/*
 * Finds a whole tempo's top by exact match, rounded to a pixel: 120 gives 131.
 */
#include "pendulum/TempoScale.h"

#include <cmath>

namespace pendulum {

std::optional<double> SliderTopForBpm(double bpm) {
    for (int n = 22; n <= 275; ++n)
        if (bpm == n) return std::nearbyint(n / 0.9166);
    return std::nullopt;
}

}  // namespace pendulum
