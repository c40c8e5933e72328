#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <cmath>
#include <functional>
#include <ostream>

#include "TextInk.h"
#include "WindowFixture.h"
#include "platform/Fonts.h"
#include "ui/Layout.h"
#include "ui/PushCheck.h"

// The window on a scaled display (CTest runs this with QT_SCALE_FACTOR at each supported scale)
// against the same window drawn at one device pixel per pixel.
namespace {

class Scale : public WindowFixture {
  protected:
    void SetUp() override {
        // Fonts are loaded before the base set-up, so that they are already there for the window.
        // The scale is read only once the window is exposed, as it belongs to the screen the
        // window is on.
        platform::LoadFonts();
        WindowFixture::SetUp();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        scale = window->devicePixelRatioF();
        // At scale 1 both drawings would have the same size and the comparison would prove
        // nothing, so the run fails here, before the test body.
        ASSERT_GT(scale, 1.0) << "run with QT_SCALE_FACTOR above 1";
    }

    QImage OnScreen() const {
        return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    QImage OneToOne() const {
        // A plain QImage has a device pixel ratio of 1, whatever the screen's is, and its pixels
        // start undefined, hence the fill.
        QImage image(window->size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        window->render(&image);
        return image;
    }

    // The device pixel at the middle of window pixel (x, y).
    QPoint Device(int x, int y) const {
        // At scale 1.5, window pixels 0, 1 and 2 give 0.75, 2.25 and 3.75, so device pixels 0, 2
        // and 3.
        return {static_cast<int>(std::floor((x + 0.5) * scale)),
                static_cast<int>(std::floor((y + 0.5) * scale))};
    }

    bool Whole() const { return scale == std::floor(scale); }

    double scale = 1;
};

TEST_F(Scale, PicturesAreTheOneToOnePicturesEnlargedPixelForPixel) {
    const QImage screen = OnScreen();
    const QImage plain = OneToOne();
    ASSERT_EQ(screen.size(),
              QSize(static_cast<int>(std::ceil(layout::kClientSize.width * scale - 1e-9)),
                    static_cast<int>(std::ceil(layout::kClientSize.height * scale - 1e-9))));
    // Controls whose look the style or the font draws, compared in the other test.
    QRegion drawn;
    for (QWidget* control :
         {static_cast<QWidget*>(window->Combo1), static_cast<QWidget*>(window->Check2),
          static_cast<QWidget*>(window->Check1), static_cast<QWidget*>(window->Tap)})
        drawn += QRect(control->mapTo(window.get(), QPoint(0, 0)), control->size());

    int differing = 0;
    QString first;
    const auto compare = [&](QPoint device, QPoint pixel) {
        if (drawn.contains(pixel) || screen.pixel(device) == plain.pixel(pixel)) return;
        if (differing++ == 0)
            first = QString("device (%1, %2) shows %3, window pixel (%4, %5) is %6")
                        .arg(device.x())
                        .arg(device.y())
                        .arg(QColor(screen.pixel(device)).name())
                        .arg(pixel.x())
                        .arg(pixel.y())
                        .arg(QColor(plain.pixel(pixel)).name());
    };
    if (Whole()) {
        // Every device pixel is a copy of its window pixel: sharp, nothing blended.
        const int factor = static_cast<int>(scale);
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x) compare({x, y}, {x / factor, y / factor});
    } else {
        // Qt puts what it draws on whole device pixels, and Qt 6.4 and 6.8 round a picture's
        // place differently, by up to one device pixel: the device pixel at the middle of a window
        // pixel shows that window pixel, or one next to it, never a blend.
        const auto nearby = [&](QPoint device, QPoint pixel) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const QPoint next = pixel + QPoint(dx, dy);
                    if (plain.rect().contains(next) && screen.pixel(device) == plain.pixel(next))
                        return next;
                }
            return pixel;
        };
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x)
                compare(Device(x, y), nearby(Device(x, y), {x, y}));
    }
    EXPECT_EQ(differing, 0) << first.toStdString();
}

