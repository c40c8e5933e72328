/*
 * Checks a set of practice choices against the lists and limits in the header, reading nothing
 * else and changing nothing.
 */
#include "practice/Choices.h"

#include <algorithm>

namespace practice {

namespace {
template <typename Values>
bool Offered(const Values& values, int value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}
}  // namespace

bool IsValid(const Choices& choices) {
    if (!Offered(kBeatsPerBar, choices.beatsPerBar)) return false;
    if (!Offered(kVolumePercents, choices.volumePercent)) return false;
    if (const auto& ramp = choices.ramp) {
        if (ramp->stepBpm < 1 || ramp->stepBpm > kMostStepBpm) return false;
        if (ramp->every < 1 || ramp->every > kMostBars) return false;
        // The top is held to the tempo scale, not to the starting tempo: one at or below that
        // start passes here, and Practice then leaves the tempo alone.
        if (ramp->topBpm < kSlowestBpm || ramp->topBpm > kFastestBpm) return false;
    }
    if (const auto& silent = choices.silent) {
        if (silent->play < 1 || silent->play > kMostBars) return false;
        if (silent->rest < 1 || silent->rest > kMostBars) return false;
    }
    return true;
}

}  // namespace practice
