#include <QBackingStore>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QExposeEvent>
#include <QPaintEvent>
#include <QWindow>
#include <cmath>
#include <memory>
#include <ostream>
#include <span>

#include "SwingLoopFixture.h"
#include "platform/Raster.h"
#include "platform/WindowPixels.h"

namespace {

// What the screen shows of the face, in the window's device pixels: the image where Qt paints it
// and where the box puts it past Qt, each as the image was at that moment.
class FaceScreen : public QObject, public platform::WindowPixels {
  public:
    FaceScreen(PictureBox* face, bool canPut)
        : face_(face),
          canPut_(canPut),
          at_(face->mapTo(face->window(), QPoint())),
          scale_(face->window()->devicePixelRatio()) {
        platform::DevicePixels all;
        platform::SampleScaled(face->Image(), face->Image().rect(), at_, scale_, all);
        pixels = QImage(all.area.bottomRight().x() + 1, all.area.bottomRight().y() + 1,
                        QImage::Format_RGB32);
        Show(all);
        face->installEventFilter(this);
        face->SetWindowPixels(this);
    }
    ~FaceScreen() override { face_->SetWindowPixels(nullptr); }

    bool Put(QWindow& native, const QImage& image, std::span<const QRect> areas, QPoint at,
             std::span<const platform::DevicePixels> device) override {
        if (!canPut_) return false;
        EXPECT_EQ(&native, face_->window()->windowHandle());
        EXPECT_EQ(at, at_);
        const QRegion controls = Controls();
        for (const QRect& area : areas) {
            Copy(image, area);
            pastQt += area;
            putOverControls += controls.intersects(area);
        }
        for (const platform::DevicePixels& block : device) {
            Show(block);
            // The face's pixels that the block shows, whole or in part.
            const QRect& area = block.area;
            const QRect covered(
                QPoint(static_cast<int>(std::floor(area.left() / scale_)),
                       static_cast<int>(std::floor(area.top() / scale_))),
                QPoint(static_cast<int>(std::ceil((area.right() + 1) / scale_)) - 1,
                       static_cast<int>(std::ceil((area.bottom() + 1) / scale_)) - 1));
            pastQt += covered.translated(-at_) & image.rect();
            putOverControls += controls.intersects(covered.translated(-at_));
        }
        ++puts;
        return true;
    }

    // What the controls shown on the face cover.
    QRegion Controls() const {
        QRegion controls;
        for (const QObject* child : face_->children())
            if (const auto* control = qobject_cast<const QWidget*>(child); control->isVisible())
                controls += control->geometry();
        return controls;
    }

    // Where the screen differs from the image, in device pixels, leaving out those that show
    // part of a control.
    QRegion Stale() const {
        QRegion controls;
        for (const QRect& control : Controls())
            controls += QRect(
                QPoint(static_cast<int>(std::floor((at_.x() + control.left()) * scale_)),
                       static_cast<int>(std::floor((at_.y() + control.top()) * scale_))),
                QPoint(static_cast<int>(std::ceil((at_.x() + control.right() + 1) * scale_)),
                       static_cast<int>(std::ceil((at_.y() + control.bottom() + 1) * scale_))));
        platform::DevicePixels all;
        platform::SampleScaled(face_->Image(), face_->Image().rect(), at_, scale_, all);
        QRegion stale;
        const QRect& area = all.area;
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x) {
                const QPoint at(area.left() + x, area.top() + y);
                if (pixels.pixel(at) !=
                        all.pixels[static_cast<std::size_t>(y * area.width() + x)] &&
                    !controls.contains(at))
                    stale += QRect(at, QSize(1, 1));
            }
        return stale;
    }

    QImage pixels;   // the window's device pixels
    QRegion pastQt;  // put since Qt last painted there, in the face
    int puts = 0;
    int putOverControls = 0;  // areas put where a control shows, drawn from its look
    int paints = 0;           // of the face, by Qt

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const QRegion& region = static_cast<QPaintEvent*>(event)->region();
            for (const QRect& area : region) Copy(face_->Image(), area);
            pastQt -= region;
            ++paints;
        }
        return false;
    }

  private:
    void Copy(const QImage& image, const QRect& area) {
        platform::DevicePixels sampled;
        platform::SampleScaled(image, area, at_, scale_, sampled);
        Show(sampled);
    }
    void Show(const platform::DevicePixels& block) {
        const QRect& area = block.area;
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                pixels.setPixel(area.x() + x, area.y() + y,
                                block.pixels[static_cast<std::size_t>(y * area.width() + x)]);
    }

    PictureBox* face_;
    bool canPut_;
    QPoint at_;     // the face's origin in the window
    double scale_;  // the window's device scale
};

}  // namespace