struct Text {
    const char* name;
    std::function<QWidget*(TestWindow&)> control;
    std::function<void(TestWindow&, bool shown)> show;
};

void PrintTo(const Text& text, std::ostream* out) { *out << text.name; }

class Texts : public Scale, public ::testing::WithParamInterface<Text> {
  protected:
    // The text alone: the window with it against the window without it, in the control's area.
    Ink TextInk(const std::function<QImage()>& draw, double factor) {
        QWidget* control = GetParam().control(*window);
        // Multiplying by the factor rounds to whole pixels, which can reach past the image, so the
        // area is clipped before it is measured.
        const QRect area(control->mapTo(window.get(), QPoint(0, 0)) * factor,
                         control->size() * factor);
        GetParam().show(*window, false);
        const QImage without = draw();
        GetParam().show(*window, true);
        const QImage with = draw();
        QImage difference(with.size(), QImage::Format_RGB32);
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x) {
                const QColor a = with.pixelColor(x, y), b = without.pixelColor(x, y);
                // Whatever both drawings share, such as a button's face, turns black, and absolute
                // values let dark and light text count alike.
                difference.setPixelColor(
                    x, y,
                    QColor(std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                           std::abs(a.blue() - b.blue())));
            }
        return Ink::Of(difference, area & difference.rect(), Qt::black);
    }
};

TEST_P(Texts, AreTheOneToOneTextsEnlarged) {
    const Ink plain = TextInk([this] { return OneToOne(); }, 1);
    const Ink screen = TextInk([this] { return OnScreen(); }, scale);
    // Too little ink would make the centres meaningless and the divisions by the plain spread and
    // mass unreliable.
    ASSERT_GT(plain.mass, 5);

    // Where the text lies and how far it extends, in window pixels.
    EXPECT_NEAR(screen.centre.x() / scale, plain.centre.x(), 0.75);
    EXPECT_NEAR(screen.centre.y() / scale, plain.centre.y(), 0.75);
    EXPECT_NEAR(screen.spread.x() / scale / plain.spread.x(), 1, 0.15) << "wider or narrower";
    EXPECT_NEAR(screen.spread.y() / scale / plain.spread.y(), 1, 0.15) << "taller or lower";
    // Mass grows with the area: at scale 2, a plain mass of 100 should become about 400, and
    // values between 300 and 532 pass.
    const double enlarged = screen.mass / (scale * scale * plain.mass);
    EXPECT_GT(enlarged, 0.75) << "strokes thinner than enlarged ones";
    EXPECT_LT(enlarged, 1.33) << "strokes thicker than enlarged ones";
}

template <typename Control>
std::function<QWidget*(TestWindow&)> Of(Control* WindowControls::*control) {
    return [control](TestWindow& window) { return window.Controls().*control; };
}

std::function<void(TestWindow&, bool)> Caption(PushCheck* WindowControls::*button,
                                               const char* text) {
    return [button, text](TestWindow& window, bool shown) {
        (window.Controls().*button)->setText(shown ? text : "");
    };
}

std::function<void(TestWindow&, bool)> Shown(QLabel* WindowControls::*label) {
    return
        [label](TestWindow& window, bool shown) { (window.Controls().*label)->setVisible(shown); };
}

INSTANTIATE_TEST_SUITE_P(
    OfTheWindow, Texts,
    ::testing::Values(
        Text{"SoundBox", Of(&WindowControls::Combo1),
             [](TestWindow& window, bool shown) {
                 window.Combo1->setEditText(shown ? "Klack" : "");
             }},
        Text{"Start", Of(&WindowControls::Check1), Caption(&WindowControls::Check1, "START")},
        Text{"Tap", Of(&WindowControls::Tap), Caption(&WindowControls::Tap, "TAP")},
        Text{"LastTap", Of(&WindowControls::Label1), Shown(&WindowControls::Label1)},
        Text{"Slower", Of(&WindowControls::Label2), Shown(&WindowControls::Label2)},
        Text{"TickBox", Of(&WindowControls::Check2),
             [](TestWindow& window, bool shown) { window.Check2->setVisible(shown); }}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
