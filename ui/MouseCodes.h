#pragma once

#include <QMouseEvent>

// Mouse events as the handlers take them: buttons 1 left, 2 right, 4 middle; shift 1, ctrl 2,
// alt 4; positions in whole pixels of the control.
namespace mouse {

int Button(Qt::MouseButton button);
int Buttons(Qt::MouseButtons buttons);
int Shift(Qt::KeyboardModifiers modifiers);
int X(const QMouseEvent* event);
int Y(const QMouseEvent* event);

}  // namespace mouse
