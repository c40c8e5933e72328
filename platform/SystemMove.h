#pragma once

class QWidget;

namespace platform {

// Where a program cannot place its own window (Wayland), hands the drag of `window` that a
// mouse button has just started to the compositor. Returns whether it did; elsewhere the
// program moves the window itself.
bool MoveByCompositor(QWidget* window);

}  // namespace platform
