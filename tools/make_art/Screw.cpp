#include "Screw.h"

#include "Colour.h"

#include <cmath>

namespace {

constexpr int kLeft = 151, kTop = 347, kSize = 8;
constexpr int kSamples = 6;

// Steel at a point of the head; (u, v) from its centre, in head radii.
Colour Steel(double u, double v) {
    const double z = std::sqrt(std::max(0.0, 1 - u * u - v * v));
    // Light from the upper left and a little in front.
    const double diffuse = std::max(0.0, -0.5 * u - 0.55 * v + 0.67 * z);
    const double shine = std::pow(std::max(0.0, -0.35 * u - 0.4 * v + 0.85 * z), 24);
    Colour steel = Colour{118, 122, 130} * (0.45 + 0.75 * diffuse) + Colour::Grey(255) * shine;
    // The slot runs across the head, dark with a lit lower lip.
    const double slot = std::fabs(v - 0.06);
    if (slot < 0.14)
        steel = Colour{44, 45, 50};
    else if (slot < 0.3 && v > 0)
        steel = steel * 1.15;
    return steel;
}

}  // namespace

void PaintScrew(QImage& face) {
    const double radius = kSize / 2.0;
    const double cx = kLeft + radius, cy = kTop + radius;
    for (int y = kTop; y < kTop + kSize; ++y) {
        for (int x = kLeft; x < kLeft + kSize; ++x) {
            Colour sum;
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double u = (x + (sx + 0.5) / kSamples - cx) / radius;
                    const double v = (y + (sy + 0.5) / kSamples - cy) / radius;
                    if (u * u + v * v > 1) continue;
                    sum += Steel(u, v);
                    ++inside;
                }
            }
            if (inside == 0) continue;
            const double cover = double(inside) / (kSamples * kSamples);
            const Colour wood = Colour::From(face.pixel(x, y));
            face.setPixel(x, y, Mix(wood, sum * (1.0 / inside), cover).ToRgb());
        }
    }
}
