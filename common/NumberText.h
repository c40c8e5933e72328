#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace common {

// Numbers kept as text (the tap tempos and their sum) in the general format: at most 15
// significant digits, no trailing zeros, no separator for whole numbers, `separator` before the
// decimals. 116.5 is "116.5", or "116,5" with ','; 120 is "120"; 356.5 / 3 is "118.833333333333".
std::string NumberText(double value, char separator);

// Reads text written as NumberText writes it, blanks around it allowed. Empty text, another
// separator or anything else that is not a finite number gives no number.
std::optional<double> ReadNumber(std::string_view text, char separator);

}  // namespace common
