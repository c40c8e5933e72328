#include <gtest/gtest.h>

#include <QPainter>
#include <QRandomGenerator>
#include <cmath>
#include <ostream>
#include <vector>

#include "platform/WindowPixels.h"

namespace {

// Neighbouring pixels almost surely differ, so sampling one pixel off shows up as a mismatch. The
// fixed seed repeats the same image in each run.
QImage Noise(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, 0xFF000000u | (random.generate() & 0xFFFFFF));
    return image;
}

struct ScaleCase {
    const char* name;
    double scale;
    QPoint at;
};
void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.name; }

class SampleScaledAt : public ::testing::TestWithParam<ScaleCase> {};

}  // namespace

namespace {

// The image pixels that the device pixel `device` may show, the image starting at `from`: the one
// whose square holds the device pixel's middle or, for a middle on the edge between two squares,
// either of them (Qt 6.4 and 6.8 break that tie differently).
std::vector<int> Candidates(int device, int from, double scale, int size) {
    const double middle = (device + 0.5) / scale - from;
    const int holder = static_cast<int>(std::ceil(middle)) - 1;
    std::vector<int> candidates;
    for (int k : {holder, holder + 1})
        if (k >= 0 && k < size && (k == holder || std::abs(middle - k) < 1e-9))
            candidates.push_back(k);
    return candidates;
}

bool Shows(const QImage& image, QRgb pixel, const std::vector<int>& columns,
           const std::vector<int>& rows) {
    for (int row : rows)
        for (int column : columns)
            if (image.pixel(column, row) == pixel) return true;
    return false;
}

}  // namespace

// What goes past Qt must be what Qt itself paints there: the window as Qt draws the image into
// a device of the same scale, each device pixel the image pixel that holds its middle.
TEST_P(SampleScaledAt, GivesThePixelsQtPaints) {
    const auto [name, scale, at] = GetParam();
    const QImage image = Noise(37, 23);
    const QSize deviceSize(static_cast<int>(std::ceil((at.x() + image.width()) * scale)),
                           static_cast<int>(std::ceil((at.y() + image.height()) * scale)));
    QImage device(deviceSize, QImage::Format_RGB32);
    device.fill(Qt::black);
    {
        QPainter painter(&device);
        painter.scale(scale, scale);
        painter.drawImage(at, image);
    }
    platform::DevicePixels sampled;
    for (const QRect& area :
         {QRect(0, 0, 37, 23), QRect(5, 3, 1, 1), QRect(10, 7, 9, 16), QRect(30, 20, 20, 20)}) {
        platform::SampleScaled(image, area, at, scale, sampled);
        // The device pixels that the area touches and whose middle lies on the image.
        const QRect placed = (area & image.rect()).translated(at);
        const auto onImage = [&](int d, int imageFrom, int imageSize) {
            return d + 0.5 > imageFrom * scale && d + 0.5 <= (imageFrom + imageSize) * scale;
        };
        QRect expected;
        for (int y = static_cast<int>(std::floor(placed.top() * scale));
             y < std::ceil((placed.bottom() + 1) * scale); ++y)
            for (int x = static_cast<int>(std::floor(placed.left() * scale));
                 x < std::ceil((placed.right() + 1) * scale); ++x)
                if (onImage(x, at.x(), image.width()) && onImage(y, at.y(), image.height()))
                    expected |= QRect(x, y, 1, 1);
        EXPECT_EQ(sampled.area, expected);
        ASSERT_EQ(sampled.pixels.size(),
                  static_cast<std::size_t>(sampled.area.width() * sampled.area.height()));
        // Both ours and Qt's: where no middle lies on an edge, the two are the same pixel.
        int ours = 0, qts = 0;
        for (int y = 0; y < sampled.area.height(); ++y)
            for (int x = 0; x < sampled.area.width(); ++x) {
                const QPoint d(sampled.area.left() + x, sampled.area.top() + y);
                const std::vector<int> columns = Candidates(d.x(), at.x(), scale, image.width());
                const std::vector<int> rows = Candidates(d.y(), at.y(), scale, image.height());
                const auto index = static_cast<std::size_t>(y * sampled.area.width() + x);
                ours += !Shows(image, sampled.pixels[index], columns, rows);
                qts += !Shows(image, device.pixel(d), columns, rows);
            }
        EXPECT_EQ(ours, 0) << "in " << area.x() << "," << area.y() << " " << area.width() << "x"
                           << area.height();
        EXPECT_EQ(qts, 0) << "Qt paints otherwise in " << area.x() << "," << area.y() << " "
                          << area.width() << "x" << area.height();
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, SampleScaledAt,
                         ::testing::Values(ScaleCase{"one", 1, {0, 0}},
                                           ScaleCase{"one_moved", 1, {2, 4}},
                                           ScaleCase{"one_and_a_quarter", 1.25, {3, 1}},
                                           ScaleCase{"one_and_a_half", 1.5, {0, 0}},
                                           ScaleCase{"one_and_a_half_moved", 1.5, {3, 5}},
                                           ScaleCase{"two", 2, {1, 2}},
                                           ScaleCase{"three", 3, {0, 0}}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(SampleScaled, AnAreaOutsideTheImageGivesNothing) {
    const QImage image = Noise(10, 10);
    platform::DevicePixels sampled;
    // Fills the result first, so that the next call has to clear an old area and not merely leave
    // an empty one alone.
    platform::SampleScaled(image, QRect(0, 0, 4, 4), {}, 2, sampled);
    EXPECT_FALSE(sampled.area.isEmpty());
    platform::SampleScaled(image, QRect(12, 0, 4, 4), {}, 2, sampled);
    EXPECT_TRUE(sampled.area.isEmpty());
}
