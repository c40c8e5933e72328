#pragma once

namespace platform {

// Answers the window's font names with installed outline faces: "MS Sans Serif" with Liberation
// Sans ("Arial" is answered by Liberation Sans through fontconfig). Call after the application
// object exists.
void LoadFonts();
// Chooses the X11 platform when an X display is there, also under Wayland (XWayland), where a
// window can keep itself on top and place itself.
void PreferX11();

}  // namespace platform
