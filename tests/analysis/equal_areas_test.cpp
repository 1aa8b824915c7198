// The equal-areas level of the dynamic result.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/calc/equal_areas.h"
#include "model/pi.h"

namespace {

EqualAreas OverOneTurn(double (*y)(double), int positions = 37) {
  EqualAreas e;
  for (int k = 0; k < positions; ++k) {
    // Both ends of the turn are positions, so 37 of them are 36 steps of 10 degrees and the last
    // falls on 2 pi.
    const double phi = kTwoPi * k / (positions - 1);
    e.Add(phi, y(phi), k == 0, k == 0);
  }
  return e;
}

TEST(EqualAreas, LevelOfAShiftedSineIsItsMean) {
  const EqualAreas e = OverOneTurn([](double p) { return 5 + 3 * std::sin(p); });
  EXPECT_NEAR(e.Level(1), 5.0, 5e-4);
  EXPECT_NEAR(e.Level(-1), -5.0, 5e-4);
  EXPECT_NEAR(e.Min, 2.0, 0.02);
  EXPECT_NEAR(e.Max, 8.0, 0.02);
}

TEST(EqualAreas, NegativeAndPositiveAreasAreKeptApart) {
  const EqualAreas e = OverOneTurn([](double p) { return std::sin(p); });
  // Half a turn of the sine encloses an area of 2.
  EXPECT_NEAR(e.AreaPlus, 2.0, 0.01);
  EXPECT_NEAR(e.AreaMinus, -2.0, 0.01);
  // The areas cancel: the level is 0, not the round-off they leave.
  EXPECT_EQ(e.Level(1), 0.0);
}

TEST(EqualAreas, ACoordinateThatDoesNotMoveGivesLevelZero) {
  EqualAreas e;
  // The coordinate stays at 1.5, so there is no travel to spread an area over; Max still follows
  // the values 7 to 11.
  for (int k = 0; k < 5; ++k) e.Add(1.5, 7.0 + k, k == 0, k == 0);
  EXPECT_EQ(e.Level(1), 0.0);
  EXPECT_EQ(e.Max, 11.0);
}

}  // namespace
