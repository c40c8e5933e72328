#pragma once

#include <QRect>

// Where the window's controls lie on the face; the artwork keeps those places plain.
inline constexpr QRect kLeftLamp{92, 375, 20, 20};    // Image1
inline constexpr QRect kRightLamp{200, 375, 20, 20};  // Image2
