#pragma once

namespace platform {

// Answers the window's font names with installed outline faces: "MS Sans Serif" with Liberation
// Sans ("Arial" is answered by Liberation Sans through fontconfig). Call after the application
// object exists.
void LoadFonts();

}  // namespace platform
