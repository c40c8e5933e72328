#pragma once

#include <string>

// Texts of the two read-outs.
namespace common {

// Rounded to a whole number, halves away from zero, at least three digits: 0 gives "000",
// 120.0246 gives "120", -5 gives "-005", 1234.4 gives "1234".
std::string Format000(double value);

// Decimal text with one leading blank when not negative and no decimals when whole: " 131".
std::string NumberWithSign(double value);

}  // namespace common
