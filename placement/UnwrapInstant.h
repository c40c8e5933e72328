#pragma once

namespace sound {

// The program's millisecond clock is a 32-bit count that wraps, and a caller may hand over
// an instant unwrapped past 2^32. Returns the instant on the full clock that `nowMs` is read
// from: the one congruent to `instantMs` modulo 2^32 that lies nearest to `nowMs`.
double UnwrapInstant(double instantMs, double nowMs);

}  // namespace sound