class FaceOnScreen : public SwingLoop {
  protected:
    void SetUp() override {
        SwingLoop::SetUp();
        window->show();
        QCoreApplication::processEvents();
        sys.refreshWait = [] { return 16u; };
    }
};

struct PutCase {
    const char* name;
    bool canPut;
    int paintsPerPass;  // of the face by Qt, controls and all
};
// By name, so that the tests' names are the same in every build.
void PrintTo(const PutCase& row, std::ostream* out) { *out << row.name; }

class FaceOnScreenEachPass : public FaceOnScreen, public ::testing::WithParamInterface<PutCase> {};

// Over several beats, through the swing's ends, where the rod runs under controls.
TEST_P(FaceOnScreenEachPass, ShowsTheImageAfterEveryPass) {
    FaceScreen screen(window->PicMet, GetParam().canPut);
    int passes = 0, paintsFrom = 0, paintsTo = 0;
    Run([&] {
        QCoreApplication::processEvents();
        ++passes;
        if (passes == 5) paintsFrom = screen.paints;
        if (passes == 25) paintsTo = screen.paints;
        const QRegion stale = screen.Stale();
        if (!stale.isEmpty()) {
            ADD_FAILURE() << "stale at " << stale.boundingRect().x() << ","
                          << stale.boundingRect().y() << " after " << passes << " passes";
            return Stop();
        }
        if (passes == 200) Stop();
    });
    EXPECT_EQ(passes, 200);
    EXPECT_EQ(paintsTo - paintsFrom, 20 * GetParam().paintsPerPass);
    EXPECT_EQ(screen.puts > 0, GetParam().canPut);
    EXPECT_EQ(screen.putOverControls > 0, GetParam().canPut);
}

INSTANTIATE_TEST_SUITE_P(Cases, FaceOnScreenEachPass,
                         ::testing::Values(PutCase{"put_past_Qt", true, 0},
                                           PutCase{"put_refused", false, 1}),
                         [](const auto& row) { return std::string(row.param.name); });

namespace {

// An expose as Qt hands it to a window shown before: as a paint event of the window, and when
// that is left unaccepted, as an expose event.
void Expose(QWindow* native) {
    const QRect all(QPoint(), native->size());
    QPaintEvent paint(all);
    paint.setAccepted(false);
    QCoreApplication::sendEvent(native, &paint);
    if (paint.isAccepted()) return;
    QExposeEvent expose(all);
    QCoreApplication::sendEvent(native, &expose);
}

}  // namespace

// Now and then over several beats, through the swing's ends, where Qt repaints what lies under
// the controls.
TEST_F(FaceOnScreen, AnExposeRepaintsWhatWentPastQtAtOnce) {
    FaceScreen screen(window->PicMet, true);
    int exposes = 0, putBefore = 0, leftAfter = 0;
    Run([&] {
        QCoreApplication::processEvents();
        if (sys.pumps % 7 != 0) return;
        ++exposes;
        putBefore += !(screen.pastQt - screen.Controls()).isEmpty();
        Expose(window->windowHandle());
        leftAfter += !(screen.pastQt - screen.Controls()).isEmpty();
        if (sys.pumps == 210) Stop();
    });
    EXPECT_EQ(exposes, 30);
    EXPECT_EQ(putBefore, 30);
    EXPECT_EQ(leftAfter, 0);
}

TEST_F(FaceOnScreen, AfterStopQtHoldsWhatWasPut) {
    FaceScreen screen(window->PicMet, true);
    Run([&] {
        if (sys.pumps == 40) Stop();
    });
    QCoreApplication::processEvents();
    EXPECT_GT(screen.puts, 0);
    EXPECT_TRUE((screen.pastQt - screen.Controls()).isEmpty());
    EXPECT_TRUE(screen.Stale().isEmpty());
}

