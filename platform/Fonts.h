#pragma once

namespace platform {

// Makes the window's fonts available: "MS Sans Serif" from Debian's wine fonts when installed
// ("Arial" is answered by Liberation Sans through fontconfig).
void LoadFonts();
// Chooses the X11 platform when an X display is there, also under Wayland (XWayland), where a
// window can keep itself on top and place itself.
void PreferX11();

}  // namespace platform
