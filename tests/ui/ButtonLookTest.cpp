/*
 * Grabs the window's buttons as images in up to five states and compares their pixels with an
 * expected caption and colours. Drawn brings a button into a state, grabs it and resets it; Margin
 * and Inside choose the pixels, and ExpectLook judges them against a Look. The window must be
 * shown and active first, or the focused state cannot be drawn. The running look is checked inside
 * sys.onPump, while the click on START has not yet returned.
 */
#include <QTest>
#include <map>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "ui/PushCheck.h"

// START, STOP and TAP as drawn: the background is the named colour itself, flat, whatever the
// state, and the caption is in the named colour.
namespace {

enum class State { Raised, Pressed, Hovered, Focused, Disabled };

const char* Name(State state) {
    switch (state) {
        case State::Raised:
            return "raised";
        case State::Pressed:
            return "pressed";
        case State::Hovered:
            return "hovered";
        case State::Focused:
            return "focused";
        case State::Disabled:
            return "disabled";
    }
    // Reached by a value outside the enum alone; without a default label the compiler can warn
    // when a new State has no case.
    return "";
}

// The enabled flag goes back to what it was, so a Tap disabled during a run stays disabled. The
// tick, the hover mark and the focus end cleared, whatever they were before.
QImage Drawn(PushCheck* button, State state) {
    const bool enabled = button->isEnabled();
    button->SetValue(state == State::Pressed);
    // Setting the attribute by hand gives the hovered look without moving the real pointer.
    button->setAttribute(Qt::WA_UnderMouse, state == State::Hovered);
    if (state == State::Disabled) button->setEnabled(false);
    if (state == State::Focused) button->setFocus();
    const QImage drawn = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    button->setEnabled(enabled);
    button->setAttribute(Qt::WA_UnderMouse, false);
    button->SetValue(false);
    button->clearFocus();
    return drawn;
}

// The pixels 2 and 3 rows or columns in from the edge: inside any bevel, outside the caption.
std::vector<QColor> Margin(const QImage& drawn) {
    std::vector<QColor> margin;
    const int w = drawn.width(), h = drawn.height();
    // Collects a ring two pixels thick: in an image of 73 by 26 these are columns 2, 3, 69 and 70
    // and rows 2, 3, 22 and 23.
    for (int y = 2; y < h - 2; ++y)
        for (int x = 2; x < w - 2; ++x)
            if (x < 4 || y < 4 || x >= w - 4 || y >= h - 4)
                margin.push_back(drawn.pixelColor(x, y));
    return margin;
}

// Whether a pixel inside the margin is `color` (`same`) or other than `color` (`!same`).
bool Inside(const QImage& drawn, QColor color, bool same) {
    // Starts at 4, where the ring of Margin ends, so no pixel is judged by both. One match is
    // enough, and an image without an inside gives false.
    for (int y = 4; y < drawn.height() - 4; ++y)
        for (int x = 4; x < drawn.width() - 4; ++x)
            if ((drawn.pixelColor(x, y) == color) == same) return true;
    return false;
}

struct Look {
    const char* caption;
    QColor back;
    QColor fore;  // not checked when disabled
};

class ButtonLook : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        window->show();
        window->activateWindow();  // so that a button can take the focus
        // A fatal failure here keeps the test body from running, so no look is judged in an
        // inactive window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Every state of the button, checked against the look it has now.
    void ExpectLook(PushCheck* button, const Look& look, std::initializer_list<State> states) {
        // On a wrong caption this returns from ExpectLook alone; the calling test goes on.
        ASSERT_EQ(button->text(), look.caption);
        std::map<State, QImage> drawn;
        for (const State state : states) {
            SCOPED_TRACE(std::string(look.caption) + " " + Name(state));
            const QImage image = Drawn(button, state);
            drawn[state] = image;
            // Counts the wrong pixels and keeps the first, so a bad background gives one message
            // per image and not one per pixel.
            int off = 0;
            QColor first;
            for (const QColor& pixel : Margin(image))
                if (pixel != look.back && off++ == 0) first = pixel;
            EXPECT_EQ(off, 0) << "background pixels not " << look.back.name().toStdString()
                              << ", the first " << first.name().toStdString();
            if (state != State::Disabled) {
                EXPECT_TRUE(Inside(image, look.fore, true))
                    << "no caption pixel in " << look.fore.name().toStdString();
            } else {
                // The colour of a disabled caption is left open, so anything other than the
                // background counts as caption.
                EXPECT_TRUE(Inside(image, look.back, false)) << "no caption";
            }
        }
        // Pressed and focused must be told apart from raised; hovered may look the same. The
        // counts come first because operator[] would add an empty image for a state that was not
        // drawn.
        for (const State marked : {State::Pressed, State::Focused}) {
            if (drawn.count(marked) && drawn.count(State::Raised)) {
                EXPECT_NE(drawn[marked], drawn[State::Raised]) << Name(marked) << " looks raised";
            }
        }
    }
};

// kStart and kStop are both looks of Check1, before and during a run.
const Look kStart{"START", Qt::black, Qt::yellow};
const Look kStop{"STOP", Qt::red, Qt::white};
const Look kTap{"TAP", Qt::black, Qt::cyan};

TEST_F(ButtonLook, StoppedStartAndTapAreFlatBlackWithTheirCaptionColours) {
    ExpectLook(window->Check1, kStart,
               {State::Raised, State::Pressed, State::Hovered, State::Focused, State::Disabled});
    ExpectLook(window->Tap, kTap,
               {State::Raised, State::Pressed, State::Hovered, State::Focused, State::Disabled});
}

TEST_F(ButtonLook, RunningStopIsFlatRedWithWhiteAndTheDisabledTapStaysBlack) {
    bool checked = false;
    sys.onPump = [&] {
        if (checked) return;
        // Set before the checks, so that a further pump returns at once, during them or after
        // STOP.
        checked = true;
        ExpectLook(
            window->Check1, kStop,
            {State::Raised, State::Pressed, State::Hovered, State::Focused, State::Disabled});
        EXPECT_FALSE(window->Tap->isEnabled());
        ExpectLook(window->Tap, kTap, {State::Disabled});
        QTest::mouseClick(window->Check1, Qt::LeftButton);  // STOP
    };
    QTest::mouseClick(window->Check1, Qt::LeftButton);  // START
    // The callback holds a reference to the local checked, so it must go before the test ends.
    sys.onPump = nullptr;
    EXPECT_TRUE(checked);
    ExpectLook(window->Check1, kStart, {State::Raised});
}

}  // namespace
