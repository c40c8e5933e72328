#pragma once

#include "Colour.h"

#include <QImage>
#include <QRect>
#include <functional>

// A picture's colour at a real position, in pixels from its top-left corner.
using Shader = std::function<Colour(double x, double y)>;
// Whether a real position lies in a shape.
using Shape = std::function<bool(double x, double y)>;

// Renders `shader` with `samples` x `samples` points per pixel, averaged, so edges come out
// smooth without relying on the painter's antialiasing.
QImage Render(int width, int height, int samples, const Shader& shader);

// Which pixels a shape laid over a picture may change.
enum class Touch {
    Covered,       // every pixel it covers at all, so its edge blends into the picture
    CentreInside,  // only pixels whose centre it covers; the others keep their exact colours
};

// Lays `shape`, coloured by `shader`, over `image` within `area`. A touched pixel takes the
// shader's mean over the part of it the shape covers, mixed in by the size of that part.
void PaintShape(QImage& image, QRect area, const Shape& shape, const Shader& shader, Touch touch);
