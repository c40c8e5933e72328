#include "Housing.h"

#include "HousingShape.h"
#include "Plinth.h"
#include "Wood.h"

#include <cmath>

using namespace housing;

namespace {

const Colour kHousingTone{219, 152, 104};
const Colour kHighlight{250, 188, 141};

// Across a rounded member of the housing lit from the upper left: t runs from its lit edge (0) to
// its shaded edge (1).
Colour RoundedMember(const Colour& wood, double t) {
    const double shade = 1.1 - 0.1 * t - 0.2 * Smoothstep(0.75, 1.0, t);
    const double shine = std::exp(-std::pow((t - 0.25) / 0.14, 2));
    return Mix(wood * shade, kHighlight, 0.85 * shine);
}

Colour TopBar(double x, double y) {
    const Colour wood = Wood(kHousingTone, y, x, 1);
    return RoundedMember(wood, (y - kBarTop) / (kBarBottom - kBarTop));
}

Colour Leg(const Edge& leftEdge, const Edge& rightEdge, double x, double y, std::uint32_t seed) {
    const double left = leftEdge.XAt(y), right = rightEdge.XAt(y);
    const Colour wood = Wood(kHousingTone, x - left, y, seed);
    // Just under the top bar the legs lie in its shadow.
    const double shadow = 1 - 0.18 * (1 - Smoothstep(kBarBottom, kBarBottom + 3, y));
    return RoundedMember(wood, (x - left) / (right - left)) * shadow;
}

// The raised rim along a shoulder: a light line on each edge and a shallow cove between.
Colour Rim(const RimPlace& place) {
    const double s = place.distance / place.width * kRimWidth;
    const Colour wood = Wood(kHousingTone * 0.97, place.distance * 3, place.along, 3);
    if (s < 1.1) return Mix(wood, kHighlight, 0.7);
    if (s > 4.9) return Mix(wood, kHighlight, 0.4);
    return wood * (0.98 - 0.1 * std::sin(M_PI * (s - 1.1) / 3.8));
}

Colour Panel(double x, double y, const RimPlace& rim) {
    Colour wood = PanelWood(x, y);
    // The sides continue the legs' rounded faces: lit on the left, in shadow on the right.
    const double fromLeft = x - kLeftOuter.XAt(y), fromRight = kRightOuter.XAt(y) - x;
    if (fromLeft < 3) wood = Mix(wood, kHighlight, 0.45 * (1 - fromLeft / 3));
    if (fromRight < 3) wood = wood * (1 - 0.3 * (1 - fromRight / 3));
    // The flat top edge between the shoulders catches the light.
    if (y < kPanelTop + 1.2 && x > 106 && x < 194) wood = Mix(wood, kHighlight, 0.5);
    // The bevel along the lower edge turns away from the light.
    const double bevel = y - (kPanelBottom - 6);
    if (bevel >= 0) wood = bevel < 1 ? Mix(wood, kHighlight, 0.35) : wood * (0.9 - 0.035 * bevel);
    // The raised rim throws a short shadow onto the panel below it.
    if (rim.below && rim.distance < rim.width + 2.5) {
        wood = wood * (0.84 + 0.16 * (rim.distance - rim.width) / 2.5);
    }
    // Beside the rims' tails the flat middle lies lower: the left shoulder shades it, the right
    // one's end faces the light.
    if (!rim.below && rim.distance < 3) {
        const double near = 1 - rim.distance / 3;
        wood = x < 150 ? wood * (1 - 0.18 * near) : Mix(wood, kHighlight, 0.3 * near);
    }
    return wood;
}

}  // namespace

Colour HousingAt(double x, double y) {
    if (InTopBar(x, y)) return TopBar(x, y);
    if (y >= kPlinthTop) return PlinthAt(x, y);
    if (y < kBarBottom || x < kLeftOuter.XAt(y) || x >= kRightOuter.XAt(y)) return {};
    if (y < OpeningBottom(x)) {
        if (x >= kLeftInner.XAt(y) && x < kRightInner.XAt(y)) return {};  // the opening
        return x < 150 ? Leg(kLeftOuter, kLeftInner, x, y, 1)
                       : Leg(kRightInner, kRightOuter, x, y, 2);
    }
    // Well below the shoulders no rim is near; skip the search.
    const RimPlace rim = y < 366 ? NearestRim(x, y) : RimPlace{1e9, 0, kRimWidth, true};
    if (rim.below && rim.distance < rim.width) return Rim(rim);
    return Panel(x, y, rim);
}
