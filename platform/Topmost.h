#pragma once

class QWidget;

namespace platform {

// Keeps `window` above all ordinary windows, or returns it to them, without re-creating it.
void SetWindowTopmost(QWidget* window, bool on);

}  // namespace platform
