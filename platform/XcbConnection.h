#pragma once

#include <xcb/xcb.h>

namespace platform::x11 {

// Qt's own connection to the X server; null on any other window system.
xcb_connection_t* Connection();

}  // namespace platform::x11
