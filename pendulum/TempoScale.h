#pragma once

#include <optional>

// The one number that sets the tempo is the weight's top edge on the rod, in face pixels.
namespace pendulum {

inline constexpr double kSlowestTop = 24;
inline constexpr double kFastestTop = 300;

// The slider top of a whole tempo from 22 to 275; nothing for any other value.
std::optional<double> SliderTopForBpm(double bpm);

}  // namespace pendulum
