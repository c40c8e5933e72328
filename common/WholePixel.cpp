/*
 * Rounds by nearbyint: in the default mode 2.5 gives 2, 3.5 gives 4.
 */
#include "common/WholePixel.h"

#include <cmath>

namespace common {

int WholePixel(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace common
