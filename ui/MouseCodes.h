#pragma once

#include <QMouseEvent>

// Mouse events as the handlers take them: the buttons and the keys held as the sums of the codes
// below, positions in whole pixels of the control.
namespace mouse {

inline constexpr int kNoButton = 0, kLeftButton = 1, kRightButton = 2, kMiddleButton = 4;
inline constexpr int kShiftKey = 1, kCtrlKey = 2, kAltKey = 4;

int Button(Qt::MouseButton button);
int Buttons(Qt::MouseButtons buttons);
int Shift(Qt::KeyboardModifiers modifiers);
int X(const QMouseEvent* event);
int Y(const QMouseEvent* event);

}  // namespace mouse
