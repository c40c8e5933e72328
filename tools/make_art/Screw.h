#pragma once

#include <QImage>

// The pivot screw: a domed steel head, 8 x 8 at x 151..158, y 347..354, on the pivot (154, 350).
void PaintScrew(QImage& face);
