#pragma once

#include "Colour.h"

// The wooden housing at a face position, black where there is none: top bar, legs, shoulders,
// panel, plinth and feet.
Colour HousingAt(double x, double y);
