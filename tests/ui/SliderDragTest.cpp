#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <ostream>
#include <vector>

#include "WindowFixture.h"
#include "ui/PushCheck.h"

namespace {

constexpr auto L = Qt::LeftButton;

// The weight at slider top `top`, and what stands for it, worked out by hand: the swing's
// radius from the pivot at 350 to the weight's centre 16 below its top, the phase rate
// top / 750000, and the slider-top read-out.
struct Weight {
    double top;
    double radius;
    double phaseRate;
    const char* shown;
};

class SliderDrag : public WindowFixture {
  protected:
    // Presses on the weight `grabY` pixels below its top edge.
    void Press(Qt::MouseButton button, int grabY) {
        QTest::mousePress(window->PicSlider, button, {}, QPoint(16, grabY));
    }
    // Moves the pointer, with the buttons still held, to height `faceY` on the face. The weight
    // gets the position relative to where it is now, as while a button holds it grabbed.
    void MoveTo(int faceY, int x = 16) {
        QTest::mouseMove(window->PicSlider, QPoint(x, faceY - window->PicSlider->y()));
    }
    void Release(Qt::MouseButton button) {
        QTest::mouseRelease(window->PicSlider, button, {},
                            QPoint(16, window->PicSlider->mapFromGlobal(QCursor::pos()).y()));
    }

