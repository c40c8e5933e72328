#include "common/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace common {

namespace {

constexpr int kSignificantDigits = 15;

}  // namespace

std::string NumberText(double value, char separator) {
    // The general format drops trailing zeros and the point of whole numbers by itself.
    std::array<char, 32> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::general, kSignificantDigits);
    std::string text(buffer.data(), written.ptr);
    std::replace(text.begin(), text.end(), '.', separator);
    return text;
}

std::optional<double> ReadNumber(std::string_view text, char separator) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    // from_chars knows only the point, so a point in the text would be taken for the separator.
    if (separator != '.' && text.find('.') != std::string_view::npos) return std::nullopt;
    std::string numeral(text);
    std::replace(numeral.begin(), numeral.end(), separator, '.');
    double value = 0;
    const auto [end, error] =
        std::from_chars(numeral.data(), numeral.data() + numeral.size(), value);
    if (error != std::errc() || end != numeral.data() + numeral.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace common
