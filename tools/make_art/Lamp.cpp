#include "Lamp.h"

#include "Render.h"

#include <algorithm>
#include <cmath>

#include "ui/LayoutQt.h"

namespace {

constexpr double kCentre = 10;  // the ball covers columns and rows 1..18
constexpr double kRadius = 9;

// A slightly squarish round, as the ball's 260 pixels need.
bool InBall(double x, double y) {
    const double p = 2.2;
    return std::pow(std::fabs(x - kCentre), p) + std::pow(std::fabs(y - kCentre), p) <=
           std::pow(kRadius, p);
}

// Brightness of the ball's lit channel: full over the upper left, falling to three quarters
// at the lower and right rim.
double Brightness(double x, double y) {
    const double u = (x - kCentre) / kRadius, v = (y - kCentre) / kRadius;
    const double away = std::clamp(0.55 * u + 0.7 * v + 0.25 * std::hypot(u, v), 0.0, 1.0);
    return 1 - 0.25 * Smoothstep(0.05, 1.0, away);
}

// The highlight: 11 white pixels at x 5..9, y 4..6, rounded off at the corners.
void PaintHighlight(QImage& lamp) {
    for (int x = 5; x <= 9; ++x) lamp.setPixel(x, 5, qRgb(255, 255, 255));
    for (int x = 6; x <= 8; ++x) {
        lamp.setPixel(x, 4, qRgb(255, 255, 255));
        lamp.setPixel(x, 6, qRgb(255, 255, 255));
    }
}

}  // namespace

QImage PaintLamp(const QImage& face, const Colour& lit) {
    QImage lamp = face.copy(ToQRect(layout::Image1));
    // Pixels whose centre lies outside the ball stay wood, the same in every lamp.
    PaintShape(
        lamp, lamp.rect(), InBall, [&](double x, double y) { return lit * Brightness(x, y); },
        Touch::CentreInside);
    PaintHighlight(lamp);
    return lamp;
}
