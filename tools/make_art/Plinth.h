#pragma once

#include "Colour.h"

// The plinth under the panel and the two feet under it, black around them.
Colour PlinthAt(double x, double y);