TEST_F(FaceOnScreen, EndingThePassesRepaintsWhatWentPastQt) {
    FaceScreen screen(window->PicMet, true);
    PictureBox& face = *window->PicMet;
    face.SetDrawnPerPass(true);
    face.Changed(platform::XorLine(face.Image(), QPointF(20, 300), QPointF(120, 40), 5, 0x787878));
    face.ShowChanged();
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen.pastQt.isEmpty());
    face.SetDrawnPerPass(false);
    QCoreApplication::processEvents();
    EXPECT_TRUE((screen.pastQt - screen.Controls()).isEmpty());
    EXPECT_TRUE(screen.Stale().isEmpty());
}

namespace {

// The device pixels that Qt paints and flushes for `area` of a window at `scale`.
QRect Device(const QRect& area, double scale) {
    return {qRound(area.x() * scale), qRound(area.y() * scale), qRound(area.width() * scale),
            qRound(area.height() * scale)};
}

// The window's screen in device pixels: Qt's store as Qt last flushed it, and over it what went
// past Qt since Qt last painted there.
class WindowScreen : public QObject, public platform::WindowPixels {
  public:
    explicit WindowScreen(TestWindow& window) : window_(window) {
        window.PicMet->installEventFilter(this);
        window.PicMet->SetWindowPixels(this);
    }
    ~WindowScreen() override { window_.PicMet->SetWindowPixels(nullptr); }

    bool Put(QWindow& native, const QImage& image, std::span<const QRect> areas, QPoint at,
             std::span<const platform::DevicePixels> device) override {
        if (put_.isNull()) put_ = QImage(Store().size(), QImage::Format_RGB32);
        const double scale = native.devicePixelRatio();
        const QRect check2 = Device(window_.Check2->geometry().translated(at), scale);
        const QRect combo1 = Device(window_.Combo1->geometry().translated(at), scale);
        const auto put = [&](const platform::DevicePixels& block) {
            const QRect& area = block.area;
            for (int y = 0; y < area.height(); ++y)
                for (int x = 0; x < area.width(); ++x)
                    put_.setPixel(area.x() + x, area.y() + y,
                                  block.pixels[static_cast<std::size_t>(y * area.width() + x)]);
            pastQt_ += area;
            overControls += area.intersects(check2) || area.intersects(combo1);
        };
        for (const QRect& area : areas) {
            platform::DevicePixels sampled;
            platform::SampleScaled(image, area, at, scale, sampled);
            put(sampled);
        }
        for (const platform::DevicePixels& block : device) put(block);
        return true;
    }

    // Qt's store: what Qt paints.
    QImage Store() const {
        const auto* store = dynamic_cast<QImage*>(window_.backingStore()->paintDevice());
        return store != nullptr ? store->copy() : QImage();
    }
    // What the screen shows now.
    QImage Shown() const {
        QImage shown = Store();
        for (const QRect& area : pastQt_)
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    shown.setPixel(x, y, put_.pixel(x, y));
        return shown;
    }

    int overControls = 0;  // areas put over Check2 or Combo1

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Qt paints the store under the face's controls by painting the face first.
        if (event->type() == QEvent::Paint)
            for (const QRect& area : static_cast<QPaintEvent*>(event)->region())
                pastQt_ -= Device(area.translated(window_.PicMet->mapTo(&window_, QPoint())),
                                  window_.devicePixelRatio());
        return false;
    }

  private:
    TestWindow& window_;
    QImage put_;
    QRegion pastQt_;
};

}  // namespace

