#pragma once

#include <QImage>

// "Beats/min" under the read-out: white letters with grey edges and a dark-brown shadow, in the
// 67 x 9 pixels at x 120..186, y 403..411.
void PaintCaption(QImage& face);
