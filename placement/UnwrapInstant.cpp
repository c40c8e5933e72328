/*
 * Takes the offset from nowMs modulo 2^32 and folds it into half a wrap either side, a tie going
 * below.
 */
#include "placement/UnwrapInstant.h"

#include <cmath>

namespace sound {

double UnwrapInstant(double instantMs, double nowMs) {
    constexpr double kWrap = 4294967296.0;
    double offset = std::fmod(instantMs - nowMs, kWrap);  // in (-2^32, 2^32)
    if (offset >= kWrap / 2) offset -= kWrap;
    if (offset < -kWrap / 2) offset += kWrap;
    return nowMs + offset;
}

}  // namespace sound
