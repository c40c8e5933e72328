#pragma once

#include <cstdint>

namespace platform {

// One refresh of the primary screen in ms; 60 Hz when the screen does not say.
double FramePeriodMs();

// Sleeps until the monotonic clock reaches `ns`.
void SleepUntilNs(std::int64_t ns);

}  // namespace platform
