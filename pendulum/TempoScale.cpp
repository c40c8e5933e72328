#include "pendulum/TempoScale.h"

#include <cmath>

namespace tempo {

std::optional<double> SliderTopForBpm(double bpm) {
    for (int n = 22; n <= 275; ++n)
        if (bpm == n) return std::nearbyint(n / 0.9166);
    return std::nullopt;
}

int WholePixel(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace tempo
