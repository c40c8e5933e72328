#pragma once

#include "Colour.h"

#include <QImage>

// A beat lamp, 20 x 20: a glossy ball of colour `lit` (its full intensity) set into the panel's
// wood taken from `face` under the left lamp, so both lamps have the same surround.
QImage PaintLamp(const QImage& face, const Colour& lit);
