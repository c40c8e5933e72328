#pragma once

#include <QImage>

// The face: the wooden metronome on black, as large as the whole client area of the window.
QImage PaintFace();

// The strip of the face that the pivot patch repeats, x 108..191, y 342..363.
QImage PivotPatch(const QImage& face);
