// The desktop's icons, as the theme folder holds them and the program installs them.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <set>
#include <string>

#include "Icon.h"

namespace {

QImage Installed(int size) {
    return QImage(QString(ASSETS_DIR "/") + ThemeIconPath(size))
        .convertToFormat(QImage::Format_ARGB32);
}

// The motif's colours, opaque: outline, opening, rod, weight, body, plate, marks and base,
// light line.
const std::set<QRgb> kMotif{qRgb(216, 144, 144), qRgb(40, 26, 22),   qRgb(128, 128, 128),
                            qRgb(0, 224, 224),   qRgb(255, 96, 16),  qRgb(112, 112, 112),
                            qRgb(176, 84, 32),   qRgb(224, 164, 168)};

// Fully transparent, or exactly one of the motif's colours: no blend of two.
bool Unblended(QRgb pixel) { return qAlpha(pixel) == 0 || kMotif.count(pixel) == 1; }

class ThemeIcon : public ::testing::TestWithParam<int> {};

TEST_P(ThemeIcon, IsWhatTheArtToolDrawsAtItsSize) {
    const int size = GetParam();
    const QImage icon = Installed(size);
    ASSERT_FALSE(icon.isNull()) << ThemeIconPath(size).toStdString();
    EXPECT_EQ(icon.size(), QSize(size, size));
    EXPECT_EQ(icon, PaintThemeIcon(size).convertToFormat(QImage::Format_ARGB32))
        << "regenerate with: make_art ui/assets";
}

TEST_P(ThemeIcon, IsTransparentOutsideTheMetronomeAndOpaqueInside) {
    const int size = GetParam(), last = size - 1;
    const QImage icon = Installed(size);
    ASSERT_FALSE(icon.isNull());
    // Beside the housing's narrow top, and the corners.
    for (const QPoint outside : {QPoint(0, 0), QPoint(last, 0), QPoint(0, size / 4),
                                 QPoint(last, size / 4), QPoint(size / 5, 1)})
        EXPECT_EQ(qAlpha(icon.pixel(outside)), 0) << outside.x() << "," << outside.y();
    // The rod, the body and the base.
    for (const QPoint inside : {QPoint(size / 2, size / 4), QPoint(size / 3, size * 3 / 4),
                                QPoint(size / 2, last * 15 / 16)})
        EXPECT_EQ(qAlpha(icon.pixel(inside)), 255) << inside.x() << "," << inside.y();
    int transparent = 0, between = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int alpha = qAlpha(icon.pixel(x, y));
            transparent += alpha == 0;
            between += alpha != 0 && alpha != 255;
        }
    }
    // A trapezoid on a base: about a third of the square lies outside it.
    EXPECT_GT(transparent, size * size / 5);
    EXPECT_LT(transparent, size * size / 2);
    // Small icons have no smoothed edge at all.
    if (size < 48) {
        EXPECT_EQ(between, 0);
    }
}

TEST_P(ThemeIcon, ItsStraightEdgesLieOnThePixelGrid) {
    // A picture scaled from another size blends neighbouring colours wherever an edge falls
    // between pixels; one drawn for its size does not, apart from the slanted sides.
    const int size = GetParam();
    const QImage icon = Installed(size);
    ASSERT_FALSE(icon.isNull());
    for (int y = 0; y < size; ++y)
        EXPECT_TRUE(Unblended(icon.pixel(size / 2, y))) << "middle column, row " << y;
    for (int x = size * 3 / 8; x <= size * 5 / 8; ++x)
        for (const int y : {size * 7 / 16, size * 11 / 16})
            EXPECT_TRUE(Unblended(icon.pixel(x, y))) << "row " << y << ", column " << x;
}

TEST_P(ThemeIcon, ShowsTheRodAndTheWeightAtEverySize) {
    const int size = GetParam();
    const QImage icon = Installed(size);
    ASSERT_FALSE(icon.isNull());
    int rod = 0, weight = 0;
    for (int y = 0; y < size; ++y) {
        rod += icon.pixel(size / 2, y) == qRgb(128, 128, 128);
        weight += icon.pixel(size / 2, y) == qRgb(0, 224, 224);
    }
    EXPECT_GE(rod, size / 8);
    EXPECT_GE(weight, 2);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ThemeIcon, ::testing::ValuesIn(kThemeIconSizes),
                         [](const auto& row) { return "px" + std::to_string(row.param); });

}  // namespace
