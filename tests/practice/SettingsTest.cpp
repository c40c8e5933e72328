/*
 * Checks the settings text in both directions: what SettingsText writes, ReadSettings must read
 * back unchanged, and a text that is cut short, unknown or out of range gives no settings at all,
 * only an error that says why. Keys may be left out, but the version may not.
 */
#include "practice/Settings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using practice::ReadSettings;
using practice::Settings;
using practice::SettingsText;

TEST(SettingsTest, WhatIsWrittenReadsBackTheSame) {
    Settings plain;
    Settings chosen;
    chosen.SliderTop = 24;
    chosen.sound = " my tick = wood ";  // as typed, blanks and signs kept
    chosen.choices.beatsPerBar = 12;
    chosen.choices.accent = practice::Accent::Louder;
    chosen.choices.volumePercent = 35;
    chosen.choices.ramp = practice::Ramp{4, 2, 200};
    chosen.choices.silent = practice::SilentBars{3, 1};
    chosen.topmost = false;
    for (const Settings& settings : {plain, chosen}) {
        const auto read = ReadSettings(SettingsText(settings));
        // Ends the test on a refusal, since the next line dereferences the settings.
        ASSERT_TRUE(read.settings) << read.error;
        EXPECT_EQ(*read.settings, settings);
    }
    // A ramp is written as step, every and top in that order, parted by single blanks, or as the
    // word off.
    EXPECT_NE(SettingsText(plain).find("ramp=off\n"), std::string::npos);
    EXPECT_NE(SettingsText(chosen).find("ramp=4 2 200\n"), std::string::npos);
}

TEST(SettingsTest, KeysLeftOutKeepTheirDefaults) {
    const auto read = ReadSettings("version=1\nbeats-per-bar=3\n");
    ASSERT_TRUE(read.settings) << read.error;
    Settings expected;
    expected.choices.beatsPerBar = 3;
    EXPECT_EQ(*read.settings, expected);
}

TEST(SettingsTest, AFileThatIsNotWholeNewerOrNonsenseGivesNoSettings) {
    struct Row {
        const char* what;
        std::string text;
        const char* says;
    } rows[] = {
        {"empty", "", "not a whole"},
        {"cut off in a line", "version=1\nslider-top=13", "not a whole"},
        {"no version", "slider-top=131\n", "no version"},
        {"a later version", "version=2\nslider-top=131\n", "newer version"},
        {"version zero", "version=0\n", "no version"},
        {"a line without =", "version=1\nhello\n", "line 2 is no setting"},
        {"an unknown key", "version=1\ncolour=red\n", "line 2 (colour)"},
        {"a key twice", "version=1\nvolume=50\nvolume=70\n", "repeats volume"},
        {"a top beyond the rod", "version=1\nslider-top=301\n", "slider-top"},
        {"a top with a fraction", "version=1\nslider-top=131.5\n", "slider-top"},
        {"a volume not offered", "version=1\nvolume=60\n", "out of range"},
        {"beats not offered", "version=1\nbeats-per-bar=13\n", "out of range"},
        {"an accent unknown", "version=1\naccent=gong\n", "accent"},
        {"a ramp of two", "version=1\nramp=2 4\n", "ramp"},
        {"a ramp of four", "version=1\nramp=2 4 200 1\n", "ramp"},
        {"a ramp with two blanks", "version=1\nramp=2  4 200\n", "ramp"},
        {"a ramp past the top", "version=1\nramp=2 4 300\n", "out of range"},
        {"silent bars of none", "version=1\nsilent-bars=0 2\n", "out of range"},
        {"always on top as 1", "version=1\nalways-on-top=1\n", "always-on-top"},
        {"binary", std::string("version=1\n\0\xff\n", 13), "line 2"},
        {"far too long", "version=1\n" + std::string(5000, '#') + "\n", "too long"},
    };
    // Each row must be refused as a whole. A text without a last newline counts as cut off,
    // because slider-top=13 may be the beginning of 131 and still reads as a number. The binary
    // row gives its length, 13, as a plain literal would end at the nul. Three well-formed numbers
    // such as 2 4 300 get as far as the range check, while a wrong count of them is an error that
    // names the ramp.
    for (const Row& row : rows) {
        const auto read = ReadSettings(row.text);
        EXPECT_FALSE(read.settings) << row.what;
        EXPECT_NE(read.error.find(row.says), std::string::npos) << row.what << ": " << read.error;
    }
}

}  // namespace
