#include "platform/Raster.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

namespace {

// std::ceil is a library call without SSE4.1; coordinates here are far inside int's range.
int Ceil(double x) {
    const int truncated = static_cast<int>(x);
    return truncated < x ? truncated + 1 : truncated;
}

}  // namespace

void BitBlt(QImage& dst, int x, int y, int w, int h, const QImage& src, int sx, int sy,
            RasterOp op) {
    // Clip against the source and the destination alike.
    const int left = std::max({0, -x, -sx});
    const int top = std::max({0, -y, -sy});
    const int right = std::min({w, dst.width() - x, src.width() - sx});
    const int bottom = std::min({h, dst.height() - y, src.height() - sy});
    if (left >= right || top >= bottom) return;
    // Row pointers by stride: scanLine() would check for a shared copy on every row.
    auto* out = reinterpret_cast<std::uint32_t*>(dst.bits() + (y + top) * dst.bytesPerLine()) + x;
    const auto* in =
        reinterpret_cast<const std::uint32_t*>(src.constBits() + (sy + top) * src.bytesPerLine()) + sx;
    const qsizetype outStride = dst.bytesPerLine() / 4, inStride = src.bytesPerLine() / 4;
    for (int row = top; row < bottom; ++row, out += outStride, in += inStride) {
        for (int col = left; col < right; ++col) {
            switch (op) {
                case RasterOp::SRCCOPY: out[col] = in[col]; break;
                case RasterOp::SRCAND: out[col] &= in[col]; break;
                case RasterOp::SRCPAINT: out[col] |= in[col]; break;
            }
        }
    }
}

QRect XorLine(QImage& image, QPointF from, QPointF to, double width, std::uint32_t rgb) {
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    const double length = std::hypot(dx, dy);
    if (length == 0) return {};
    const QPointF half(-dy / length * width / 2, dx / length * width / 2);
    const std::array<QPointF, 4> corner{from + half, to + half, to - half, from - half};

    // Each edge that is not horizontal, with its rows [top, bottom) and x as a function of y.
    struct Edge {
        double top, bottom, x0, slope;
    };
    std::array<Edge, 4> edges;
    std::size_t count = 0;
    double minY = INFINITY, maxY = -INFINITY;
    for (std::size_t i = 0; i < corner.size(); ++i) {
        QPointF p = corner[i], q = corner[(i + 1) % corner.size()];
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
        if (p.y() == q.y()) continue;
        if (p.y() > q.y()) std::swap(p, q);
        const double slope = (q.x() - p.x()) / (q.y() - p.y());
        edges[count++] = {p.y(), q.y(), p.x() - p.y() * slope, slope};
    }
    const int firstRow = std::max(0, static_cast<int>(std::ceil(minY)));
    const int endRow = std::min(image.height(), static_cast<int>(std::ceil(maxY)));
    if (firstRow >= endRow) return {};

    const std::uint32_t pen = rgb & 0xFFFFFF;
    const qsizetype stride = image.bytesPerLine() / 4;
    auto* line = reinterpret_cast<std::uint32_t*>(image.bits()) + firstRow * stride;
    const int columns = image.width();
    int left = columns, right = -1, top = endRow, bottom = -1;
    for (int row = firstRow; row < endRow; ++row, line += stride) {
        double xl = INFINITY, xr = -INFINITY;
        for (std::size_t i = 0; i < count; ++i) {
            const Edge& edge = edges[i];
            if (edge.top <= row && row < edge.bottom) {
                const double x = edge.x0 + row * edge.slope;
                xl = std::min(xl, x);
                xr = std::max(xr, x);
            }
        }
        if (!(xl < xr)) continue;
        const int firstCol = std::max(0, Ceil(xl));
        const int endCol = std::min(columns, Ceil(xr));
        if (firstCol >= endCol) continue;
        // Every row is its own cache line; ask for the rows ahead before they are needed.
        __builtin_prefetch(line + 8 * stride + firstCol, 1);
        for (int col = firstCol; col < endCol; ++col) line[col] ^= pen;
        left = std::min(left, firstCol);
        right = std::max(right, endCol - 1);
        top = std::min(top, row);
        bottom = row;
    }
    return bottom < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace platform
