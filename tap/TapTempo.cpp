/*
 * Turns tap intervals into tempos and keeps their running sum and mean as text. Unusable input
 * gives nullopt.
 */
#include "tap/TapTempo.h"

#include <cmath>

#include "common/NumberText.h"
#include "tap/Rounding.h"

namespace tap {

namespace {

constexpr double kTooFastBpm = 1000;

}  // namespace

// Unsigned subtraction wraps: now 5, before 4294967290 gives 11.
std::uint32_t Elapsed(std::uint32_t now, std::uint32_t before) { return now - before; }

std::optional<double> TempoToRecord(std::uint32_t intervalMs) {
    if (intervalMs == 0) return std::nullopt;
    // 499 ms is about 120.24 BPM, which Round2 raises to about 120.34.
    const double tempo = Round2(60000.0 / intervalMs);
    if (tempo >= kTooFastBpm) return std::nullopt;
    return tempo;
}

Markers Trend(double last, std::optional<double> before) {
    if (!before) return {.lower = false, .higher = true};
    return {.lower = last <= *before, .higher = last >= *before};
}

std::optional<std::string> AddToSum(std::string_view sum, std::string_view entry, char separator) {
    const auto sumSoFar = common::ReadNumber(sum, separator);
    const auto tempo = common::ReadNumber(entry, separator);
    if (!sumSoFar || !tempo) return std::nullopt;
    // Only the newest entry keeps its fraction: 240.5 plus 120.3 gives 360.3.
    return common::NumberText(std::floor(*sumSoFar) + *tempo, separator);
}

std::optional<std::string> MeanOfSum(std::string_view sum, std::size_t count, char separator) {
    const auto total = common::ReadNumber(sum, separator);
    // The count is checked before the division, so zero entries never divide.
    if (!total || count == 0) return std::nullopt;
    return common::NumberText(*total / static_cast<double>(count), separator);
}

}  // namespace tap
