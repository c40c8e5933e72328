#pragma once

#include <QImage>

// The wordmark in the top-left corner, x 3..113, y 7..33: the program's name in script between
// two thin rules, white fading to light grey, in a dark-red glow.
void PaintWordmark(QImage& face);
