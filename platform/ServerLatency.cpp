#include "platform/ServerLatency.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace platform {

namespace {
// At this size the server wakes for our stream a few dozen times a second.
constexpr int kOwnMs = 80;
// Measured through a PulseAudio null sink: below 40 ms the ticks wander by milliseconds and the
// server's CPU grows with the rate of its requests (at 1 ms it takes most of a core); above
// 200 ms the stream's latency is no longer the one granted (at 250 ms ticks came 5.6 ms early),
// and a tick would wait as long as the latency before the first one sounds.
constexpr int kLeastMs = 40;
constexpr int kMostMs = 200;
}  // namespace

ServerLatency ChooseServerLatency(const char* setting) {
    if (setting == nullptr) return {kOwnMs, false};
    char* end = nullptr;
    errno = 0;
    const long ms = std::strtol(setting, &end, 10);
    if (end == setting || *end != '\0' || errno == ERANGE || ms <= 0) return {kOwnMs, true};
    const long kept = std::clamp<long>(ms, kLeastMs, kMostMs);
    return {static_cast<int>(kept), kept != ms};
}

}  // namespace platform
