/*
 * Lays points off by polar steps and widens running x and y ranges to hold them.
 */
#include "engine/plan_extent.h"

#include <cmath>

void UpdateMinMax(double value, double& minimum, double& maximum) {
  // A NaN fails both tests and so leaves the range unchanged.
  if (minimum > value) minimum = value;
  if (value > maximum) maximum = value;
}

void AddPolar(int keep, double& x, double& y, double x0, double y0, double length, double angle, double& xMin,
              double& xMax, double& yMin, double& yMax) {
  x = x0 + length * std::cos(angle);
  y = y0 + length * std::sin(angle);
  if (keep == 0) {
    UpdateMinMax(x, xMin, xMax);
    UpdateMinMax(y, yMin, yMax);
  }
}