    void ExpectWeightAt(const Weight& weight) {
        EXPECT_EQ(window->Pendulum.SliderTop, weight.top);
        EXPECT_EQ(window->PicSlider->pos(), QPoint(138, static_cast<int>(weight.top)));
        EXPECT_EQ(window->Pendulum.SliderRadius, weight.radius);
        EXPECT_NEAR(window->Pendulum.PhaseRate, weight.phaseRate, 1e-15);
        EXPECT_TRUE(SliderTopShows(QString::fromLatin1(weight.shown)));
    }
};

// The tops the drags below reach, top 131 the start's.
constexpr Weight kTop24{24, 310, 0.000032, " 24 SliderTop"};
constexpr Weight kTop25{25, 309, 0.0000333333333333, " 25 SliderTop"};
constexpr Weight kTop30{30, 304, 0.00004, " 30 SliderTop"};
constexpr Weight kTop125{125, 209, 0.000166666666667, " 125 SliderTop"};
constexpr Weight kTop130{130, 204, 0.000173333333333, " 130 SliderTop"};
constexpr Weight kTop131{131, 203, 0.000174666666667, " 131 SliderTop"};
constexpr Weight kTop132{132, 202, 0.000176, " 132 SliderTop"};
constexpr Weight kTop141{141, 193, 0.000188, " 141 SliderTop"};
constexpr Weight kTop300{300, 34, 0.0004, " 300 SliderTop"};

struct Drag {
    const char* name;
    int grabY;                   // where the left button grips the weight at its top 131
    std::vector<int> pointerAt;  // the pointer's heights on the face, one move each
    Weight weight;               // after the last move
    const char* readout;
};

void PrintTo(const Drag& drag, std::ostream* out) { *out << drag.name; }

class DragTable : public SliderDrag, public ::testing::WithParamInterface<Drag> {};

TEST_P(DragTable, MovesTheWeightAndTheTempoAsTabled) {
    const Drag& drag = GetParam();
    Press(L, drag.grabY);
    for (const int faceY : drag.pointerAt) MoveTo(faceY);
    Release(L);
    ExpectWeightAt(drag.weight);
    EXPECT_TRUE(ReadoutShows(QString::fromLatin1(drag.readout)));
    EXPECT_EQ(window->Pendulum.SliderGrabY, drag.grabY);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, DragTable,
    ::testing::Values(
        Drag{"OnePixelDown", 10, {142}, kTop132, "121"},
        Drag{"OnePixelUp", 10, {140}, kTop130, "119"},
        Drag{"UpToTheTopLimit", 10, {34}, kTop24, "022"},
        Drag{"DownToTheBottomLimit", 10, {310}, kTop300, "275"},
        Drag{"PastTheTopLimitIsIgnored", 10, {33}, kTop131, "120"},
        Drag{"PastTheBottomLimitIsIgnored", 10, {311}, kTop131, "120"},
        // A fast move past a limit leaves the weight short of it ...
        Drag{"FastMovePastALimitStopsShort", 10, {40, 20}, kTop30, "027"},
        // ... until a later move lands inside the range.
        Drag{"LaterMoveReachesTheLimit", 10, {40, 20, 34}, kTop24, "022"},
        Drag{"BackFromTheLimitWithoutSlipping", 10, {34, 33, 20, 35}, kTop25, "023"},
        // The weight keeps the point at which it was gripped.
        Drag{"FollowsThePointerFromTheGripPoint", 25, {160, 170, 150}, kTop125, "115"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SliderDrag, OnlyTheVerticalPartOfAMoveCounts) {
    Press(L, 10);
    MoveTo(151, 300);
    Release(L);
    ExpectWeightAt(kTop141);
    EXPECT_TRUE(ReadoutShows("129"));
}

TEST_F(SliderDrag, KeepsTheTopWholeOnAScaledScreen) {
    // Scaled screens deliver fractional positions; the handlers take whole pixels, rounded down.
    const auto send = [this](QEvent::Type type, Qt::MouseButtons held, QPointF at) {
        QMouseEvent event(type, at, window->PicSlider->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : L, held, {});
        QApplication::sendEvent(window->PicSlider, &event);
    };
    send(QEvent::MouseButtonPress, L, QPointF(16, 10.4));
    EXPECT_EQ(window->Pendulum.SliderGrabY, 10);
    send(QEvent::MouseMove, L, QPointF(16, 11.8));
    send(QEvent::MouseButtonRelease, Qt::NoButton, QPointF(16, 10.8));
    ExpectWeightAt(kTop132);
}

TEST_F(SliderDrag, OtherButtonsRecordTheGripButDoNotDrag) {
    Press(Qt::RightButton, 5);
    EXPECT_EQ(window->Pendulum.SliderGrabY, 5);
    MoveTo(150);
    Release(Qt::RightButton);
    Press(Qt::MiddleButton, 7);
    EXPECT_EQ(window->Pendulum.SliderGrabY, 7);
    MoveTo(150);
    Release(Qt::MiddleButton);
    // The left button together with another one does not drag either.
    Press(L, 10);
    Press(Qt::RightButton, 10);
    MoveTo(160);
    Release(Qt::RightButton);
    Release(L);
    ExpectWeightAt(kTop131);
    EXPECT_TRUE(ReadoutShows("120"));
}

TEST_F(SliderDrag, DoesNothingWhileThePendulumSwings) {
    int pumps = 0;
    bool hidden = false;
    sys.onPump = [&] {
        if (++pumps < 3) return;
        hidden = window->PicSlider->isHidden();
        Press(L, 10);
        MoveTo(window->PicSlider->y() + 30);
        Release(L);
        QTest::mouseClick(window->Check1, L);  // STOP
    };
    QTest::mouseClick(window->Check1, L);  // START
    sys.onPump = nullptr;
    EXPECT_TRUE(hidden);
    EXPECT_EQ(window->Pendulum.SliderGrabY, 0);
    ExpectWeightAt(kTop131);
}

TEST(SliderDragBeforeStartUp, DoesNothingUntilThePendulumHasBeenLaidOut) {
    FakeServices sys;
    TestWindow window(sys);
    QTest::mousePress(window.PicSlider, L, {}, QPoint(16, 10));
    QTest::mouseMove(window.PicSlider, QPoint(16, 20));
    QTest::mouseRelease(window.PicSlider, L, {}, QPoint(16, 20));
    EXPECT_EQ(window.Pendulum.SliderGrabY, 0);
    EXPECT_EQ(window.Pendulum.SliderTop, 0);
}

}  // namespace
