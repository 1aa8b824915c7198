#pragma once
// Pi, its double and its half, and the one-degree step, as the double constants every angle
// rule of the program is written with. The engine's extended-precision arithmetic widens them
// exactly, so an angle turned by kPi or reduced by kTwoPi meets the same value everywhere.
#include <numbers>

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kDegree = 0.017453292519943295;  // pi / 180

static_assert(kPi == std::numbers::pi && kTwoPi == 2 * kPi && kHalfPi == kPi / 2 && kDegree == kPi / 180,
              "the constants are the doubles nearest pi, 2 pi, pi / 2 and pi / 180");
