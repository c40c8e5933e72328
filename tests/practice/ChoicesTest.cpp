/*
 * Checks which practice choices IsValid accepts: the defaults, each listed bar length and volume,
 * and ramps and silent bars within their bounds. Every case starts from the defaults and changes
 * only the fields named, so a refusal points to those fields.
 */
#include <gtest/gtest.h>

#include <functional>

#include "practice/Choices.h"

namespace {

using practice::Choices;
using practice::IsValid;
using practice::Ramp;
using practice::SilentBars;

Choices Changed(const std::function<void(Choices&)>& change) {
    Choices choices;
    change(choices);
    return choices;
}

TEST(ChoicesTest, OnlyTheOfferedValuesAreValid) {
    EXPECT_TRUE(IsValid(Choices{}));
    for (int beats : practice::kBeatsPerBar)
        EXPECT_TRUE(IsValid(Changed([&](Choices& c) { c.beatsPerBar = beats; })));
    for (int volume : practice::kVolumePercents)
        EXPECT_TRUE(IsValid(Changed([&](Choices& c) { c.volumePercent = volume; })));
    // The ends of the ranges, here and below: a step of 1 to 50, every 1 to 64, a top of 22 to
    // 275.
    EXPECT_TRUE(IsValid(Changed([](Choices& c) {
        c.ramp = Ramp{1, 1, 22};
        c.silent = SilentBars{64, 64};
    })));
    EXPECT_TRUE(IsValid(Changed([](Choices& c) { c.ramp = Ramp{50, 64, 275}; })));
    for (int beats : {1, 10, 11, -4})
        EXPECT_FALSE(IsValid(Changed([&](Choices& c) { c.beatsPerBar = beats; }))) << beats;
    for (int volume : {0, 60, 101, -50})
        EXPECT_FALSE(IsValid(Changed([&](Choices& c) { c.volumePercent = volume; }))) << volume;
    // Each ramp leaves one range by one and keeps the other two fields valid, as 51 over 50 or 21
    // under 22.
    for (const Ramp ramp : {Ramp{0, 4, 200}, Ramp{51, 4, 200}, Ramp{2, 0, 200}, Ramp{2, 65, 200},
                            Ramp{2, 4, 21}, Ramp{2, 4, 276}})
        EXPECT_FALSE(IsValid(Changed([&](Choices& c) { c.ramp = ramp; })))
            << ramp.stepBpm << "/" << ramp.every << "/" << ramp.topBpm;
    for (const SilentBars silent : {SilentBars{0, 2}, SilentBars{2, 0}, SilentBars{2, 65}})
        EXPECT_FALSE(IsValid(Changed([&](Choices& c) { c.silent = silent; })))
            << silent.play << ":" << silent.rest;
}

}  // namespace
