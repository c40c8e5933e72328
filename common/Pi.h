#pragma once

namespace common {

// Pi as the pendulum's arithmetic uses it, to 15 significant digits; twice it is the phase's wrap.
inline constexpr double Pi = 3.14159265358979;
inline constexpr double TwoPi = 2 * Pi;

}  // namespace common
