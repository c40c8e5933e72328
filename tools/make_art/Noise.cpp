/*
 * Hashes the four lattice points around a position and blends them into one smooth value, which
 * the layered version sums at doubling frequency. No state is kept, so results depend on the
 * arguments alone.
 */
#include "Noise.h"

#include <cmath>

namespace noise {

namespace {

// Uniform in [0, 1) for a lattice point.
double Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h ^ (h >> 15)) * 0x2C1B3C6Du;
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h = (h ^ (h >> 13)) * 0x297A2D39u;
    h ^= h >> 16;
    // The top 24 bits over 2^24: at most 16777215/16777216, so 1 is never reached.
    return (h >> 8) / 16777216.0;
}

}  // namespace

double Value(double x, double y, std::uint32_t seed) {
    // Floor rather than a cast, which would round towards zero: x = -0.25 needs cell -1 and tx =
    // 0.75.
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const double tx = x - fx, ty = y - fy;
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const double top = Hash(ix, iy, seed) + (Hash(ix + 1, iy, seed) - Hash(ix, iy, seed)) * sx;
    const double bottom =
        Hash(ix, iy + 1, seed) + (Hash(ix + 1, iy + 1, seed) - Hash(ix, iy + 1, seed)) * sx;
    return top + (bottom - top) * sy;
}

double Fractal(double x, double y, int octaves, std::uint32_t seed) {
    double sum = 0, weight = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        // A seed per layer keeps their lattices from repeating each other.
        sum += Value(x, y, seed + i) * weight;
        total += weight;
        x *= 2;
        y *= 2;
        weight /= 2;
    }
    return sum / total;
}

}  // namespace noise
