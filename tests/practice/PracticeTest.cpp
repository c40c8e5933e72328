/*
 * Drives a Practice beat by beat through Next() and compares what the beats carry: the place in
 * the bar, the gains and any tempo change. Small helpers build the choices, and Pattern folds a
 * run into one letter a beat so that whole bars compare as strings. A run keeps its place between
 * calls, so the number of beats already taken decides where the next bar line falls and when
 * choices given to Choose() take hold.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "practice/Practice.h"

namespace {

using practice::Accent;
using practice::Beat;
using practice::Choices;
using practice::Practice;

Choices Bars(int beatsPerBar, Accent accent = Accent::Bell, int volumePercent = 100) {
    Choices choices;
    choices.beatsPerBar = beatsPerBar;
    choices.accent = accent;
    choices.volumePercent = volumePercent;
    return choices;
}
Choices With(Choices choices, practice::Ramp ramp) {
    choices.ramp = ramp;
    return choices;
}
Choices With(Choices choices, practice::SilentBars silent) {
    choices.silent = silent;
    return choices;
}

// Advances the caller's run, taken by reference: a second call goes on where the first one ended.
std::vector<Beat> Beats(Practice& run, int beats) {
    std::vector<Beat> out;
    for (int i = 0; i < beats; ++i) out.push_back(run.Next());
    return out;
}

// One letter a beat: B bell, L louder, x a plain tick, . silent.
std::string Pattern(const std::vector<Beat>& beats) {
    std::string out;
    // The bell is looked at first, so L is reached only without a bell gain and means a tick gain
    // above 1. That suits full volume, where the louder tick has 1.4; at 25 percent it has 0.35
    // and would read as x.
    for (const Beat& beat : beats)
        out += !beat.sounds                          ? '.'
               : beat.bellGain > 0                   ? 'B'
               : beat.tickGain > beat.bellGain + 1.0 ? 'L'
                                                     : 'x';
    return out;
}

TEST(PracticeTest, TheDefaultsPlayEveryBeatTheSameAtFullLevel) {
    Practice run(Choices{}, 120);
    for (const Beat& beat : Beats(run, 50)) {
        // With bars off a beat has no place in a bar, shown as 0; places in a bar count from 1.
        EXPECT_EQ(beat.inBar, 0);
        EXPECT_TRUE(beat.sounds);
        EXPECT_EQ(beat.tickGain, 1.0);
        EXPECT_EQ(beat.bellGain, 0.0);
        EXPECT_FALSE(beat.tempoBpm);
    }
    EXPECT_TRUE(Practice::Plain(Choices{}));
    EXPECT_FALSE(Practice::Plain(Bars(4)));
}

TEST(PracticeTest, BarsCountFromTheFirstBeatAndTheBellRingsOnOne) {
    struct Row {
        int beatsPerBar;
        Accent accent;
        std::string pattern;
    } rows[] = {
        {4, Accent::Bell, "BxxxBxxxBxxx"},   {3, Accent::Bell, "BxxBxxBxxBxx"},
        {2, Accent::Louder, "LxLxLxLxLxLx"}, {12, Accent::Bell, "Bxxxxxxxxxxx"},
        {5, Accent::None, "xxxxxxxxxxxx"},
    };
    for (const Row& row : rows) {
        Practice run(Bars(row.beatsPerBar, row.accent), 120);
        const std::vector<Beat> beats = Beats(run, 12);
        EXPECT_EQ(Pattern(beats), row.pattern) << row.beatsPerBar;
        for (int i = 0; i < 12; ++i) EXPECT_EQ(beats[i].inBar, i % row.beatsPerBar + 1);
    }
}

TEST(PracticeTest, VolumeScalesTickAndBellAndTheLouderAccentOnTop) {
    Practice bell(Bars(3, Accent::Bell, 50), 120);
    const auto rung = Beats(bell, 3);
    EXPECT_DOUBLE_EQ(rung[0].tickGain, 0.5);
    EXPECT_DOUBLE_EQ(rung[0].bellGain, 0.5);
    EXPECT_DOUBLE_EQ(rung[1].tickGain, 0.5);
    EXPECT_EQ(rung[1].bellGain, 0.0);
    Practice louder(Bars(3, Accent::Louder, 25), 120);
    const auto loud = Beats(louder, 2);
    EXPECT_DOUBLE_EQ(loud[0].tickGain, 0.25 * 1.4);
    EXPECT_DOUBLE_EQ(loud[1].tickGain, 0.25);
    EXPECT_EQ(loud[0].bellGain, 0.0);
}

TEST(PracticeTest, SilentBarsLeaveOutTheSoundOfWholeBars) {
    struct Row {
        int beatsPerBar, play, rest;
        std::string pattern;
    } rows[] = {
        {4, 2, 2, "BxxxBxxx........BxxxBxxx........"},
        {2, 3, 1, "BxBxBx..BxBxBx..BxBxBx..BxBxBx.."},
        {0, 1, 2, "x..x..x..x..x..x..x..x..x..x..x."},
    };
    // A cycle is the play bars plus the rest bars: 2 and 2 bars of four repeat after 16 beats, 3
    // and 1 bars of two after 8. With bars off each beat is a bar of its own, so 1 and 2 repeat
    // after 3 beats.
    for (const Row& row : rows) {
        Practice run(With(Bars(row.beatsPerBar), practice::SilentBars{row.play, row.rest}), 120);
        EXPECT_EQ(Pattern(Beats(run, 32)), row.pattern);
    }
}

TEST(PracticeTest, TheTrainerStepsAtBarLinesUpToItsTop) {
    // +4 every 2 bars of 4 from 100, up to 112.
    Practice run(With(Bars(4), practice::Ramp{4, 2, 112}), 100);
    const std::vector<Beat> beats = Beats(run, 40);
    std::vector<std::pair<int, int>> changes;  // beat, tempo
    for (int i = 0; i < 40; ++i)
        if (beats[i].tempoBpm) changes.emplace_back(i, *beats[i].tempoBpm);
    // Two bars of four are 8 beats, so the steps fall on beats 8, 16 and 24, counted from 0. At
    // beat 32 the tempo is at the top already and no change is reported.
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{8, 104}, {16, 108}, {24, 112}}));
    // With bars off it counts beats; a step past the top stops at the top.
    Practice beats3(With(Bars(0), practice::Ramp{5, 3, 131}), 120);
    const std::vector<Beat> b = Beats(beats3, 12);
    // The third step would reach 130 + 5 = 135 and is cut to 131.
    for (int i = 0; i < 12; ++i) {
        if (i == 3)
            EXPECT_EQ(b[i].tempoBpm, 125);
        else if (i == 6)
            EXPECT_EQ(b[i].tempoBpm, 130);
        else if (i == 9)
            EXPECT_EQ(b[i].tempoBpm, 131);
        else
            EXPECT_FALSE(b[i].tempoBpm) << i;
    }
    // Already at or above the top: the tempo stays.
    Practice above(With(Bars(0), practice::Ramp{2, 1, 100}), 140);
    for (const Beat& beat : Beats(above, 10)) EXPECT_FALSE(beat.tempoBpm);
}

TEST(PracticeTest, NewChoicesWaitForTheNextBarLine) {
    Practice run(Bars(4), 120);
    Beats(run, 2);  // B x
    // Two beats of the bar of four are gone, so the two left still play by the old choices.
    run.Choose(Bars(3, Accent::Louder));
    const std::vector<Beat> beats = Beats(run, 8);
    // The bar of four ends first, then bars of three begin, "1" louder.
    EXPECT_EQ(Pattern(beats), "xxLxxLxx");
    EXPECT_EQ(beats[2].inBar, 1);
    EXPECT_EQ(beats[5].inBar, 1);

    // With bars off the next beat is a bar line; a trainer chosen then counts from there, from
    // the tempo reached.
    Practice ramp(With(Bars(0), practice::Ramp{2, 2, 275}), 100);
    Beats(ramp, 3);  // 100, 100, 102
    ramp.Choose(With(Bars(0), practice::Ramp{10, 1, 275}));
    const std::vector<Beat> next = Beats(ramp, 3);
    // The new trainer goes on from 102: its first beat is the bar line it counts from, then each
    // beat adds 10.
    EXPECT_FALSE(next[0].tempoBpm);
    EXPECT_EQ(next[1].tempoBpm, 112);
    EXPECT_EQ(next[2].tempoBpm, 122);
}

}  // namespace
