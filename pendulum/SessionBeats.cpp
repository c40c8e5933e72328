#include "pendulum/SessionBeats.h"

#include <algorithm>
#include <cmath>

#include "pendulum/TempoScale.h"

namespace pendulum {

namespace {
constexpr double kMsPerMinute = 60000;
constexpr double kSlowestBpm = 22;
constexpr double kFastestBpm = 275;
constexpr double kWrapMs = 4294967296.0;  // 2^32
// A bar line closer than this to the earliest beat counts as reached: the beats come from
// sums of doubles.
constexpr double kBeatSlack = 1e-9;
}  // namespace

double BeatAt(const SessionGrid& grid, double ms) {
    return grid.beat + (ms - grid.atMs) * grid.bpm / kMsPerMinute;
}

double MsAt(const SessionGrid& grid, double beat) {
    return grid.atMs + (beat - grid.beat) * kMsPerMinute / grid.bpm;
}

double SwingBpm(double sessionBpm) {
    if (!(sessionBpm > 0) || !std::isfinite(sessionBpm)) return kSlowestBpm;
    while (sessionBpm > kFastestBpm) sessionBpm /= 2;
    while (sessionBpm < kSlowestBpm) sessionBpm *= 2;
    return sessionBpm;
}

double NearestSliderTop(double bpm) {
    if (!std::isfinite(bpm)) return kSlowestTop;
    return std::clamp(std::nearbyint(bpm / 0.9166), kSlowestTop, kFastestTop);
}

double WeightBpm(const PendulumState& p) { return std::round(ShownBpm(p)); }

double FirstBarLine(double beatNow, double quantum, double swingOutBeats) {
    if (!(quantum > 0)) quantum = 1;
    return std::ceil((beatNow + swingOutBeats) / quantum - kBeatSlack) * quantum;
}

namespace {
// The whole wraps by which the session's clock is ahead of the loop's.
double WrapsMs(double sessionAtMs, double loopAtMs) {
    return kWrapMs * std::nearbyint((sessionAtMs - loopAtMs) / kWrapMs);
}
}  // namespace

double OnLoopClock(double sessionMs, double sessionAtMs, double loopAtMs) {
    return sessionMs - WrapsMs(sessionAtMs, loopAtMs);
}

double OnSessionClock(double loopMs, double sessionAtMs, double loopAtMs) {
    return loopMs + WrapsMs(sessionAtMs, loopAtMs);
}

}  // namespace pendulum
