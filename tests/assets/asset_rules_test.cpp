// The rules that the pendulum's drawing relies on, checked on the pictures as the program
// embeds them.
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QString>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <utility>

#include "ui/LayoutQt.h"

namespace {

// Converting to ARGB32 gives each picture the same pixel layout, so its pixels compare directly
// with the constants below and whole images with each other. A name that is not embedded gives a
// null image, and the conversion leaves it null.
QImage Load(const QString& name) {
    return QImage(":/assets/" + name).convertToFormat(QImage::Format_ARGB32);
}

// The top byte is alpha, so comparing with these also demands an opaque pixel: a transparent black
// does not count as black.
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kStubGrey = 0xFF808080;

struct PictureSize {
    const char* name;
    layout::Size size;
};

// GoogleTest finds PrintTo through the namespace of its argument, so it has to stay beside the
// type. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const PictureSize& p, std::ostream* os) { *os << p.name; }

class EmbeddedPicture : public ::testing::TestWithParam<PictureSize> {};

TEST_P(EmbeddedPicture, HasItsSizeAndNoTransparentPixel) {
    const QImage image = Load(GetParam().name);
    ASSERT_FALSE(image.isNull()) << "not embedded";
    EXPECT_EQ(image.size(), ToQSize(GetParam().size));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Stops at the first transparent pixel; a wholly transparent picture would otherwise
            // report each of its pixels.
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 255) << "at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Assets, EmbeddedPicture,
    // Each picture fills the control that holds it.
    ::testing::Values(PictureSize{"face.png", layout::kClientSize},
                      PictureSize{"pivot.png", layout::Picture5.size()},
                      PictureSize{"weight.png", layout::PicSlider.size()},
                      PictureSize{"swing_sprite.png", layout::PicSwingSlider.size()},
                      PictureSize{"swing_mask.png", layout::PicSwingMask.size()},
                      PictureSize{"lamp_blue.png", layout::PicBlue.size()},
                      PictureSize{"lamp_red.png", layout::PicRed.size()},
                      PictureSize{"icon16.png", {16, 16}}, PictureSize{"icon32.png", {32, 32}}),
    [](const auto& row) {
        // GoogleTest allows only letters, digits and underscores in a case name, so the part from
        // the dot on is cut: "face.png" becomes "face".
        QString name = row.param.name;
        return name.section('.', 0, 0).toStdString();
    });

class WeightPictures : public ::testing::Test {
  protected:
    const QImage sprite = Load("swing_sprite.png");
    const QImage mask = Load("swing_mask.png");
    const QImage still = Load("weight.png");

    // The weight's silhouette, as the mask gives it.
    bool InWeight(int x, int y) const { return mask.pixel(x, y) == kBlack; }
};

TEST_F(WeightPictures, MaskIsBlackExactlyWhereTheSpriteShowsTheWeight) {
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb m = mask.pixel(x, y);
            ASSERT_TRUE(m == kBlack || m == kWhite) << "mask at " << x << "," << y;
            // Checks both directions at once: the sprite must be pure black outside the
            // silhouette, and no pixel of the weight itself may be pure black. A shadow drawn as
            // 0xFF000000 inside the weight would fail here.
            EXPECT_EQ(m == kBlack, sprite.pixel(x, y) != kBlack) << "at " << x << "," << y;
        }
    }
}

TEST_F(WeightPictures, SilhouetteIs675SymmetricPixelsInRows2To28AndColumns0To30) {
    int count = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (!InWeight(x, y)) continue;
            ++count;
            EXPECT_TRUE(y >= 2 && y <= 28 && x <= 30) << "outside its rows at " << x << "," << y;
            // The axis is column 15, which mirrors onto itself, while column 0 pairs with column
            // 30. The test of x comes first because column 31 would ask for column -1.
            EXPECT_TRUE(x <= 30 && InWeight(30 - x, y)) << "no mirror of " << x << "," << y;
        }
    }
    EXPECT_EQ(count, 675);
}

TEST_F(WeightPictures, WeightIsNeutralGreys) {
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb p = sprite.pixel(x, y);
            EXPECT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << "at " << x << "," << y;
        }
    }
}

