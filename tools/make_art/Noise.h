#pragma once

#include <cstdint>

// Value noise from an integer hash: the same numbers on every run and every machine, so the
// pictures come out byte for byte the same.
namespace noise {

// Smoothly interpolated lattice noise in [0, 1).
double Value(double x, double y, std::uint32_t seed);
// Sum of `octaves` layers of value noise, each twice as fine and half as strong; in [0, 1).
double Fractal(double x, double y, int octaves, std::uint32_t seed);

}  // namespace noise
