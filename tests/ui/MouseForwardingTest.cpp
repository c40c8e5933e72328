// The picture boxes and the push-button check boxes hand their mouse events to the handlers as
// the handlers take them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ui/PictureBox.h"
#include "ui/PushCheck.h"

namespace {

// The four numbers a handler receives, compared as a whole.
struct Call {
    int button, shift, x, y;
    bool operator==(const Call&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Call& c) {
    return out << c.button << " " << c.shift << " " << c.x << "," << c.y;
}

enum class Handler { BoxDown, BoxMove, ButtonDown, ButtonUp };

// One event and the call it must cause. For a press or release the code comes from the button that
// changed, for a move from the buttons held: left 1, right 2, middle 4, added up. Shift counts 1,
// Ctrl 2 and Alt 4 in the same way, so Ctrl with Alt gives 6. Fractions of a position are dropped:
// 10.75 becomes 10.
struct EventCase {
    const char* what;
    QEvent::Type type;
    Qt::MouseButton button;
    Qt::MouseButtons held;
    Qt::KeyboardModifiers modifiers;
    double x, y;
    Handler handler;                  // the one that must take it
    int code, shift, wholeX, wholeY;  // what it must be given
};

// Without this, gtest would print the bytes of the struct, pointers included.
void PrintTo(const EventCase& c, std::ostream* out) { *out << c.what; }

class MouseForwarding : public ::testing::TestWithParam<EventCase> {};

// All four handlers record, so an event that reaches the wrong one, or two of them, shows up in
// calls.
TEST_P(MouseForwarding, TheEventReachesItsHandlerAlone) {
    const EventCase& c = GetParam();
    PictureBox box(nullptr, QRect(0, 0, 32, 32), Qt::black);
    PushCheck button(QStringLiteral("TAP"), nullptr);
    button.resize(73, 26);
    std::vector<std::pair<Handler, Call>> calls;
    auto record = [&calls](Handler handler) {
        // handler is captured by value because the parameter is gone once record returns; calls is
        // shared by reference, so the four recorders fill one list.
        return [&calls, handler](int b, int s, int x, int y) {
            calls.push_back({handler, {b, s, x, y}});
        };
    };
    box.MouseDown = record(Handler::BoxDown);
    box.MouseMove = record(Handler::BoxMove);
    button.MouseDown = record(Handler::ButtonDown);
    button.MouseUp = record(Handler::ButtonUp);

    const bool toBox = c.handler == Handler::BoxDown || c.handler == Handler::BoxMove;
    const QPointF at(c.x, c.y);
    QMouseEvent event(c.type, at, at, c.button, c.held, c.modifiers);
    // sendEvent delivers before it returns, so calls is complete on the next line. The cast gives
    // both branches of the conditional a common type.
    QCoreApplication::sendEvent(toBox ? static_cast<QWidget*>(&box) : &button, &event);
    // Fatal, because calls[0] must not be read when nothing was recorded.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, c.handler);
    EXPECT_EQ(calls[0].second, (Call{c.code, c.shift, c.wholeX, c.wholeY}));
}

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr QEvent::Type kPress = QEvent::MouseButtonPress, kRelease = QEvent::MouseButtonRelease,
                       kMove = QEvent::MouseMove;

// Some presses and releases hold another button as well, to show that it stays out of the code: a
// left release with the middle button down still gives 1.
const EventCase kEvents[] = {
    {"box_left_press", kPress, Qt::LeftButton, Qt::LeftButton, kNone, 3, 4, Handler::BoxDown, 1, 0,
     3, 4},
    {"box_right_press_with_shift_between_pixels", kPress, Qt::RightButton, Qt::RightButton,
     Qt::ShiftModifier, 10.75, 20.5, Handler::BoxDown, 2, 1, 10, 20},
    {"box_middle_press_with_ctrl_and_alt", kPress, Qt::MiddleButton,
     Qt::MiddleButton | Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, 0, 31,
     Handler::BoxDown, 4, 6, 0, 31},
    {"box_move_with_left_and_right_held", kMove, Qt::NoButton, Qt::LeftButton | Qt::RightButton,
     kNone, 5.5, 6.25, Handler::BoxMove, 3, 0, 5, 6},
    {"box_move_with_middle_held_and_shift_and_ctrl", kMove, Qt::NoButton, Qt::MiddleButton,
     Qt::ShiftModifier | Qt::ControlModifier, 7, 8, Handler::BoxMove, 4, 3, 7, 8},
    {"button_left_press", kPress, Qt::LeftButton, Qt::LeftButton, kNone, 36, 13,
     Handler::ButtonDown, 1, 0, 36, 13},
    {"button_right_release_with_shift", kRelease, Qt::RightButton, Qt::NoButton, Qt::ShiftModifier,
     2.5, 25.75, Handler::ButtonUp, 2, 1, 2, 25},
    {"button_left_release_with_middle_held", kRelease, Qt::LeftButton, Qt::MiddleButton, kNone, 40,
     3, Handler::ButtonUp, 1, 0, 40, 3},
};

// The names become parts of test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Events, MouseForwarding, ::testing::ValuesIn(kEvents),
                         [](const auto& row) { return std::string(row.param.what); });

// MouseDown, MouseMove and MouseUp are left unset, and the events must still pass without an
// exception.
TEST(MouseForwardingWithoutHandlers, TheControlsTakeEventsWithNoHandlerSet) {
    PictureBox box(nullptr, QRect(0, 0, 32, 32), Qt::black);
    PushCheck button(QStringLiteral("START"), nullptr);
    button.resize(73, 26);
    QMouseEvent press(QEvent::MouseButtonPress, {5, 5}, {5, 5}, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, {6, 6}, {6, 6}, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, {6, 6}, {6, 6}, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    EXPECT_NO_THROW(QCoreApplication::sendEvent(&box, &press));
    EXPECT_NO_THROW(QCoreApplication::sendEvent(&box, &move));
    // The press must come before the release: together, both inside the button, they make the
    // click that the last check looks for.
    EXPECT_NO_THROW(QCoreApplication::sendEvent(&button, &press));
    EXPECT_NO_THROW(QCoreApplication::sendEvent(&button, &release));
    // The button still works as a check box: the click ticked it.
    EXPECT_TRUE(button.Value());
}

}  // namespace
