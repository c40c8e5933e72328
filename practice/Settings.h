#pragma once

#include <optional>
#include <string>

#include "practice/Choices.h"

namespace practice {

// What "Einstellungen merken" keeps from one run to the next.
struct Settings {
    int SliderTop = 131;  // the tempo set, 24 to 300
    std::string sound = "Klack";
    Choices choices;
    bool topmost = true;
    bool operator==(const Settings&) const = default;
};

// The version this program writes; a file of a later one is not read.
inline constexpr int kSettingsVersion = 1;
// A settings file is a few hundred bytes: a longer one is none of ours.
inline constexpr std::size_t kMostSettingsBytes = 4096;

// The settings as the lines of a file: "key=value", the value as it stands to the line's end.
std::string SettingsText(const Settings& settings);

// The settings that `text` holds, or why it holds none: it is not whole, comes from a later
// version, or has a line or a value this version does not know. Keys left out keep their
// defaults.
struct SettingsRead {
    std::optional<Settings> settings;
    std::string error;
};
SettingsRead ReadSettings(const std::string& text);

}  // namespace practice
