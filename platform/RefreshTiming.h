#pragma once

#include <cstdint>

class QScreen;

namespace platform {

// One refresh of `screen` (the primary screen when none) in ms; 60 Hz when it does not say.
double RefreshPeriodMs(const QScreen* screen = nullptr);

// Sleeps until the monotonic clock reaches `ns`.
void SleepUntilNs(std::int64_t ns);

}  // namespace platform
