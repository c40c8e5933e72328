#pragma once

namespace platform {

// CLOCK_MONOTONIC in milliseconds, with its full precision. The program's 32-bit millisecond
// clock is this value truncated to whole milliseconds modulo 2^32.
double MonotonicMs();

}  // namespace platform
