#pragma once
// The closed form of a planar four-bar driven at its crank, for the tests that check the
// solver's results against it: crank O2->A (length a), coupler A->B (b), rocker B->O4 (c),
// frame O4->O2 (d), O2 at the origin and O4 on the X axis; the crank turns at the constant
// rate w.
#include <cmath>

namespace velt_test {

struct Motion {
  double value, rate, accel;
};

// The four-bar at crank angle th: joint B where the circle of radius b about A meets the
// circle of radius c about O4, left of the chord A->O4 (above the frame). The rates and
// accelerations solve the loop a e1 + b e2 + c e3 + d e4 = 0 differentiated once and twice;
// both are the same 2x2 system in the two unknown angles.
inline void FourBarMotion(double a, double b, double c, double d, double w, double th, Motion& coupler,
                          Motion& rocker) {
  const double ax = a * std::cos(th), ay = a * std::sin(th);
  const double ex = d - ax, ey = -ay, e = std::hypot(ex, ey);
  const double along = (b * b - c * c + e * e) / (2 * e);
  const double across = std::sqrt(b * b - along * along);
  const double bx = ax + (along * ex - across * ey) / e;
  const double by = ay + (along * ey + across * ex) / e;
  const double p2 = std::atan2(by - ay, bx - ax);
  const double p3 = std::atan2(-by, d - bx);

  const double m11 = -b * std::sin(p2), m12 = -c * std::sin(p3);
  const double m21 = b * std::cos(p2), m22 = c * std::cos(p3);
  const double det = m11 * m22 - m12 * m21;
  auto solve = [&](double r1, double r2, double& x2, double& x3) {
    x2 = (r1 * m22 - m12 * r2) / det;
    x3 = (m11 * r2 - m21 * r1) / det;
  };
  double w2, w3, e2, e3;
  solve(a * w * std::sin(th), -a * w * std::cos(th), w2, w3);
  solve(a * w * w * std::cos(th) + b * w2 * w2 * std::cos(p2) + c * w3 * w3 * std::cos(p3),
        a * w * w * std::sin(th) + b * w2 * w2 * std::sin(p2) + c * w3 * w3 * std::sin(p3), e2, e3);
  coupler = {p2, w2, e2};
  rocker = {p3, w3, e3};
}

}  // namespace velt_test
