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
    int putOverControls = 0;       // areas put where a control shows, which Qt alone draws
    int paintsBesideControls = 0;  // paints of the face that reach beyond its controls

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const QRegion& region = static_cast<QPaintEvent*>(event)->region();
            for (const QRect& area : region) Copy(face_->Image(), area);
            pastQt -= region;
            paintsBesideControls += !(region - Controls()).isEmpty();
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
    int paintsPerPass;  // of the face beside its controls, which Qt paints over it
};

class FaceOnScreenEachPass : public FaceOnScreen, public ::testing::WithParamInterface<PutCase> {};

// Over several beats, through the swing's ends, where the rod runs under controls.
TEST_P(FaceOnScreenEachPass, ShowsTheImageAfterEveryPass) {
    FaceScreen screen(window->PicMet, GetParam().canPut);
    int passes = 0, paintsFrom = 0, paintsTo = 0;
    Run([&] {
        QCoreApplication::processEvents();
        ++passes;
        if (passes == 5) paintsFrom = screen.paintsBesideControls;
        if (passes == 25) paintsTo = screen.paintsBesideControls;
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
    EXPECT_EQ(screen.putOverControls, 0);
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
