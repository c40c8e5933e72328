#include <QBackingStore>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QExposeEvent>
#include <QPaintEvent>
#include <QWindow>
#include <span>

#include "SwingLoopFixture.h"
#include "platform/Raster.h"
#include "platform/WindowPixels.h"

namespace {

// What the screen shows of the face: the image where Qt paints it and where the box puts it past
// Qt, each as the image was at that moment.
class FaceScreen : public QObject, public platform::WindowPixels {
  public:
    FaceScreen(PictureBox* face, bool canPut)
        : pixels(face->Image().copy()), face_(face), canPut_(canPut) {
        face->installEventFilter(this);
        face->SetWindowPixels(this);
    }
    ~FaceScreen() override { face_->SetWindowPixels(nullptr); }

    bool Put(QWindow& native, const QImage& image, std::span<const QRect> areas,
             QPoint at) override {
        if (!canPut_) return false;
        EXPECT_EQ(&native, face_->window()->windowHandle());
        EXPECT_EQ(at, face_->mapTo(face_->window(), QPoint()));
        const QRegion controls = Controls();
        for (const QRect& area : areas) {
            Copy(image, area);
            pastQt += area;
            putOverControls += controls.intersects(area);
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

    // Where the screen differs from the image, leaving out what the controls on it cover.
    QRegion Stale() const {
        const QRegion controls = Controls();
        QRegion stale;
        const QImage& image = face_->Image();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (pixels.pixel(x, y) != image.pixel(x, y) && !controls.contains(QPoint(x, y)))
                    stale += QRect(x, y, 1, 1);
        return stale;
    }

    QImage pixels;
    QRegion pastQt;  // put since Qt last painted there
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
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                pixels.setPixel(x, y, image.pixel(x, y));
    }

    PictureBox* face_;
    bool canPut_;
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

// The window's screen: Qt's store as Qt last flushed it, and over it what went past Qt since Qt
// last painted there.
class WindowScreen : public QObject, public platform::WindowPixels {
  public:
    explicit WindowScreen(frmMetronom& window) : window_(window) {
        window.PicMet->installEventFilter(this);
        window.PicMet->SetWindowPixels(this);
    }
    ~WindowScreen() override { window_.PicMet->SetWindowPixels(nullptr); }

    bool Put(QWindow&, const QImage& image, std::span<const QRect> areas, QPoint at) override {
        if (put_.isNull()) put_ = QImage(window_.size(), QImage::Format_RGB32);
        const QRect check2 = window_.Check2->geometry().translated(at);
        const QRect combo1 = window_.Combo1->geometry().translated(at);
        for (const QRect& area : areas) {
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    put_.setPixel(at.x() + x, at.y() + y, image.pixel(x, y));
            const QRect placed = area.translated(at);
            pastQt_ += placed;
            overControls += placed.intersects(check2) || placed.intersects(combo1);
        }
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
            pastQt_ -= static_cast<QPaintEvent*>(event)->region().translated(
                window_.PicMet->mapTo(&window_, QPoint()));
        return false;
    }

  private:
    frmMetronom& window_;
    QImage put_;
    QRegion pastQt_;
};

}  // namespace

// While the rod runs under them, the controls change now and then for their own reasons; what
// the screen shows of them must be what Qt paints, never an older look.
TEST_F(FaceOnScreen, ControlsShowTheLookQtPaintsAfterTheyChange) {
    WindowScreen screen(*window);
    ASSERT_FALSE(screen.Store().isNull());
    const QRect face(window->PicMet->mapTo(window.get(), QPoint()), window->PicMet->size());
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
                        firstDiffering =
                            QStringLiteral("%1,%2 after %3 passes").arg(x).arg(y).arg(passes);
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
