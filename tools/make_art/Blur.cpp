/*
 * Blurs in two one-dimensional passes, which gives the same result as a square Gaussian kernel
 * with far fewer multiplications per cell.
 */
#include "Blur.h"

#include <cmath>

std::vector<double> GaussianBlur(const std::vector<double>& field, int width, int height,
                                 double sigma) {
    // Beyond three sigma a weight is under about 1.2% of the middle one; sigma 1.5 gives reach 5
    // and 11 weights.
    const int reach = static_cast<int>(std::ceil(3 * sigma));
    std::vector<double> kernel;
    double total = 0;
    for (int i = -reach; i <= reach; ++i) {
        total += kernel.emplace_back(std::exp(-i * i / (2 * sigma * sigma)));
    }
    for (double& k : kernel) k /= total;
    // One pass along rows or columns; the blur is both in turn.
    auto pass = [&](const std::vector<double>& in, int stepX, int stepY) {
        std::vector<double> out(in.size());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                double sum = 0;
                for (int i = -reach; i <= reach; ++i) {
                    const int sx = x + i * stepX, sy = y + i * stepY;
                    // Skipped neighbours are not made up for by rescaling, so values fade towards
                    // the border.
                    if (sx >= 0 && sx < width && sy >= 0 && sy < height) {
                        sum += in[sy * width + sx] * kernel[i + reach];
                    }
                }
                out[y * width + x] = sum;
            }
        }
        return out;
    };
    return pass(pass(field, 1, 0), 0, 1);
}
