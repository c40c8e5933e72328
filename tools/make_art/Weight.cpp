#include "Weight.h"

#include "Blur.h"
#include "Colour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace weight {

namespace {

constexpr int kSize = 32;
constexpr int kAxis = 15;  // the weight is mirror-symmetric about this column

// For each row of the upper half: the weight covers the columns whose distance from the axis
// lies in [inner, outer]. An inner above 0 is the dip in the top edge between the two ears.
// The lower half mirrors it about row 15; rows 12..18 bulge to the full width. 675 pixels.
struct Span {
    int outer, inner;
};
constexpr std::array<Span, 10> kUpperRows{{
    {12, 8},  // row 2: the two ears
    {13, 4},
    {13, 2},
    {12, 0},  // the top edge's lowest point, in the middle
    {11, 0},  // the waist
    {11, 0},
    {11, 0},
    {12, 0},
    {13, 0},
    {14, 0},  // row 11
}};

bool Inside(int x, int y) {
    if (x < 0 || y < 0 || x >= kSize || y >= kSize) return false;
    const int row = y <= kAxis ? y : 2 * kAxis - y;
    if (row < 2) return false;
    const Span span = row >= 12 ? Span{15, 0} : kUpperRows[row - 2];
    const int d = std::abs(x - kAxis);
    return d >= span.inner && d <= span.outer;
}

// The double-headed arrow: heads 9 wide with their tips at rows 7 and 23, a shaft three wide
// broken at row 15.
bool InArrow(int x, int y) {
    const int d = std::abs(x - kAxis);
    const int fromTip = y <= kAxis ? y - 7 : 23 - y;
    if (fromTip < 0 || y == kAxis) return false;
    if (fromTip <= 4) return d <= fromTip;
    return d <= 1;
}

bool ArrowOutline(int x, int y) {
    return !InArrow(x - 1, y) || !InArrow(x + 1, y) || !InArrow(x, y - 1) || !InArrow(x, y + 1);
}

// The silhouette blurred: a smooth height that rises over the outer couple of pixels, so the
// light along the rim follows the outline's curve rather than its pixel steps.
std::vector<double> Height() {
    std::vector<double> silhouette(kSize * kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) silhouette[y * kSize + x] = Inside(x, y);
    }
    return GaussianBlur(silhouette, kSize, kSize, 1.4);
}

// Grey of the body lit from the upper left: white at the upper-left rim, dark at the lower right.
double BodyGrey(const std::vector<double>& h, int x, int y) {
    auto at = [&](int px, int py) {
        return px < 0 || py < 0 || px >= kSize || py >= kSize ? 0.0 : h[py * kSize + px];
    };
    const double nx = (at(x - 1, y) - at(x + 1, y)) * 2.2;
    const double ny = (at(x, y - 1) - at(x, y + 1)) * 2.2;
    const double length = std::sqrt(nx * nx + ny * ny + 1);
    // Light from the upper left and in front; a flat face gets `flat`.
    constexpr double flat = 0.48;
    const double light = (-0.62 * nx - 0.62 * ny + flat) / length;
    // Darker towards the bottom and the right, away from the light.
    const double fall = 1 - 0.16 * (y - 2) / 26.0 - 0.05 * (x - kAxis) / 15.0;
    return std::clamp(178 * fall * (0.3 + 0.7 * light / flat), 67.0, 255.0);
}

}  // namespace

QImage PaintSprite() {
    QImage sprite(kSize, kSize, QImage::Format_RGB32);
    sprite.fill(qRgb(0, 0, 0));
    const std::vector<double> height = Height();
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (!Inside(x, y)) continue;
            double grey = BodyGrey(height, x, y);
            if (InArrow(x, y)) {
                grey = ArrowOutline(x, y) ? 58 : 77;
            } else if (InArrow(x - 1, y - 1)) {
                grey = std::min(255.0, grey + 28);  // the engraving's lit lower edge
            }
            sprite.setPixel(x, y, Colour::Grey(grey).ToRgb());
        }
    }
    return sprite;
}

QImage MaskOf(const QImage& sprite) {
    QImage mask(sprite.size(), QImage::Format_RGB32);
    for (int y = 0; y < sprite.height(); ++y) {
        for (int x = 0; x < sprite.width(); ++x) {
            const bool weight = (sprite.pixel(x, y) & 0xFFFFFF) != 0;
            mask.setPixel(x, y, weight ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    return mask;
}

QImage StillOf(const QImage& sprite) {
    // The stubs fall on x 152..156 when the weight stands on the rod, the rod's own columns.
    QImage still = sprite.copy();
    for (int x = 14; x <= 18; ++x) {
        for (int y : {0, 1, 2, 28, 29, 30, 31}) still.setPixel(x, y, qRgb(128, 128, 128));
    }
    return still;
}

}  // namespace weight
