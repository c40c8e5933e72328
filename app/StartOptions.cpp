/*
 * Turns the text of one command-line option at a time into a field of StartOptions, or into a
 * message saying what that option accepts. ReadStartOption picks the option's reader; the small
 * readers above it return an empty optional for bad text, so a field is written only once its
 * whole value has been read. Numbers all pass through Whole, which narrower readers then hold to a
 * range or a list. Calls on the same StartOptions build on each other: the run and Link choices
 * are compared with what an earlier call stored.
 */
#include "app/StartOptions.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "platform/LinkSession.h"
#include "practice/Choices.h"

namespace {

constexpr int kSlowest = practice::kSlowestBpm;
constexpr int kFastest = practice::kFastestBpm;

// A whole number written in decimal digits alone, without sign or spaces.
std::optional<int> Whole(std::string_view text) {
    // Six digits at most keep the value to 999999, which fits an int, so the conversion below
    // cannot overflow and its result needs no check. Leading zeros count towards the six: "0120"
    // reads as 120, "0000120" is refused.
    if (text.empty() || text.size() > 6 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Both ends are included. Text that is no number and a number out of range give the same empty
// result, so callers have one failure to handle.
std::optional<int> WholeIn(std::string_view text, int low, int high) {
    const std::optional<int> value = Whole(text);
    if (!value || *value < low || *value > high) return std::nullopt;
    return value;
}

// Compares with each value in turn, so `allowed` needs no order.
template <typename Values>
std::optional<int> OneOf(std::string_view text, const Values& allowed) {
    const std::optional<int> value = Whole(text);
    if (!value || std::find(allowed.begin(), allowed.end(), *value) == allowed.end())
        return std::nullopt;
    return value;
}

// "FROM-TO/+STEP/BARS", rising: FROM below TO, both tempos, STEP and BARS as the trainer takes
// them.
std::optional<StartOptions::Ramp> ReadRamp(std::string_view text) {
    // "off" gives a ramp of zeros, not an empty optional: empty means unreadable text here, and
    // "not given" in StartOptions.
    if (text == "off") return StartOptions::Ramp{};
    const std::size_t dash = text.find('-');
    const std::size_t slash = text.find("/+");
    // With the dash known to come before the slash, the length slash - dash - 1 below cannot wrap
    // round.
    if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash)
        return std::nullopt;
    // In "100-140/+2/4" the dash is at 3, "/+" at 7 and this slash at 10, which cuts out 100, 140,
    // 2 and 4. A further slash would stay in the last piece and fail there as a non-digit.
    const std::size_t last = text.find('/', slash + 2);
    if (last == std::string_view::npos) return std::nullopt;
    const auto from = WholeIn(text.substr(0, dash), kSlowest, kFastest);
    const auto to = WholeIn(text.substr(dash + 1, slash - dash - 1), kSlowest, kFastest);
    const auto step = WholeIn(text.substr(slash + 2, last - slash - 2), 1, practice::kMostStepBpm);
    const auto bars = WholeIn(text.substr(last + 1), 1, practice::kMostBars);
    if (!from || !to || !step || !bars || *from >= *to) return std::nullopt;
    return StartOptions::Ramp{*from, *to, *step, *bars};
}

// "PLAY:MUTE", bars, each as many as silent bars take.
std::optional<StartOptions::Silent> ReadSilent(std::string_view text) {
    if (text == "off") return StartOptions::Silent{};
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const auto play = WholeIn(text.substr(0, colon), 1, practice::kMostBars);
    const auto mute = WholeIn(text.substr(colon + 1), 1, practice::kMostBars);
    if (!play || !mute) return std::nullopt;
    return StartOptions::Silent{*play, *mute};
}

// "a, b or c" of the values above 0, or "a, b, c" and then `more` in place of the last "or".
template <typename Values>
std::string Listed(const Values& values, const std::string& more = {}) {
    // Collecting the words first lets the loop know which is last: 0, 2, 3 with "off" gives "2, 3
    // or off". A single word gets no separator, as the first is tested before the last.
    std::vector<std::string> words;
    for (int value : values)
        if (value > 0) words.push_back(std::to_string(value));
    if (!more.empty()) words.push_back(more);
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
    return text;
}

// Built from the limits the readers check, so the messages follow when those change.
const std::string kTempos = std::to_string(kSlowest) + " to " + std::to_string(kFastest);
const std::string kMostBars = std::to_string(practice::kMostBars);

std::optional<StartOptions::Accent> ReadAccent(std::string_view text) {
    if (text == "bell") return StartOptions::Accent::Bell;
    if (text == "louder") return StartOptions::Accent::Louder;
    if (text == "none") return StartOptions::Accent::None;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadStartOption(StartOptions& options, StartOption option,
                                           std::string_view value) {
    switch (option) {
        case StartOption::Tempo:
            if (const auto bpm = WholeIn(value, kSlowest, kFastest)) {
                options.tempo = bpm;
                return std::nullopt;
            }
            return "--tempo takes a whole number of beats per minute from " + kTempos;
        case StartOption::Sound:
            options.sound = std::string(value);
            return std::nullopt;
        case StartOption::Start:
        case StartOption::Stop:
        case StartOption::Toggle: {
            const StartOptions::Run run = option == StartOption::Start  ? StartOptions::Run::Start
                                          : option == StartOption::Stop ? StartOptions::Run::Stop
                                                                        : StartOptions::Run::Toggle;
            // Repeating the same option passes; only a different one is refused. Keep means none
            // was given yet.
            if (options.run != StartOptions::Run::Keep && options.run != run)
                return "--start, --stop and --toggle exclude each other";
            options.run = run;
            return std::nullopt;
        }
        case StartOption::Beats:
            if (value == "off") {
                options.beats = 0;
                return std::nullopt;
            }
            // A typed "0" is refused even if the list holds it; only "off" turns beats off.
            if (const auto beats = OneOf(value, practice::kBeatsPerBar); beats && *beats > 0) {
                options.beats = beats;
                return std::nullopt;
            }
            return "--beats takes " + Listed(practice::kBeatsPerBar, "off");
        case StartOption::Accent:
            if (const auto accent = ReadAccent(value)) {
                options.accent = accent;
                return std::nullopt;
            }
            return "--accent takes bell, louder or none";
        case StartOption::Volume:
            if (const auto percent = OneOf(value, practice::kVolumePercents)) {
                options.volume = percent;
                return std::nullopt;
            }
            return "--volume takes " + Listed(practice::kVolumePercents) + " (percent)";
        case StartOption::Ramp:
            if (const auto ramp = ReadRamp(value)) {
                options.ramp = ramp;
                return std::nullopt;
            }
            return "--ramp takes FROM-TO/+STEP/BARS, e.g. 100-140/+2/4 (tempos from " + kTempos +
                   ", FROM below TO, STEP 1 to " + std::to_string(practice::kMostStepBpm) +
                   ", BARS 1 to " + kMostBars + "), or off";
        case StartOption::Silent:
            if (const auto silent = ReadSilent(value)) {
                options.silent = silent;
                return std::nullopt;
            }
            return "--silent takes PLAY:MUTE, bars heard and bars silent, 1 to " + kMostBars +
                   " each, e.g. 2:2, or off";
        case StartOption::Link:
        case StartOption::NoLink: {
            if (!platform::LinkBuiltIn())
                return "--link and --no-link need a build with Ableton Link, and this one has "
                       "none";
            const bool join = option == StartOption::Link;
            // An empty link means neither option came yet, so the first one is always taken.
            if (options.link && *options.link != join)
                return "--link and --no-link exclude each other";
            options.link = join;
            return std::nullopt;
        }
    }
    return std::nullopt;
}
