/*
 * Turns settings into key=value lines and reads such text back, all or nothing. ReadSettings
 * splits the text, wants the version ahead of the other settings and hands each key and value to
 * Apply, which fills one Settings object; the choices are checked together after the last line. A
 * fault ends the reading with a reason and no settings, so a half-filled object never gets out.
 * Keys are spelled out in both SettingsText and Apply and have to agree.
 */
#include "practice/Settings.h"

#include <charconv>
#include <set>
#include <sstream>
#include <vector>

namespace practice {

namespace {

const char* AccentName(Accent accent) {
    switch (accent) {
        case Accent::Bell:
            return "bell";
        case Accent::Louder:
            return "louder";
        case Accent::None:
            return "none";
    }
    return "bell";
}

std::optional<Accent> AccentNamed(const std::string& name) {
    // Searching through AccentName keeps reading and writing on the same words; a new accent has
    // to join this list too, or its name would be written but not read back.
    for (const Accent accent : {Accent::Bell, Accent::Louder, Accent::None})
        if (name == AccentName(accent)) return accent;
    return std::nullopt;
}

// A whole number, the whole text and nothing else.
std::optional<int> Whole(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // The number has to end where the text does, so "12x" is refused, as are a leading blank, a
    // plus sign and a value too big for int. A minus sign passes, which leaves ranges to the
    // callers.
    if (error != std::errc() || at != end || text.empty()) return std::nullopt;
    return value;
}

// `count` whole numbers apart by single blanks, and nothing else.
std::optional<std::vector<int>> Wholes(const std::string& text, std::size_t count) {
    std::vector<int> values;
    std::size_t from = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // The last number takes all the remaining text. With a count of 3, "2 4 275" splits at 1
        // and 3 and then runs to the end; a fourth number would stay in the last piece, and a
        // double blank would give an empty one, both of which Whole refuses.
        const std::size_t blank = i + 1 < count ? text.find(' ', from) : text.size();
        if (blank == std::string::npos) return std::nullopt;
        const auto value = Whole(text.substr(from, blank - from));
        if (!value) return std::nullopt;
        values.push_back(*value);
        from = blank + 1;
    }
    return values;
}

// "off", or `count` whole numbers that `make` turns into the value.
template <typename Value, typename Make>
bool OffOr(const std::string& text, std::size_t count, std::optional<Value>& value, Make make) {
    if (text == "off") {
        value.reset();
        return true;
    }
    const auto numbers = Wholes(text, count);
    // `make` may index up to `count` without a check, since Wholes gives exactly that many numbers
    // or none.
    if (numbers) value = make(*numbers);
    return numbers.has_value();
}

bool Apply(Settings& settings, const std::string& key, const std::string& value) {
    if (key == "slider-top") {
        const auto top = Whole(value);
        // Checked on the spot because IsValid, which judges the other numbers later, sees only the
        // choices.
        if (!top || *top < 24 || *top > 300) return false;
        settings.SliderTop = *top;
    } else if (key == "sound") {
        settings.sound = value;
    } else if (key == "beats-per-bar") {
        const auto beats = Whole(value);
        if (!beats) return false;
        settings.choices.beatsPerBar = *beats;
    } else if (key == "accent") {
        const auto accent = AccentNamed(value);
        if (!accent) return false;
        settings.choices.accent = *accent;
    } else if (key == "volume") {
        const auto volume = Whole(value);
        if (!volume) return false;
        settings.choices.volumePercent = *volume;
    } else if (key == "ramp") {
        return OffOr(value, 3, settings.choices.ramp, [](const std::vector<int>& n) {
            return Ramp{n[0], n[1], n[2]};
        });
    } else if (key == "silent-bars") {
        return OffOr(value, 2, settings.choices.silent, [](const std::vector<int>& n) {
            return SilentBars{n[0], n[1]};
        });
    } else if (key == "always-on-top") {
        if (value != "yes" && value != "no") return false;
        settings.topmost = value == "yes";
    } else {
        return false;
    }
    return true;
}

}  // namespace

std::string SettingsText(const Settings& settings) {
    const Choices& c = settings.choices;
    std::ostringstream text;
    // The version goes ahead of the settings because ReadSettings refuses a setting that comes
    // before it.
    text << "# Velkor's Ruravove keeps these while \"Einstellungen merken\" is ticked.\n"
         << "version=" << kSettingsVersion << "\n"
         << "slider-top=" << settings.SliderTop << "\n"
         << "sound=" << settings.sound << "\n"
         << "beats-per-bar=" << c.beatsPerBar << "\n"
         << "accent=" << AccentName(c.accent) << "\n"
         << "volume=" << c.volumePercent << "\n";
    text << "ramp=";
    if (c.ramp)
        text << c.ramp->stepBpm << " " << c.ramp->every << " " << c.ramp->topBpm << "\n";
    else
        text << "off\n";
    text << "silent-bars=";
    if (c.silent)
        text << c.silent->play << " " << c.silent->rest << "\n";
    else
        text << "off\n";
    text << "always-on-top=" << (settings.topmost ? "yes" : "no") << "\n";
    return text.str();
}

SettingsRead ReadSettings(const std::string& text) {
    if (text.size() > kMostSettingsBytes) return {std::nullopt, "too long for a settings file"};
    // The closing line break shows that the last line was not cut short, and it lets the loop
    // below find an end for every line.
    if (text.empty() || text.back() != '\n') return {std::nullopt, "not a whole settings file"};
    Settings settings;
    std::set<std::string> seen;
    std::optional<int> version;
    std::size_t from = 0;
    for (int number = 1; from < text.size(); ++number) {
        const std::size_t end = text.find('\n', from);
        const std::string line = text.substr(from, end - from);
        from = end + 1;
        // Skipped lines still count, so the number in a message matches the line in the file.
        if (line.empty() || line[0] == '#') continue;
        const std::size_t equals = line.find('=');
        const std::string where = "line " + std::to_string(number);
        if (equals == std::string::npos) return {std::nullopt, where + " is no setting"};
        // Split at the first equals sign, so a value may hold more of them.
        const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        // The version passes through here as well, so a second one is refused like any other
        // repeated key.
        if (!seen.insert(key).second) return {std::nullopt, where + " repeats " + key};
        if (key == "version") {
            version = Whole(value);
            if (!version || *version < 1) return {std::nullopt, where + " is no version"};
            if (*version > kSettingsVersion)
                return {std::nullopt, "written by a newer version (" + value + ")"};
        } else if (!version) {
            return {std::nullopt, "no version before " + where};
        } else if (!Apply(settings, key, value)) {
            return {std::nullopt, where + " (" + key + ") is not understood"};
        }
    }
    if (!version) return {std::nullopt, "no version"};
    // Waits for the last line so that the order of the settings does not matter; a key left out
    // keeps the value a new Settings starts with.
    if (!IsValid(settings.choices)) return {std::nullopt, "the practice settings are out of range"};
    return {settings, {}};
}

}  // namespace practice