TEST_F(WeightPictures, StillWeightIsTheSpritePlus35StubPixelsOnTheRodColumns) {
    int stubs = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Five columns, 14 to 18, times seven rows, 0 to 2 and 28 to 31, make the 35 pixels.
            // Rows 2 and 28 also belong to the silhouette's range, hence the check that the weight
            // leaves these columns free there. With the weight's left edge at 138, the columns are
            // 152 to 156 of the face, the same as those of the rest line below.
            const bool stub = x >= 14 && x <= 18 && (y <= 2 || y >= 28);
            if (stub) {
                ++stubs;
                EXPECT_FALSE(InWeight(x, y)) << "stub over the weight at " << x << "," << y;
                EXPECT_EQ(still.pixel(x, y), kStubGrey) << "at " << x << "," << y;
            } else {
                EXPECT_EQ(still.pixel(x, y), sprite.pixel(x, y)) << "at " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(stubs, 35);
}

// A stretch of the face that must be pure black, but for the pixels named.
struct BlackRegion {
    const char* what;
    QRect rect;
    std::set<std::pair<int, int>> except;
};

void PrintTo(const BlackRegion& r, std::ostream* os) { *os << r.what; }

class FaceBlack : public ::testing::TestWithParam<BlackRegion> {};

TEST_P(FaceBlack, IsPureBlack) {
    const QImage face = Load("face.png");
    const BlackRegion& region = GetParam();
    // QRect's bottom() and right() are the last row and column inside the rectangle, so the loops
    // include them. A rectangle built from two points holds both corners: x 152 to 156 is five
    // columns.
    for (int y = region.rect.top(); y <= region.rect.bottom(); ++y) {
        for (int x = region.rect.left(); x <= region.rect.right(); ++x) {
            if (region.except.count({x, y})) continue;
            EXPECT_EQ(face.pixel(x, y), kBlack) << region.what << " at " << x << "," << y;
        }
    }
}

// The weight lane is all the ground a 32 x 32 weight can cover at rest: columns 138 to 169, and
// rows from the highest top, 24, to the last row of the lowest, 300 + 31 = 331. A change of the
// slider's range or of the weight's size has to change these numbers too.
INSTANTIATE_TEST_SUITE_P(
    Face, FaceBlack,
    ::testing::Values(
        // The hanging line runs down to y 24, onto the rod's tip.
        BlackRegion{"rest line",
                    QRect(QPoint(152, 20), QPoint(156, 341)),
                    {{154, 20}, {154, 21}, {154, 22}, {154, 23}, {154, 24}}},
        // The still weight's upper stub covers the hanging line's last pixel.
        BlackRegion{"weight lane", QRect(QPoint(138, 24), QPoint(169, 331)), {{154, 24}}},
        BlackRegion{"sound box", ToQRect(layout::Combo1), {}},
        BlackRegion{"topmost box", ToQRect(layout::Check2), {}}),
    [](const auto& row) {
        std::string name = row.param.what;
        for (char& c : name) c = c == ' ' ? '_' : c;
        return name;
    });

TEST(PivotPatch, IsTheFaceAroundThePivot) {
    const QImage face = Load("face.png");
    const QImage patch = Load("pivot.png");
    EXPECT_EQ(patch, face.copy(ToQRect(layout::Picture5)));
}

class Lamps : public ::testing::Test {
  protected:
    const QImage blue = Load("lamp_blue.png");
    const QImage red = Load("lamp_red.png");
};

TEST_F(Lamps, DifferOnlyInTheBallAndShareTheir140SurroundPixels) {
    int surround = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const QRgb b = blue.pixel(x, y), r = red.pixel(x, y);
            // Sorts the 400 pixels into three kinds: equal and not white is surround, equal and
            // white is highlight, different is the coloured ball. With 140 in the surround, 260
            // are left for ball and highlight together.
            if (b == r) {
                if (b != kWhite) ++surround;  // the highlight is white in both
                continue;
            }
            // The outermost ring of pixels has to be the same in both lamps.
            EXPECT_TRUE(x >= 1 && x <= 18 && y >= 1 && y <= 18) << "at " << x << "," << y;
            EXPECT_GT(qBlue(b), qRed(b)) << "blue lamp at " << x << "," << y;
            EXPECT_GT(qRed(r), qBlue(r)) << "red lamp at " << x << "," << y;
        }
    }
    EXPECT_EQ(surround, 140);
}

// Each lamp's surround is the wood under it, at either lamp's place, so swapping the pictures
// never shows a square.
struct LampSite {
    const char* name;
    layout::Rect place;
};

void PrintTo(const LampSite& s, std::ostream* os) { *os << s.name; }

class LampPlace : public ::testing::TestWithParam<LampSite> {};

TEST_P(LampPlace, SurroundIsTheFaceUnderIt) {
    const QImage face = Load("face.png");
    const QImage blue = Load("lamp_blue.png");
    const QImage red = Load("lamp_red.png");
    const QPoint at = ToQRect(GetParam().place).topLeft();
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            // Skips the ball and its highlight by the same rule as the count of the surround
            // above, so just the 140 surround pixels are compared with the face.
            if (blue.pixel(x, y) != red.pixel(x, y) || blue.pixel(x, y) == kWhite) continue;
            EXPECT_EQ(blue.pixel(x, y), face.pixel(at.x() + x, at.y() + y)) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Face, LampPlace,
                         ::testing::Values(LampSite{"Image1", layout::Image1},
                                           LampSite{"Image2", layout::Image2}),
                         [](const auto& row) { return std::string(row.param.name); });

// Controls that sit on the panel need plain wood around them: no feature of the face, no black.
struct PanelControl {
    const char* name;
    layout::Rect place;
};

void PrintTo(const PanelControl& c, std::ostream* os) { *os << c.name; }

class OnPanelWood : public ::testing::TestWithParam<PanelControl> {};

TEST_P(OnPanelWood, LiesOnWoodOfThePanelsTone) {
    const QImage face = Load("face.png");
    const QRect rect = ToQRect(GetParam().place);
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb p = face.pixel(x, y);
            // Each channel may stray 40 from (206, 138, 90), and the order red, green, blue must
            // hold as well. The ranges overlap, so the order is needed: (170, 175, 60) lies within
            // all three but is greenish, and fails. Black fails on the red range alone.
            const bool wood = std::abs(qRed(p) - 206) <= 40 && std::abs(qGreen(p) - 138) <= 40 &&
                              std::abs(qBlue(p) - 90) <= 40 && qRed(p) > qGreen(p) &&
                              qGreen(p) > qBlue(p);
            EXPECT_TRUE(wood) << GetParam().name << " at " << x << "," << y << ": " << qRed(p)
                              << "," << qGreen(p) << "," << qBlue(p);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Face, OnPanelWood,
                         ::testing::Values(PanelControl{"picBPM", layout::picBPM},
                                           PanelControl{"Image1", layout::Image1},
                                           PanelControl{"Image2", layout::Image2},
                                           PanelControl{"Check1", layout::Check1},
                                           PanelControl{"Tap", layout::Tap}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
