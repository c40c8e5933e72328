/*
 * Turns Qt's button and modifier flags into sums of the handlers' codes, and event positions into
 * whole pixels.
 */
#include "ui/MouseCodes.h"

#include <cmath>

namespace mouse {

int Buttons(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? kLeftButton : kNoButton) |
           (buttons & Qt::RightButton ? kRightButton : kNoButton) |
           (buttons & Qt::MiddleButton ? kMiddleButton : kNoButton);
}

// A button other than left, right or middle gives kNoButton.
int Button(Qt::MouseButton button) { return Buttons(button); }

int Shift(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? kShiftKey : 0) |
           (modifiers & Qt::ControlModifier ? kCtrlKey : 0) |
           (modifiers & Qt::AltModifier ? kAltKey : 0);
}

// Whole pixels also on a scaled screen, where logical positions can be fractional.
int X(const QMouseEvent* event) { return static_cast<int>(std::floor(event->position().x())); }
// Rounding down turns -0.5 into -1, where a bare cast would give 0, inside the control.
int Y(const QMouseEvent* event) { return static_cast<int>(std::floor(event->position().y())); }

}  // namespace mouse