// While the rod runs under them, the controls change now and then for their own reasons; what
// the screen shows of them must be what Qt paints, never an older look.
TEST_F(FaceOnScreen, ControlsShowTheLookQtPaintsAfterTheyChange) {
    WindowScreen screen(*window);
    ASSERT_FALSE(screen.Store().isNull());
    const QRect face =
        Device(QRect(window->PicMet->mapTo(window.get(), QPoint()), window->PicMet->size()),
               window->devicePixelRatio());
    int passes = 0, checks = 0, differing = 0;
    QString firstDiffering;
    Run([&] {
        QCoreApplication::processEvents();
        ++passes;
        // Every seventh pass, so that the looks kept serve the passes between; first Qt paints
        // what it was asked to (a lamp lit this pass, say), which it may put off a few ms.
        if (passes % 7 == 0) {
            QTest::qWait(20);
            const QImage shown = screen.Shown();
            window->PicMet->repaint();
            const QImage painted = screen.Store();
            ++checks;
            for (int y = face.top(); y <= face.bottom(); ++y)
                for (int x = face.left(); x <= face.right(); ++x)
                    if (shown.pixel(x, y) != painted.pixel(x, y) && differing++ == 0)
                        firstDiffering = QStringLiteral("%1,%2 after %3 passes: %4 for %5")
                                             .arg(x)
                                             .arg(y)
                                             .arg(passes)
                                             .arg(shown.pixel(x, y), 0, 16)
                                             .arg(painted.pixel(x, y), 0, 16);
        }
        // Qt paints the change in the next pump.
        switch (passes % 40) {
            case 3:
                QTest::mouseClick(window->Check2, Qt::LeftButton);
                break;
            case 13:
                window->Combo1->setEditText(passes % 80 == 13 ? QStringLiteral("Holz")
                                                              : QStringLiteral("Klack"));
                break;
            case 23:
                QTest::mouseMove(window->Check2);
                break;
            case 33:
                QTest::mouseMove(window.get(), QPoint(20, 450));
                break;
        }
        if (passes == 420) Stop();
    });
    EXPECT_EQ(checks, 60);
    EXPECT_EQ(differing, 0) << "first at " << firstDiffering.toStdString();
    EXPECT_GT(screen.overControls, 0);
}

namespace {

// Counts Qt's paints of a widget, but for those asked for while `ours` is set.
class Paints : public QObject {
  public:
    explicit Paints(QWidget& widget) { widget.installEventFilter(this); }
    int count = 0;
    bool ours = false;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Paint && !ours;
        return false;
    }
};

}  // namespace

// Put into Qt's own store, as a Wayland client does, the bands and the controls' looks must leave
// there what Qt paints itself, after any pass; at a scale between whole numbers Qt paints them.
TEST_F(FaceOnScreen, PutIntoQtsStoreLeavesWhatQtPaints) {
    const std::unique_ptr<platform::WindowPixels> store = platform::StoreWindowPixels(*window);
    window->PicMet->SetWindowPixels(store.get());
    const double scale = window->devicePixelRatio();
    const QRect face =
        Device(QRect(window->PicMet->mapTo(window.get(), QPoint()), window->PicMet->size()), scale);
    const auto stored = [&] {
        const auto* image = dynamic_cast<QImage*>(window->backingStore()->paintDevice());
        return image != nullptr ? image->copy(face) : QImage();
    };
    ASSERT_FALSE(stored().isNull());
    Paints paints(*window->PicMet);
    int passes = 0, checks = 0, differing = 0, paintsFrom = 0, paintsTo = 0;
    QString firstDiffering;
    Run([&] {
        QCoreApplication::processEvents();
        ++passes;
        if (passes == 5) paintsFrom = paints.count;
        if (passes == 25) paintsTo = paints.count;
        if (passes % 7 == 0) {
            // What Qt was asked to paint (a lamp lit this pass, say) it may put off a few ms.
            QTest::qWait(20);
            const QImage shown = stored();
            paints.ours = true;
            window->PicMet->repaint();
            paints.ours = false;
            const QImage painted = stored();
            ++checks;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    if (shown.pixel(x, y) != painted.pixel(x, y) && differing++ == 0)
                        firstDiffering = QStringLiteral("%1,%2 after %3 passes: %4 for %5")
                                             .arg(face.x() + x)
                                             .arg(face.y() + y)
                                             .arg(passes)
                                             .arg(shown.pixel(x, y), 0, 16)
                                             .arg(painted.pixel(x, y), 0, 16);
        }
        if (passes == 210) Stop();
    });
    window->PicMet->SetWindowPixels(nullptr);
    EXPECT_EQ(checks, 30);
    EXPECT_EQ(differing, 0) << "first at " << firstDiffering.toStdString();
    const bool whole = scale == std::floor(scale);
    EXPECT_EQ(paintsTo == paintsFrom, whole) << paintsTo - paintsFrom << " paints at " << scale;
}
