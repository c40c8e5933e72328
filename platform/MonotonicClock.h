#pragma once

#include <cstdint>

namespace platform {

// CLOCK_MONOTONIC in nanoseconds.
std::int64_t MonotonicNs();
// The same in milliseconds, with its full precision. The program's 32-bit millisecond clock is
// this value truncated to whole milliseconds modulo 2^32.
double MonotonicMs();

}  // namespace platform
