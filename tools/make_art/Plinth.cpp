#include "Plinth.h"

#include "HousingShape.h"
#include "Wood.h"

#include <algorithm>
#include <cmath>

using housing::kPlinthBottom;
using housing::kPlinthTop;

namespace {

const Colour kMouldingTop{251, 184, 136};
const Colour kMouldingBottom{175, 109, 60};
constexpr double kHighlightRow = 489;

// Rows 468 and 469 step out from the panel's width to the full width, x 9..298.
bool InPlinth(double x, double y) {
    if (y < kPlinthTop || y >= kPlinthBottom) return false;
    const double step = std::min(y - kPlinthTop, 2.0);
    return x >= 11 - step && x < 297 + step;
}

Colour Moulding(double x, double y) {
    Colour tone;
    if (y < kHighlightRow) {
        // A rounded profile: it faces the light at the top and turns away below.
        const double u = (y - kPlinthTop) / (kHighlightRow - kPlinthTop);
        tone = Mix(kMouldingTop, kMouldingBottom, std::pow(Smoothstep(0, 1, u), 0.8));
    } else if (y < kHighlightRow + 1) {
        tone = Mix(kMouldingBottom, kMouldingTop, 0.6);
    } else {
        tone = kMouldingBottom * 0.85;
    }
    Colour wood = Wood(tone, y * 0.7, x, 5);
    if (x < 11) wood = wood * 1.06;
    if (x >= 297) wood = wood * 0.82;
    return wood;
}

// Each foot is a bun, 30 x 14, flat where it meets the plinth.
Colour Foot(double x, double y, double left) {
    const double u = (x - left - 15) / 15, v = (y - kPlinthBottom) / 14;
    if (std::pow(std::fabs(u), 3) + std::pow(v, 3) > 1) return {};
    const Colour wood = Wood(Colour{196, 128, 80}, x, y * 0.5, 6);
    const double light = 1.02 - 0.22 * u - 0.3 * v;
    const double contact = 0.7 + 0.3 * Smoothstep(0, 0.25, v);  // in the plinth's shadow
    return wood * (light * contact);
}

}  // namespace

Colour PlinthAt(double x, double y) {
    if (InPlinth(x, y)) return Moulding(x, y);
    if (y < kPlinthBottom) return {};
    if (x >= 47 && x < 77) return Foot(x, y, 47);
    if (x >= 238 && x < 268) return Foot(x, y, 238);
    return {};
}
