/*
 * Both functions average a shader over an even grid of points inside each pixel. One fills a new
 * image from the shader alone, while the other changes an existing image and weights the result by
 * how much of the pixel the shape covers.
 */
#include "Render.h"

namespace {

// A shape's edges get finer sampling than the face's bulk.
constexpr int kShapeSamples = 6;

}  // namespace

QImage Render(int width, int height, int samples, const Shader& shader) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            Colour sum;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    // Points sit mid-cell: two samples give offsets 0.25 and 0.75.
                    sum += shader(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples);
                }
            }
            line[x] = (sum * (1.0 / (samples * samples))).ToRgb();
        }
    }
    return image;
}

void PaintShape(QImage& image, QRect area, const Shape& shape, const Shader& shader, Touch touch) {
    // QRect's bottom and right are inclusive. The area is not clipped, so it must lie within the
    // image.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // Tested separately because an even sample count puts no sample on the centre.
            if (touch == Touch::CentreInside && !shape(x + 0.5, y + 0.5)) continue;
            Colour sum;
            int inside = 0;
            for (int sy = 0; sy < kShapeSamples; ++sy) {
                for (int sx = 0; sx < kShapeSamples; ++sx) {
                    const double px = x + (sx + 0.5) / kShapeSamples;
                    const double py = y + (sy + 0.5) / kShapeSamples;
                    if (!shape(px, py)) continue;
                    sum += shader(px, py);
                    ++inside;
                }
            }
            if (inside == 0) continue;
            const double cover = double(inside) / (kShapeSamples * kShapeSamples);
            const Colour under = Colour::From(image.pixel(x, y));
            // The mean is over inside samples only, so coverage counts once: 9 of 36 mixes in a
            // quarter.
            image.setPixel(x, y, Mix(under, sum * (1.0 / inside), cover).ToRgb());
        }
    }
}
