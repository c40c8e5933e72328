/*
 * Works out what each beat plays from a running beat count. Choose only parks new choices; Next
 * takes them up at a bar line, derives bar and beat by division, and then counts on, so each call
 * moves the run forward by one beat.
 */
#include "practice/Practice.h"

#include <algorithm>

namespace practice {

Practice::Practice(const Choices& choices, int startBpm)
    : choices_(choices), fromBpm_(startBpm), tempoBpm_(startBpm) {}

void Practice::Choose(const Choices& choices) { chosen_ = choices; }

std::int64_t Practice::BeatsPerUnit() const {
    return choices_.beatsPerBar > 0 ? choices_.beatsPerBar : 1;
}

Beat Practice::Next() {
    // The old choices' bar length decides here, so a bar begun is finished before the count
    // restarts.
    if (chosen_ && beat_ % BeatsPerUnit() == 0) {
        choices_ = *chosen_;
        chosen_.reset();
        beat_ = 0;
        fromBpm_ = tempoBpm_;
    }
    const std::int64_t unit = BeatsPerUnit();
    const std::int64_t bar = beat_ / unit;
    Beat beat;
    const double level = choices_.volumePercent / 100.0;
    beat.tickGain = level;
    if (choices_.beatsPerBar > 0) {
        beat.inBar = static_cast<int>(beat_ % unit) + 1;
        if (beat.inBar == 1 && choices_.accent == Accent::Bell) beat.bellGain = level;
        if (beat.inBar == 1 && choices_.accent == Accent::Louder) beat.tickGain *= kLouderGain;
    }
    if (const auto& silent = choices_.silent)
        beat.sounds = bar % (silent->play + silent->rest) < silent->play;
    if (const auto& ramp = choices_.ramp; ramp && beat_ % unit == 0 && fromBpm_ < ramp->topBpm) {
        // From 100 with step 2, every 4: bars 0 to 3 give 100, bar 4 gives 102.
        const std::int64_t steps = bar / ramp->every;
        const std::int64_t bpm =
            std::min<std::int64_t>(fromBpm_ + steps * ramp->stepBpm, ramp->topBpm);
        if (bpm != tempoBpm_) {
            tempoBpm_ = static_cast<int>(bpm);
            beat.tempoBpm = tempoBpm_;
        }
    }
    ++beat_;
    return beat;
}

}  // namespace practice
