#include "HousingShape.h"

#include <QPointF>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <limits>

namespace housing {

const Edge kLeftOuter{121, 15.5, 46, 325.5};
const Edge kLeftInner{129, 15.5, 54, 325.5};
const Edge kRightInner{178, 15.5, 252, 325.5};
const Edge kRightOuter{186, 15.5, 261, 325.5};

namespace {

// Each shoulder: a gently falling straight run from the leg, then a round turn of radius 8
// down into the panel. The turns sit at x 107 and 193, where the flat top edge begins and ends.
constexpr double kTurnRadius = 8;
constexpr double kTurnY = 343;  // centre of both turns
constexpr double kLeftTurnX = 99, kRightTurnX = 201;
constexpr double kJoinY = 327;  // where the rims meet the legs' inner edges

double LineY(double x, double legX, double turnX) {
    const double topOfTurn = kTurnY - kTurnRadius;
    return kJoinY + (topOfTurn - kJoinY) * (x - legX) / (turnX - legX);
}

struct Rim {
    QVector<QPointF> points;
    QVector<double> along;  // cumulative length at each point
    int side;               // +1: the rim lies to the right of its direction of travel
};

// `mirror` gives the right shoulder: x runs the other way and the rim lies on the other side.
Rim BuildRim(bool mirror) {
    const double sign = mirror ? -1 : 1;
    const double legX = mirror ? kRightInner.XAt(kJoinY) : kLeftInner.XAt(kJoinY);
    const double turnX = mirror ? kRightTurnX : kLeftTurnX;
    Rim rim;
    rim.side = mirror ? -1 : 1;
    // Start beyond the leg's outer edge so the rim runs across the whole leg.
    for (double x = legX - sign * 16; sign * (turnX - x) > 0; x += sign * 2) {
        rim.points.append({x, LineY(x, legX, turnX)});
    }
    for (int i = 0; i <= 16; ++i) {
        const double a = M_PI / 2 * i / 16;
        rim.points.append(
            {turnX + sign * kTurnRadius * std::sin(a), kTurnY - kTurnRadius * std::cos(a)});
    }
    // The tail curls towards the middle as it runs out at y 358.
    const QPointF start = rim.points.last();
    const QPointF control(start.x() - sign * 0.5, 354), end(start.x() + sign * 4, 357);
    for (int i = 1; i <= 12; ++i) {
        const double t = i / 12.0;
        rim.points.append(start * (1 - t) * (1 - t) + control * 2 * t * (1 - t) + end * t * t);
    }
    rim.along.append(0);
    for (int i = 1; i < rim.points.size(); ++i) {
        const QPointF d = rim.points[i] - rim.points[i - 1];
        rim.along.append(rim.along.last() + std::hypot(d.x(), d.y()));
    }
    return rim;
}

const Rim& LeftRim() {
    static const Rim rim = BuildRim(false);
    return rim;
}

const Rim& RightRim() {
    static const Rim rim = BuildRim(true);
    return rim;
}

RimPlace Nearest(const Rim& rim, double x, double y) {
    RimPlace best{std::numeric_limits<double>::infinity(), 0, kRimWidth, false};
    for (int i = 1; i < rim.points.size(); ++i) {
        const QPointF a = rim.points[i - 1], b = rim.points[i];
        const QPointF d = b - a;
        const double length2 = d.x() * d.x() + d.y() * d.y();
        double t = ((x - a.x()) * d.x() + (y - a.y()) * d.y()) / length2;
        t = std::clamp(t, 0.0, 1.0);
        const double dx = x - (a.x() + t * d.x()), dy = y - (a.y() + t * d.y());
        const double distance = std::hypot(dx, dy);
        if (distance < best.distance) {
            const double cross = d.x() * (y - a.y()) - d.y() * (x - a.x());
            best.distance = distance;
            best.along = rim.along[i - 1] + t * std::sqrt(length2);
            best.below = cross * rim.side > 0;
        }
    }
    // Along its tail the band narrows a little, like a scroll running out.
    const double fromEnd = rim.along.last() - best.along;
    best.width = kRimWidth * (0.7 + 0.3 * std::clamp(fromEnd / 14, 0.0, 1.0));
    return best;
}

}  // namespace

bool InTopBar(double x, double y) {
    if (y < kBarTop || y >= kBarBottom) return false;
    // Rows 8..14 widen from x 123..183 to x 122..185.
    const double t = (y - (kBarTop + 0.5)) / 6;
    return x >= 123 - t && x < 184 + 2 * t;
}

double OpeningBottom(double x) {
    const double leftTurnEnd = kLeftTurnX + kTurnRadius, rightTurnEnd = kRightTurnX - kTurnRadius;
    if (x < kLeftTurnX) return LineY(x, kLeftInner.XAt(kJoinY), kLeftTurnX);
    if (x < leftTurnEnd) {
        const double dx = x - kLeftTurnX;
        return kTurnY - std::sqrt(kTurnRadius * kTurnRadius - dx * dx);
    }
    if (x < rightTurnEnd) return kPanelTop;
    if (x < kRightTurnX) {
        const double dx = kRightTurnX - x;
        return kTurnY - std::sqrt(kTurnRadius * kTurnRadius - dx * dx);
    }
    return LineY(x, kRightInner.XAt(kJoinY), kRightTurnX);
}

RimPlace NearestRim(double x, double y) {
    return x < 150 ? Nearest(LeftRim(), x, y) : Nearest(RightRim(), x, y);
}

}  // namespace housing
