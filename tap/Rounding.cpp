#include "tap/Rounding.h"

#include <charconv>
#include <limits>
#include <string>

namespace tap {

double RoundEven(double x, int n) {
    // Fixed-point formatting rounds the exact binary value, halves to even; reading the decimal
    // back gives its nearest double. Scaling by 10^n instead would round twice.
    std::string digits(std::numeric_limits<double>::max_exponent10 + n + 3, '\0');
    const auto written =
        std::to_chars(digits.data(), digits.data() + digits.size(), x, std::chars_format::fixed, n);
    double rounded = x;
    std::from_chars(digits.data(), written.ptr, rounded, std::chars_format::fixed);
    return rounded;
}

double Round2(double Number) {
    const double d = Number - RoundEven(Number, 0);
    if (d >= 0.005) Number = RoundEven(Number, 2) + 0.1;
    const double d2 = Number - RoundEven(Number, 0);
    if (d2 < 0.005) Number = RoundEven(Number, 2);
    return Number;
}

}  // namespace tap
