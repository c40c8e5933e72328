#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "practice/Choices.h"

// What a command line asks of the metronome, at its start or handed to the copy that runs:
// each choice stays empty when it is not given, and then nothing changes.
struct StartOptions {
    enum class Run { Keep, Start, Stop, Toggle };
    using Accent = practice::Accent;
    // The tempo trainer: from `from` to `to` BPM, `step` more every `bars` bars; all 0 for off.
    struct Ramp {
        int from = 0, to = 0, step = 0, bars = 0;
        bool operator==(const Ramp&) const = default;
    };
    // Silent bars: `play` bars heard, then `mute` bars silent; both 0 for off.
    struct Silent {
        int play = 0, mute = 0;
        bool operator==(const Silent&) const = default;
    };

    std::optional<int> tempo;  // BPM, 22 to 275
    std::optional<std::string> sound;
    Run run = Run::Keep;
    std::optional<int> beats;  // a bar's beats; 0 for off
    std::optional<Accent> accent;
    std::optional<int> volume;  // percent
    std::optional<Ramp> ramp;
    std::optional<Silent> silent;
    std::optional<bool> link;  // join (true) or leave the Link session

    bool operator==(const StartOptions&) const = default;
};

// The options of StartOptions, by their long names.
enum class StartOption {
    Tempo,
    Sound,
    Start,
    Stop,
    Toggle,
    Beats,
    Accent,
    Volume,
    Ramp,
    Silent,
    Link,
    NoLink
};

// Reads `value` into `options` for `option`; the fault's text when the value is not one the
// option accepts (then `options` is unchanged): it says what the option accepts.
std::optional<std::string> ReadStartOption(StartOptions& options, StartOption option,
                                           std::string_view value);
