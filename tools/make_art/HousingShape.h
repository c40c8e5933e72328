#pragma once

// The outline of the wooden housing on the face. Positions are real face pixels: pixel (x, y)
// covers x..x+1, y..y+1, so a pixel's centre is at (x + 0.5, y + 0.5).
namespace housing {

// A straight edge, given by two points on it.
struct Edge {
    double x0, y0, x1, y1;
    double XAt(double y) const { return x0 + (x1 - x0) * (y - y0) / (y1 - y0); }
};

// The legs' edges. The outer ones run on down as the panel's sides.
extern const Edge kLeftOuter, kLeftInner, kRightInner, kRightOuter;

constexpr double kBarTop = 8, kBarBottom = 15;  // rows 8..14
constexpr double kPanelTop = 342;               // the flat top edge between the shoulders
constexpr double kPanelBottom = 468;            // rows 342..467
constexpr double kPlinthTop = 468, kPlinthBottom = 492;
constexpr double kRimWidth = 6;  // between the rim's two light lines

bool InTopBar(double x, double y);
// Lowest y of the black opening at x: the shoulders' upper edge, or the panel's flat top.
double OpeningBottom(double x);

// Where a point lies relative to the nearer shoulder rim.
struct RimPlace {
    double distance;  // from the rim's upper line
    double along;     // distance along the rim from its outer end
    double width;     // of the rim band here; it narrows where the rim runs into the panel
    bool below;       // on the rim's own side of its upper line
};
RimPlace NearestRim(double x, double y);

}  // namespace housing
