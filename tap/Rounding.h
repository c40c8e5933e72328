#pragma once

namespace tap {

// x rounded to n >= 0 decimals from its exact binary value; a value exactly halfway goes to the
// even last digit: RoundEven(120.5, 0) is 120, RoundEven(2.675, 2) is 2.67 (the double lies below).
double RoundEven(double x, int n);

// Two decimals for a tap tempo: a value 0.005 or more above its nearest whole number is taken to
// two decimals and raised by 0.1, then taken to two decimals again if that lands just above or
// below a whole number. 120.3 gives 120.39999999999999, 118.4 gives 118.5.
double Round2(double Number);

}  // namespace tap
