/*
 * Integrates a curve by trapezoids, one point per Add call, and Level divides the net area by the
 * path travelled.
 */
#include "analysis/calc/equal_areas.h"

#include <cmath>

#include "model/round_off.h"

void EqualAreas::Add(double phi, double y, bool first, bool resetExtremes) {
  if (!first) {
    const double dphi = phi - PrevPhi;
    // From y 2 to 4 over a step of 0.5 this gives 1.5; a backward step turns the sign.
    const double area = (PrevY + y) * dphi * 0.5;
    if (area > 0)
      AreaPlus += area;
    else
      AreaMinus += area;
    Travel += std::fabs(dphi);
  }
  if (resetExtremes) Min = Max = y;
  if (y < Min) Min = y;
  if (y > Max) Max = y;
  PrevPhi = phi;
  PrevY = y;
}

double EqualAreas::Level(double orientation) const {
  // Areas that cancel leave their round-off, which is no level: 0.
  const double net = ZeroIfRoundOff(AreaPlus + AreaMinus, AreaPlus - AreaMinus);
  return std::fabs(Travel) > 0.000000001 ? orientation * net / Travel : 0.0;
}
