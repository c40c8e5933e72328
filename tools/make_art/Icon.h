#pragma once

#include <QImage>
#include <QString>

// The application icon: a stylised metronome.

// The window's own icon, 16 or 32 pixels, on black, drawn pixel by pixel.
QImage PaintIcon(int size);

// The desktop's icon of any size from 16 up: the same motif drawn for that size, with every
// straight edge on the pixel grid, its lines as wide as the size allows, and transparent
// outside the metronome's shape.
QImage PaintThemeIcon(int size);

// The sizes of the desktop's icon, and where each lies below ui/assets: in the hicolor theme,
// named by the program's desktop id.
inline constexpr int kThemeIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
QString ThemeIconPath(int size);
