#include "platform/Raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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
        reinterpret_cast<const std::uint32_t*>(src.constBits() + (sy + top) * src.bytesPerLine()) +
        sx;
    const qsizetype outStride = dst.bytesPerLine() / 4, inStride = src.bytesPerLine() / 4;
    // One loop per operation, so that each compiles to plain vector code.
    const auto rows = [&](auto combine) {
        for (int row = top; row < bottom; ++row, out += outStride, in += inStride)
            for (int col = left; col < right; ++col) combine(out[col], in[col]);
    };
    switch (op) {
        case RasterOp::SRCCOPY:
            for (int row = top; row < bottom; ++row, out += outStride, in += inStride)
                std::copy(in + left, in + right, out + left);
            break;
        case RasterOp::SRCAND:
            rows([](std::uint32_t& d, std::uint32_t s) { d &= s; });
            break;
        case RasterOp::SRCPAINT:
            rows([](std::uint32_t& d, std::uint32_t s) { d |= s; });
            break;
    }
}

namespace {

// One side of a convex polygon from its top corner to its bottom corner: the edges in order, each
// covering rows [top, bottom) with x as a function of the row.
class Chain {
  public:
    Chain(const std::array<QPointF, 4>& corner, std::size_t first, std::size_t last, int step)
        : corner_(corner), at_(first), last_(last), step_(step) {
        Advance();
    }

    double XAt(int row) {
        while (row >= bottom_ && at_ != last_) Advance();
        return x0_ + row * slope_;
    }

  private:
    void Advance() {
        do {
            const QPointF& p = corner_[at_];
            at_ = (at_ + corner_.size() + step_) % corner_.size();
            const QPointF& q = corner_[at_];
            bottom_ = q.y();
            if (q.y() > p.y()) {
                slope_ = (q.x() - p.x()) / (q.y() - p.y());
                x0_ = p.x() - p.y() * slope_;
                return;
            }
        } while (at_ != last_);
    }

    const std::array<QPointF, 4>& corner_;
    std::size_t at_, last_;
    int step_;
    double bottom_ = 0, x0_ = 0, slope_ = 0;
};

}  // namespace

QRegion XorLine(QImage& image, QPointF from, QPointF to, double width, std::uint32_t rgb) {
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    const double length = std::hypot(dx, dy);
    if (length == 0) return {};
    const QPointF half(-dy / length * width / 2, dx / length * width / 2);
    const std::array<QPointF, 4> corner{from + half, to + half, to - half, from - half};

    std::size_t top = 0, bottom = 0;
    for (std::size_t i = 1; i < corner.size(); ++i) {
        if (corner[i].y() < corner[top].y()) top = i;
        if (corner[i].y() > corner[bottom].y()) bottom = i;
    }
    const int firstRow = std::max(0, Ceil(corner[top].y()));
    const int endRow = std::min(image.height(), Ceil(corner[bottom].y()));
    if (firstRow >= endRow) return {};

    // Both sides run from the top corner to the bottom one; each row lies between them.
    Chain one(corner, top, bottom, +1), other(corner, top, bottom, -1);
    const std::uint32_t pen = rgb & 0xFFFFFF;
    const int columns = image.width();
    const qsizetype stride = image.bytesPerLine() / 4;
    auto* line = reinterpret_cast<std::uint32_t*>(image.bits()) + firstRow * stride;
    // The pixels changed, as bands of a few rows each spanning the columns touched in them.
    // Bands start at fixed rows, so that those of two lines drawn close together merge into
    // one rectangle each: every rectangle costs the repaint a copy of its own.
    constexpr int kBandRows = 16;
    // Kept for its capacity: the loop draws two lines a pass.
    thread_local std::vector<QRect> bands;
    bands.clear();
    int left = columns, right = -1, bandTop = -1;
    auto closeBand = [&](int endOfBand) {
        if (right >= 0) bands.emplace_back(QPoint(left, bandTop), QPoint(right, endOfBand - 1));
        left = columns;
        right = -1;
        bandTop = -1;
    };
    for (int row = firstRow; row < endRow; ++row, line += stride) {
        if (bandTop >= 0 && row % kBandRows == 0) closeBand(row);
        const double a = one.XAt(row), b = other.XAt(row);
        const int firstCol = std::max(0, Ceil(std::min(a, b)));
        const int endCol = std::min(columns, Ceil(std::max(a, b)));
        if (firstCol >= endCol) continue;
        // Every row is its own cache line, seldom in the cache between passes: ask for the rows
        // far enough ahead that they come in time, on either side of where the line may be.
        // Kept inside the image: a pointer past it is not one to form.
        const std::uint32_t* ahead = line + (std::min(row + 24, endRow - 1) - row) * stride;
        __builtin_prefetch(ahead + std::max(firstCol - 16, 0), 1);
        __builtin_prefetch(ahead + firstCol, 1);
        __builtin_prefetch(ahead + std::min(firstCol + 16, columns - 1), 1);
        for (int col = firstCol; col < endCol; ++col) line[col] ^= pen;
        if (bandTop < 0) bandTop = row - row % kBandRows;
        left = std::min(left, firstCol);
        right = std::max(right, endCol - 1);
    }
    closeBand(endRow);
    QRegion changed;
    changed.setRects(bands.data(), static_cast<int>(bands.size()));
    return changed;
}

}  // namespace platform
