/*
 * Sets Qt's environment variables with overwriting off; an empty DISPLAY counts as no display.
 */
#include "platform/QtChoices.h"

#include <cstdlib>

namespace platform {

void PreferX11() {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) setenv("QT_QPA_PLATFORM", "xcb", 0);
}

void PreferPlainXImages() { setenv("QT_XCB_NO_MITSHM", "1", 0); }

}  // namespace platform
