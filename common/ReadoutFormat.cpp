/*
 * Turns doubles into read-out text with to_chars, whose decimal point does not depend on the
 * locale.
 */
#include "common/ReadoutFormat.h"

#include <charconv>
#include <cmath>

namespace common {

std::string Format000(double value) {
    const double rounded = std::round(value);  // halves away from zero
    // The largest double takes 309 digits in fixed notation.
    char digits[400];
    // Without its sign, -5 pads to "005" before the minus goes in front.
    const auto end = std::to_chars(digits, digits + sizeof digits, std::fabs(rounded),
                                   std::chars_format::fixed, 0);
    std::string text(digits, end.ptr);
    if (text.size() < 3) text.insert(0, 3 - text.size(), '0');
    // -0.4 rounds to negative zero, which is not below 0, so it gives "000".
    return rounded < 0 ? "-" + text : text;
}

std::string NumberWithSign(double value) {
    char digits[64];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 15);
    const std::string text(digits, end.ptr);
    return value < 0 ? text : " " + text;
}

}  // namespace common
