#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <cstdint>

// Raster operations on 32-bit RGB images, exact per pixel and without Qt's threaded fills.
namespace platform {

enum class RasterOp { SRCCOPY, SRCAND, SRCPAINT };

// Combines the w x h block of `src` at (sx, sy) into `dst` at (x, y); clipped to both images.
void BitBlt(QImage& dst, int x, int y, int w, int h, const QImage& src, int sx, int sy,
            RasterOp op);

// XORs `rgb` (0xRRGGBB) into every pixel whose centre lies inside the line's rectangle:
// `width` across, flat ends at `from` and `to`. Pixel centres sit on whole coordinates and
// each edge is half-open, so drawing the same line twice restores every pixel. Returns the
// pixels it changed, as bands a few rows high, so a slanted line does not take its whole
// bounding box with it.
QRegion XorLine(QImage& image, QPointF from, QPointF to, double width, std::uint32_t rgb);

}  // namespace platform
