#pragma once

#include <string>

class QWidget;

namespace platform {

// Brings `window` forward and asks for the focus, as a second start of the program asks: on
// Wayland with the launcher's activation token `token` where it gave one (the compositor may
// refuse without), on X11 through the window manager (_NET_ACTIVE_WINDOW) at the time of the
// launcher's startup id where it gave one, which then ends the launcher's startup sequence.
void RaiseWindow(QWidget& window, const std::string& token);

}  // namespace platform
