/*
 * Checks the pixel operations on in-memory images, with no window or painter involved. Rods are
 * drawn either on black, where XOR leaves the bare colour and the covered shape can be read off,
 * or on noise, where a wrongly changed pixel shows. Copies are checked pixel by pixel against the
 * same operation worked out in the test.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "platform/Raster.h"

using platform::BitBlt;
using platform::RasterOp;

namespace {

// The same seed gives the same picture, so a failure can be repeated. The top byte is set to 0xFF,
// which is also what pixel() reports for RGB32, so combined values compare directly.
QImage Noise(int w, int h, quint32 seed) {
    QImage image(w, h, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, 0xFF000000u | (random.generate() & 0xFFFFFF));
    return image;
}

}  // namespace

TEST(XorLine, AnUprightRodCoversFiveColumnsFromTipToPivot) {
    QImage image(308, 508, QImage::Format_RGB32);
    image.fill(Qt::black);
    platform::XorLine(image, QPointF(154, 350), QPointF(154, 20), 5, 0x787878);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Five columns centred on 154 are 152 to 156. The tip's row 20 is covered, the pivot's
            // row 350 is not.
            const bool onRod = x >= 152 && x <= 156 && y >= 20 && y <= 349;
            ASSERT_EQ(image.pixel(x, y), onRod ? 0xFF787878u : 0xFF000000u) << x << "," << y;
        }
}

TEST(XorLine, DrawingTwiceRestoresEveryPixelAtAnyAngle) {
    const QImage original = Noise(308, 508, 7);
    // The last two tips lie outside the image, so the rod is cut off at the edge, and both passes
    // must cut it alike.
    const QPointF tips[] = {{10.82, 53.4},     {297.18, 53.4}, {154, 20}, {100.5, 30.25},
                            {153.999, 20.001}, {-20, 400},     {400, -40}};
    for (const QPointF& tip : tips) {
        QImage image = original;
        platform::XorLine(image, QPointF(154, 350), tip, 5, 0x787878);
        // Without this, a call that drew nothing would pass the restore check below.
        EXPECT_NE(image, original);
        platform::XorLine(image, QPointF(154, 350), tip, 5, 0x787878);
        EXPECT_EQ(image, original) << tip.x() << "," << tip.y();
    }
}

TEST(XorLine, ASlantedRodIsFiveWideAcross) {
    QImage image(308, 508, QImage::Format_RGB32);
    image.fill(Qt::black);
    platform::XorLine(image, QPointF(154, 350), QPointF(10.82, 53.4), 5, 0x787878);
    // The rod leans 25.7 degrees: a row crosses 5 / cos(25.7 deg) = 5.55 pixels.
    for (int y = 100; y < 340; y += 17) {
        // The rows from 100 to 338 stay clear of the rod's slanted ends near 53 and 350, where a
        // row would cross less of it. A span of 5.55 pixels covers 5 or 6 pixel centres, depending
        // on where it begins.
        int covered = 0;
        for (int x = 0; x < image.width(); ++x) covered += image.pixel(x, y) != 0xFF000000u;
        EXPECT_GE(covered, 5) << y;
        EXPECT_LE(covered, 6) << y;
    }
}

// The region returned is what a repaint must cover: every pixel changed, and for a slanted rod
// far less than its bounding box.
TEST(XorLine, ReturnsBandsThatHoldEveryChangedPixel) {
    const QImage original = Noise(308, 508, 3);
    const QPointF tips[] = {{10.82, 53.4}, {297.18, 53.4}, {154, 20}, {100.5, 30.25}};
    for (const QPointF& tip : tips) {
        QImage image = original;
        const QRegion changed = platform::XorLine(image, QPointF(154, 350), tip, 5, 0x787878);
        long outside = 0, pixels = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != original.pixel(x, y)) {
                    // XOR with a nonzero colour changes any pixel it touches, so comparing with
                    // the original finds the whole rod.
                    ++pixels;
                    outside += !changed.contains(QPoint(x, y));
                }
        EXPECT_EQ(outside, 0) << tip.x();
        long area = 0;
        // The rectangles of a QRegion do not overlap, so their areas add up without counting a
        // pixel twice.
        for (const QRect& band : changed) area += static_cast<long>(band.width()) * band.height();
        // For the first tip the rod is about 329 long and 5 wide, some 1650 pixels, so about 4900
        // are allowed; its bounding box would hold over 42000.
        EXPECT_LT(area, 3 * pixels) << tip.x();
    }
}

TEST(BitBlt, CombinesEveryPixelByItsOperation) {
    const QImage src = Noise(32, 32, 1);
    const QImage dstBefore = Noise(100, 80, 2);
    const struct {
        RasterOp op;
        std::uint32_t (*combine)(std::uint32_t, std::uint32_t);
    } ops[] = {{RasterOp::SRCCOPY, [](std::uint32_t, std::uint32_t s) { return s; }},
               {RasterOp::SRCAND, [](std::uint32_t d, std::uint32_t s) { return d & s; }},
               {RasterOp::SRCPAINT, [](std::uint32_t d, std::uint32_t s) { return d | s; }}};
    for (const auto& row : ops) {
        // A fresh copy for each operation; QImage detaches on the first write, so dstBefore keeps
        // its pixels.
        QImage dst = dstBefore;
        BitBlt(dst, 40, 30, 32, 32, src, 0, 0, row.op);
        for (int y = 0; y < dst.height(); ++y)
            for (int x = 0; x < dst.width(); ++x) {
                const bool inside = x >= 40 && x < 72 && y >= 30 && y < 62;
                const std::uint32_t expected =
                    inside ? row.combine(dstBefore.pixel(x, y), src.pixel(x - 40, y - 30))
                           : dstBefore.pixel(x, y);
                ASSERT_EQ(dst.pixel(x, y), expected) << x << "," << y;
            }
    }
}

TEST(BitBlt, ClipsAtTheEdgesOfBothImages) {
    const QImage src = Noise(32, 32, 3);
    QImage dst = Noise(50, 40, 4);
    const QImage before = dst;
    // Ten columns fall off the left, so column 0 shows source column 10 and column 21 the last
    // one, 31. Only rows 30 to 39 fit, which take source rows 0 to 9. Column 22 and row 29 are the
    // nearest neighbours that must stay unchanged.
    BitBlt(dst, -10, 30, 32, 32, src, 0, 0, RasterOp::SRCCOPY);
    EXPECT_EQ(dst.pixel(0, 30), src.pixel(10, 0));
    EXPECT_EQ(dst.pixel(21, 39), src.pixel(31, 9));
    EXPECT_EQ(dst.pixel(22, 39), before.pixel(22, 39));
    EXPECT_EQ(dst.pixel(0, 29), before.pixel(0, 29));
}
