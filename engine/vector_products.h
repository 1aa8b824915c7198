#pragma once
// Products of three-component vectors in extended precision. The determinant is the triple
// product a . (b x c) taken in this one order, so whichever solver asks gets the same bits
// from the same numbers.
#include "engine/trig_math.h"

inline Real Dot(const Real a[3], const Real b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

inline void Cross(const Real a[3], const Real b[3], Real out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

// The determinant of the 3 x 3 matrix whose rows (or columns) are a, b and c.
inline Real Det3(const Real a[3], const Real b[3], const Real c[3]) {
  Real n[3];
  Cross(b, c, n);
  return Dot(a, n);
}
