#pragma once

#include <array>
#include <optional>

// What the musician chose to practise with. The defaults change nothing: every crossing the
// same tick at full level, at the tempo set.
namespace practice {

// What the first beat of a bar adds to its tick.
enum class Accent { Bell, Louder, None };

// The trainer: from the tempo set, `stepBpm` faster after every `every` bars (beats, with bars
// off), up to `topBpm`.
struct Ramp {
    int stepBpm = 2;
    int every = 4;
    int topBpm = 275;
    bool operator==(const Ramp&) const = default;
};

// `play` bars sound, then `rest` bars are silent (beats, with bars off), over and over.
struct SilentBars {
    int play = 2;
    int rest = 2;
    bool operator==(const SilentBars&) const = default;
};

struct Choices {
    int beatsPerBar = 0;  // 0: no bars
    Accent accent = Accent::Bell;
    int volumePercent = 100;
    std::optional<Ramp> ramp;
    std::optional<SilentBars> silent;
    bool operator==(const Choices&) const = default;
};

// The choices offered: the beats of a bar (0 for none) and the volumes.
inline constexpr std::array<int, 10> kBeatsPerBar{0, 2, 3, 4, 5, 6, 7, 8, 9, 12};
inline constexpr std::array<int, 5> kVolumePercents{100, 70, 50, 35, 25};
// The tempo scale's ends, in whole beats per minute.
inline constexpr int kSlowestBpm = 22;
inline constexpr int kFastestBpm = 275;
// The most bars (or beats) a ramp's step or silent bars can span.
inline constexpr int kMostBars = 64;
inline constexpr int kMostStepBpm = 50;

// Whether each value is one the choices allow; what is not is refused as a whole, so a remembered
// file or an option gives either what it says or nothing.
bool IsValid(const Choices& choices);

}  // namespace practice
