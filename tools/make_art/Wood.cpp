#include "Wood.h"

#include "Noise.h"

#include <QRectF>
#include <algorithm>
#include <cmath>

#include "ui/LayoutQt.h"

Colour Wood(const Colour& tone, double across, double along, std::uint32_t seed) {
    // The grain lines meander slowly, so the streaks are not ruled straight.
    const double u = across + 6 * (noise::Fractal(across * 0.015, along * 0.006, 2, seed) - 0.5);
    const double fine = noise::Fractal(u * 0.8, along * 0.02, 3, seed + 10) - 0.5;
    const double ridge = 1 - std::fabs(2 * noise::Value(u * 0.22, along * 0.008, seed + 20) - 1);
    const double late = std::pow(ridge, 8);  // the darker late-wood lines
    const double figure = noise::Fractal(across * 0.04, along * 0.01, 2, seed + 30) - 0.5;
    const double light = 1 + 0.09 * fine + 0.07 * figure - 0.11 * late;
    // Late wood is a little redder as well as darker.
    return {tone.r * light, tone.g * light * (1 - 0.03 * late), tone.b * light * (1 - 0.07 * late)};
}

namespace {

Colour PlainPanel(double x, double y) {
    const Colour tone{206, 138, 90};
    // Slightly lighter towards the top, where the light comes from.
    return Wood(tone, x, y, 7) * (1.03 - 0.05 * (y - 342) / 125);
}

}  // namespace

Colour PanelWood(double x, double y) {
    // Both lamp pictures carry the wood of the left lamp's place. Round the right lamp's place
    // the panel turns into that same wood, so either picture fits either place.
    const QRectF right = ToQRect(layout::Image2);
    const double outside =
        std::max({right.left() - x, x - right.right(), right.top() - y, y - right.bottom(), 0.0});
    const double same = 1 - Smoothstep(0, 6, outside);
    const double shift = layout::Image2.x - layout::Image1.x;
    if (same == 0) return PlainPanel(x, y);
    return Mix(PlainPanel(x, y), PlainPanel(x - shift, y), same);
}
