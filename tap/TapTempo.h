#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The arithmetic of a tap series, on plain numbers and the texts they are kept in.
namespace tap {

// Milliseconds from `before` to `now` on the 32-bit tick counter, also across its wrap.
std::uint32_t Elapsed(std::uint32_t now, std::uint32_t before);

// The tempo a tap interval records, taken by Round2. None for 0 ms, where there is no tempo, and
// none from 1000 BPM up (60 ms or less), too fast to be a tap.
std::optional<double> TempoToRecord(std::uint32_t intervalMs);

// Which trend markers show: "<" when the last tempo is lower than the one before, ">" when it is
// higher, both when equal; ">" alone for the first tempo of a series.
struct Markers {
    bool lower;
    bool higher;
};
Markers Trend(double last, std::optional<double> before);

// One step of the running sum: the sum so far rounded down to a whole number, plus the entry.
// None when either text is not a number.
std::optional<std::string> AddToSum(std::string_view sum, std::string_view entry, char separator);

// The mean of `count` entries from their sum. None for no entries or a sum that is not a number.
std::optional<std::string> MeanOfSum(std::string_view sum, std::size_t count, char separator);

}  // namespace tap
