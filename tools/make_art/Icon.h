#pragma once

#include <QImage>

// The application icon: a stylised metronome on black. 16 and 32 are drawn pixel by pixel;
// any other size is the 32 motif drawn smoothly at that scale.
QImage PaintIcon(int size);
