#include "ui/MouseCodes.h"

#include <cmath>

namespace mouse {

int Buttons(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

int Button(Qt::MouseButton button) { return Buttons(button); }

int Shift(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

// Whole pixels also on a scaled screen, where logical positions can be fractional.
int X(const QMouseEvent* event) { return static_cast<int>(std::floor(event->position().x())); }
int Y(const QMouseEvent* event) { return static_cast<int>(std::floor(event->position().y())); }

}  // namespace mouse
