#include "platform/Raster.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

void BitBlt(QImage& dst, int x, int y, int w, int h, const QImage& src, int sx, int sy,
            RasterOp op) {
    // Clip against the source and the destination alike.
    const int left = std::max({0, -x, -sx});
    const int top = std::max({0, -y, -sy});
    const int right = std::min({w, dst.width() - x, src.width() - sx});
    const int bottom = std::min({h, dst.height() - y, src.height() - sy});
    for (int row = top; row < bottom; ++row) {
        auto* out = reinterpret_cast<std::uint32_t*>(dst.scanLine(y + row)) + x;
        const auto* in = reinterpret_cast<const std::uint32_t*>(src.constScanLine(sy + row)) + sx;
        for (int col = left; col < right; ++col) {
            switch (op) {
                case RasterOp::SRCCOPY: out[col] = in[col]; break;
                case RasterOp::SRCAND: out[col] &= in[col]; break;
                case RasterOp::SRCPAINT: out[col] |= in[col]; break;
            }
        }
    }
}

void XorLine(QImage& image, QPointF from, QPointF to, double width, std::uint32_t rgb) {
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    const double length = std::hypot(dx, dy);
    if (length == 0) return;
    const QPointF half(-dy / length * width / 2, dx / length * width / 2);
    const std::array<QPointF, 4> corner{from + half, to + half, to - half, from - half};

    double minY = corner[0].y(), maxY = corner[0].y();
    for (const QPointF& p : corner) {
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    const int firstRow = std::max(0, static_cast<int>(std::ceil(minY)));
    const int endRow = std::min(image.height(), static_cast<int>(std::ceil(maxY)));
    const std::uint32_t pen = rgb & 0xFFFFFF;

    for (int row = firstRow; row < endRow; ++row) {
        double xl = INFINITY, xr = -INFINITY;
        for (std::size_t i = 0; i < corner.size(); ++i) {
            const QPointF& p = corner[i];
            const QPointF& q = corner[(i + 1) % corner.size()];
            if ((p.y() <= row && row < q.y()) || (q.y() <= row && row < p.y())) {
                const double x = p.x() + (row - p.y()) * (q.x() - p.x()) / (q.y() - p.y());
                xl = std::min(xl, x);
                xr = std::max(xr, x);
            }
        }
        if (!(xl < xr)) continue;
        const int firstCol = std::max(0, static_cast<int>(std::ceil(xl)));
        const int endCol = std::min(image.width(), static_cast<int>(std::ceil(xr)));
        auto* line = reinterpret_cast<std::uint32_t*>(image.scanLine(row));
        for (int col = firstCol; col < endCol; ++col) line[col] ^= pen;
    }
}

}  // namespace platform
