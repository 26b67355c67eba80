#pragma once
// Numbers as the screens show them. Fixed(v, 1) is the "0.0" of the design, Fixed(v, 2) its
// "0.00", Digits(v, 2) its "00" (at least two digits, no decimals). Halves round away from
// zero, as those formats do: 7.25 shows as 7.3, 74.5 as 75. A float is taken as the shortest
// decimal that reads back as it (2.675f is 2.675, although its binary value is a hair below).
#include <string>

namespace game {

std::string Fixed(float value, int decimals);
// The number Fixed(value, decimals) shows, times 10^decimals: two values with the same one show
// the same text (for read-outs updated every step that print only when their text changes).
// Not a number for the values Fixed spells out (not finite).
double FixedScaled(float value, int decimals);
std::string Digits(float value, int minDigits);

}  // namespace game
