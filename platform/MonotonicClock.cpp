/*
 * Joins the monotonic clock's seconds and nanoseconds into one 64-bit count, from which the
 * milliseconds are derived.
 */
#include "platform/MonotonicClock.h"

#include <time.h>

namespace platform {

std::int64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

double MonotonicMs() { return static_cast<double>(MonotonicNs()) / 1e6; }

}  // namespace platform
