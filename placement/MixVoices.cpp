/*
 * Sums in double and rounds to float once at the end, with one factor for the whole mix.
 */
#include "placement/MixVoices.h"

#include <algorithm>
#include <cmath>

namespace sound {

std::vector<float> MixVoices(const std::vector<float>& tick, double tickGain,
                             const std::vector<float>& bell, double bellGain) {
    std::vector<double> sum(std::max(tick.size(), bell.size()), 0.0);
    for (std::size_t i = 0; i < tick.size(); ++i) sum[i] += tickGain * tick[i];
    for (std::size_t i = 0; i < bell.size(); ++i) sum[i] += bellGain * bell[i];
    double peak = 0;
    for (double x : sum) peak = std::max(peak, std::abs(x));
    // A peak of 1.6 gives 0.625, which brings that sample to 1; silence keeps 1, so nothing
    // divides by zero.
    const double scale = peak > 1 ? 1 / peak : 1;
    std::vector<float> out(sum.size());
    for (std::size_t i = 0; i < sum.size(); ++i) out[i] = static_cast<float>(scale * sum[i]);
    return out;
}

}  // namespace sound
