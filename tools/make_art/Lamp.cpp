#include "Lamp.h"

#include "Places.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kCentre = 10;  // the ball covers columns and rows 1..18
constexpr double kRadius = 9;
constexpr int kSamples = 6;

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
bool InHighlight(int x, int y) {
    if (y == 5) return x >= 5 && x <= 9;
    return (y == 4 || y == 6) && x >= 6 && x <= 8;
}

}  // namespace

QImage PaintLamp(const QImage& face, const Colour& lit) {
    QImage lamp = face.copy(kLeftLamp);
    for (int y = 0; y < lamp.height(); ++y) {
        for (int x = 0; x < lamp.width(); ++x) {
            // Only pixels whose centre lies in the ball are touched; the rest stay wood.
            if (!InBall(x + 0.5, y + 0.5)) continue;
            if (InHighlight(x, y)) {
                lamp.setPixel(x, y, qRgb(255, 255, 255));
                continue;
            }
            Colour sum;
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double px = x + (sx + 0.5) / kSamples, py = y + (sy + 0.5) / kSamples;
                    if (!InBall(px, py)) continue;
                    sum += lit * Brightness(px, py);
                    ++inside;
                }
            }
            const double cover = double(inside) / (kSamples * kSamples);
            const Colour wood = Colour::From(lamp.pixel(x, y));
            lamp.setPixel(x, y, Mix(wood, sum * (1.0 / inside), cover).ToRgb());
        }
    }
    return lamp;
}
