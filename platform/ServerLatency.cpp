#include "platform/ServerLatency.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace platform {

namespace {
// At this size the server wakes for our stream a few dozen times a second.
constexpr int kOwnMs = 80;
// Below this the server's CPU grows with the rate of its requests (at 1 ms it takes most of a
// core); above this the server does not grant the whole request, and a tick would wait as long
// as the latency before the first one sounds.
constexpr int kLeastMs = 20;
constexpr int kMostMs = 250;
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
