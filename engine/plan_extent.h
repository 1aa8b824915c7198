#pragma once
// The extent of the plan over the cycle, as the tracks measure it: widening a range with a
// value, and laying a polar step off a point. The plans fit their view to the extent
// (plan/calc/fit_plan_view.h).

// minimum = value when it is below the minimum; maximum = value when it is above it.
void UpdateMinMax(double value, double& minimum, double& maximum);

// x = x0 + L cos(angle), y = y0 + L sin(angle). With keep 0 the x pair and the y pair are
// widened with x and y; any other value leaves them.
void AddPolar(int keep, double& x, double& y, double x0, double y0, double length, double angle, double& xMin,
              double& xMax, double& yMin, double& yMax);
