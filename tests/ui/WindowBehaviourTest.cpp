/*
 * Drives a real, shown window through Qt events and checks how it behaves on the desktop: its
 * flags, fixed size, staying on top and being dragged by its face. Input goes in as QTest clicks
 * and moves or as calls on the window itself. Results are read from the widget, from its native
 * window and from the fixture's fake services, which count pumps and can run a test's code during
 * one.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <ostream>

#include "WindowFixture.h"
#include "ui/LayoutQt.h"
#include "ui/PushCheck.h"

namespace {

class WindowBehaviour : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        window->move(200, 100);
        window->show();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on without
        // an exposed window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // The widget and its native window each hold their own flags, so both must carry the hint.
    // Needs a window that has been shown, since windowHandle() is null before the native one
    // exists.
    bool Topmost() const {
        return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) &&
               window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
    }
};

// Built without the fixture and not shown here, so the hint and the single pump must come from
// construction alone.
TEST(WindowLoad, MakesTheWindowTopmostAndPumpsOnce) {
    FakeServices sys;
    TestWindow window(sys);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(sys.pumps, 1);
}

TEST_F(WindowBehaviour, IsAToolWindowWithTitleAndCloseButtonOnly) {
    const Qt::WindowFlags flags = window->windowFlags();

    // Qt::Tool shares bits with Window, Dialog and Popup, so the type is compared whole rather
    // than tested as a flag.
    EXPECT_EQ(window->windowType(), Qt::Tool);
    EXPECT_TRUE(
        flags.testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint));
    // One of these bits is enough to fail, whereas the check above needs all of its bits set.
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowSystemMenuHint | Qt::FramelessWindowHint));
    EXPECT_EQ(window->minimumSize(), ToQSize(layout::kClientSize));
    EXPECT_EQ(window->maximumSize(), ToQSize(layout::kClientSize));
}

TEST_F(WindowBehaviour, Check2TogglesTopmostOnTheSameShownWindowAndPumpsOnce) {
    const WId id = window->winId();
    // QPointer turns null if the native window is destroyed, so a replacement cannot pass for the
    // original.
    const QPointer<QWindow> native = window->windowHandle();
    // QWidget::setWindowFlags hides the widget, so switching that way would show up here as a
    // change of visibility.
    QSignalSpy shownOrHidden(native.data(), &QWindow::visibleChanged);
    // Each value is the state after the click: the box starts ticked, so the first click clears
    // it.
    for (const bool ticked : {false, true, false, true}) {
        const int pumps = sys.pumps;
        QTest::mouseClick(window->Check2, Qt::LeftButton);
        ASSERT_EQ(window->Check2->isChecked(), ticked);
        EXPECT_EQ(Topmost(), ticked);
        EXPECT_EQ(sys.pumps, pumps + 1);
        ASSERT_EQ(window->windowHandle(), native.data());
        EXPECT_EQ(window->winId(), id);
        EXPECT_EQ(shownOrHidden.count(), 0);
        EXPECT_EQ(window->pos(), QPoint(200, 100));
    }
}

TEST_F(WindowBehaviour, ASizeFromTheWindowSystemIsUndone) {
    window->windowHandle()->resize(400, 300);
    QTest::qWait(100);
    EXPECT_EQ(window->size(), ToQSize(layout::kClientSize));
    EXPECT_EQ(window->windowHandle()->size(), ToQSize(layout::kClientSize));
}

TEST_F(WindowBehaviour, AMinimisedMaximisedOrFullScreenStateIsUndone) {
    for (const Qt::WindowState state :
         {Qt::WindowMinimized, Qt::WindowMaximized, Qt::WindowFullScreen}) {
        window->setWindowState(state);
        // The active bit depends on focus, not on the state under test, so it is masked out.
        EXPECT_EQ(window->windowState() & ~Qt::WindowActive, Qt::WindowNoState) << state;
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->size(), ToQSize(layout::kClientSize));
    }
}

struct FaceDrag {
    const char* name;
    Qt::MouseButton button;
    QPoint grab;  // on the bare face
    QPoint motion;
};

// GoogleTest finds this by argument type and prints the row's name instead of its raw bytes.
void PrintTo(const FaceDrag& drag, std::ostream* out) { *out << drag.name; }

class FaceDrags : public WindowBehaviour, public ::testing::WithParamInterface<FaceDrag> {};

TEST_P(FaceDrags, MoveTheWindowWithThePointerUntilReleased) {
    const FaceDrag& drag = GetParam();
    const QPoint start = window->pos();
    QPoint pointer = window->PicMet->mapToGlobal(drag.grab);
    QCursor::setPos(pointer);
    QTest::mousePress(window->PicMet, drag.button, {}, drag.grab);
    EXPECT_EQ(window->Pendulum.WindowGrabX, drag.grab.x());
    EXPECT_EQ(window->Pendulum.WindowGrabY, drag.grab.y());
    // Each move reaches the face where the window is at that moment.
    const auto pointerBy = [&](QPoint motion) {
        pointer += motion;
        QCursor::setPos(pointer);
        QTest::mouseMove(window->PicMet, window->PicMet->mapFromGlobal(pointer));
    };
    // Halving a QPoint rounds, so the second step takes the remainder: {37, 23} goes as {19, 12},
    // then {18, 11}.
    pointerBy(drag.motion / 2);
    pointerBy(drag.motion - drag.motion / 2);
    EXPECT_EQ(window->pos(), start + drag.motion);
    // The window has kept up with the pointer, so the same spot of the face is still under it.
    EXPECT_EQ(window->PicMet->mapFromGlobal(pointer), drag.grab);

    QTest::mouseRelease(window->PicMet, drag.button, {}, drag.grab);
    pointerBy({25, 15});
    QTest::qWait(20);
    // The face reports moves only while a button is held; one without would move nothing.
    window->PicMet_MouseMove(0, 0, drag.grab.x() + 25, drag.grab.y() + 15);
    EXPECT_EQ(window->pos(), start + drag.motion) << "moved with no button held";
}

// From (200, 100) the rows end at (237, 123), (140, 59) and (50, 160), so no coordinate goes
// negative.
INSTANTIATE_TEST_SUITE_P(
    AnyButton, FaceDrags,
    ::testing::Values(FaceDrag{"left", Qt::LeftButton, {30, 250}, {37, 23}},
                      FaceDrag{"right", Qt::RightButton, {280, 480}, {-60, -41}},
                      FaceDrag{"middle", Qt::MiddleButton, {20, 100}, {-150, 60}}),
    [](const auto& row) {
        // GoogleTest accepts only letters, digits and underscores in these names.
        std::string name = row.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(WindowBehaviour, APressOnAControlOfTheFaceMovesNoWindow) {
    // A click on START runs the beat loop; its first pump presses STOP.
    sys.onPump = [this] {
        // The text is tested because pumps also come from outside the beat loop, as when Check2 is
        // toggled; those must not press the button.
        if (window->Check1->text() == "STOP") QTest::mouseClick(window->Check1, Qt::LeftButton);
    };
    // The combo box last: its list stays open.
    QWidget* const controls[] = {window->Check1,    window->Tap,    window->picBPM,
                                 window->Image1,    window->Image2, window->Picture5,
                                 window->PicSlider, window->Check2, window->Combo1};
    // A disabled widget does not handle the press itself, the case in which it could reach the
    // face behind.
    window->Tap->setEnabled(false);  // as while the pendulum swings
    for (QWidget* control : controls) {
        // Read afresh for each control, so one that moves the window does not fail those after it.
        const QPoint start = window->pos();
        const QPoint at(control->width() / 2, control->height() / 2);
        QCursor::setPos(control->mapToGlobal(at));
        QTest::mousePress(control, Qt::LeftButton, {}, at);
        QCursor::setPos(control->mapToGlobal(at + QPoint(30, 20)));
        QTest::mouseMove(control, at + QPoint(30, 20));
        QTest::mouseRelease(control, Qt::LeftButton, {}, at + QPoint(30, 20));
        QTest::qWait(20);
        EXPECT_EQ(window->pos(), start)
            << control->metaObject()->className() << " at " << control->x() << "," << control->y();
    }
}

}  // namespace
