#pragma once
// Round-off in the sums the program shows as results. A sum of terms that cancel (the work of
// a load that does no net work over the cycle, the mean of a curve that swings about zero)
// leaves a remainder of the order of the last digits of its terms; that remainder is no
// result and is shown as 0. A ratio whose denominator is such a remainder is not a number.
#include <cmath>

// A sum within this fraction of the magnitudes of its terms is their round-off.
constexpr double kRoundOffFraction = 1e-9;

// The sum, or 0 when it lies within the round-off of terms whose magnitudes add up to
// `magnitudes`.
inline double ZeroIfRoundOff(double sum, double magnitudes) {
  return std::fabs(sum) <= kRoundOffFraction * std::fabs(magnitudes) ? 0.0 : sum;
}
