#include "Render.h"

QImage Render(int width, int height, int samples, const Shader& shader) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            Colour sum;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    sum += shader(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples);
                }
            }
            line[x] = (sum * (1.0 / (samples * samples))).ToRgb();
        }
    }
    return image;
}
