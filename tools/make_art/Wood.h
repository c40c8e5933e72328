#pragma once

#include "Colour.h"

#include <cstdint>

// Wood of a given median tone with its grain running along `along`; `across` and `along` are in
// pixels.
Colour Wood(const Colour& tone, double across, double along, std::uint32_t seed);

// The panel's wood at a face position, before any bevel or feature is laid on it. The lamps take
// their surround from here, so they sit on the panel without a visible square.
Colour PanelWood(double x, double y);
