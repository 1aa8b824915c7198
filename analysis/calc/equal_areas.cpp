#include "analysis/calc/equal_areas.h"

#include <cmath>

void EqualAreas::Add(double phi, double y, bool first, bool resetExtremes) {
  if (!first) {
    const double dphi = phi - PrevPhi;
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
  return std::fabs(Travel) > 0.000000001 ? orientation * (AreaPlus + AreaMinus) / Travel : 0.0;
}
