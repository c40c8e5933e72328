#include "Screw.h"

#include "Render.h"

#include <algorithm>
#include <cmath>

#include "pendulum/PendulumState.h"
#include "ui/Layout.h"

QPoint PivotPixel() {
    return {static_cast<int>(pendulum::PivotXOnFace(layout::PicMet.width)),
            static_cast<int>(pendulum::kPivotY)};
}

namespace {

const QRect kHead(PivotPixel() - QPoint(3, 3), QSize(8, 8));
constexpr double kRadius = 4;
const double kCentreX = kHead.left() + kRadius, kCentreY = kHead.top() + kRadius;

// Steel at a point of the head; (u, v) from its centre, in head radii.
Colour Steel(double u, double v) {
    const double z = std::sqrt(std::max(0.0, 1 - u * u - v * v));
    // Light from the upper left and a little in front.
    const double diffuse = std::max(0.0, -0.5 * u - 0.55 * v + 0.67 * z);
    const double shine = std::pow(std::max(0.0, -0.35 * u - 0.4 * v + 0.85 * z), 24);
    Colour steel = Colour{118, 122, 130} * (0.45 + 0.75 * diffuse) + Colour::Grey(255) * shine;
    // The slot runs across the head, dark with a lit lower lip.
    const double slot = std::fabs(v - 0.06);
    if (slot < 0.14) return Colour{44, 45, 50};
    if (slot < 0.3 && v > 0) return steel * 1.15;
    return steel;
}

}  // namespace

void PaintScrew(QImage& face) {
    PaintShape(
        face, kHead,
        [](double x, double y) { return std::hypot(x - kCentreX, y - kCentreY) <= kRadius; },
        [](double x, double y) {
            return Steel((x - kCentreX) / kRadius, (y - kCentreY) / kRadius);
        },
        Touch::Covered);
}
