#pragma once

#include <vector>

// A Gaussian blur of a `width` x `height` field of values stored row by row; outside the field
// counts as 0.
std::vector<double> GaussianBlur(const std::vector<double>& field, int width, int height,
                                 double sigma);
