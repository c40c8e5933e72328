#pragma once

#include <QImage>
#include <QPoint>

// The pixel of the face the pendulum swings around, as the pendulum's layout puts it.
QPoint PivotPixel();

// The pivot screw: a domed steel head, 8 x 8, from 3 pixels above and left of the pivot's pixel.
void PaintScrew(QImage& face);
