#pragma once

namespace common {

// Whole pixels for block copies and control positions: halves go to the even neighbour.
int WholePixel(double value);

}  // namespace common
