#pragma once
// The equal-areas level of a curve of the dynamic result: the ordinate at which the areas
// of the curve above and below it, measured along its coordinate, are equal.

struct EqualAreas {
  double PrevPhi = 0, PrevY = 0;
  double AreaPlus = 0, AreaMinus = 0;  // trapezoids of positive and of negative area
  double Travel = 0;                   // the coordinate travelled, |dφ| summed
  double Min = 0, Max = 0;

  // One point of the curve: coordinate φ, ordinate y. `first` starts the integral (no
  // trapezoid before it); `resetExtremes` starts the minimum and maximum at y.
  void Add(double phi, double y, bool first, bool resetExtremes);
  // ES = orientation * (A(+) + A(-)) / S; 0 when the coordinate did not move.
  double Level(double orientation) const;
};
