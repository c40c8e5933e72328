#pragma once

#include "Colour.h"

#include <QImage>
#include <functional>

// A picture's colour at a real position, in pixels from its top-left corner.
using Shader = std::function<Colour(double x, double y)>;

// Renders `shader` with `samples` x `samples` points per pixel, averaged, so edges come out
// smooth without relying on the painter's antialiasing.
QImage Render(int width, int height, int samples, const Shader& shader);
