#pragma once
// A value with its first and second derivatives by time, carried exactly through the closed
// forms the tests differentiate by hand (independent of the engine's derivative formulas).
#include <cmath>

namespace enginetest {

struct Jet {
  double v = 0, d = 0, dd = 0;
};
inline Jet operator+(Jet a, Jet b) { return {a.v + b.v, a.d + b.d, a.dd + b.dd}; }
inline Jet operator-(Jet a, Jet b) { return {a.v - b.v, a.d - b.d, a.dd - b.dd}; }
inline Jet operator*(Jet a, Jet b) {
  return {a.v * b.v, a.d * b.v + a.v * b.d, a.dd * b.v + 2 * a.d * b.d + a.v * b.dd};
}
inline Jet operator*(double k, Jet a) { return {k * a.v, k * a.d, k * a.dd}; }
inline Jet operator+(double k, Jet a) { return {k + a.v, a.d, a.dd}; }
inline Jet Sin(Jet a) { return {std::sin(a.v), std::cos(a.v) * a.d, std::cos(a.v) * a.dd - std::sin(a.v) * a.d * a.d}; }
inline Jet Cos(Jet a) {
  return {std::cos(a.v), -std::sin(a.v) * a.d, -std::sin(a.v) * a.dd - std::cos(a.v) * a.d * a.d};
}
// The square root of a positive value.
inline Jet Sqrt(Jet a) {
  const double s = std::sqrt(a.v);
  return {s, a.d / (2 * s), a.dd / (2 * s) - a.d * a.d / (4 * s * s * s)};
}
// The angle of the point (x, y): its rate is (x y' - y x') / (x^2 + y^2).
inline Jet Atan2(Jet y, Jet x) {
  const double n = x.v * y.d - y.v * x.d, q = x.v * x.v + y.v * y.v;
  const double nd = x.v * y.dd - y.v * x.dd, qd = 2 * (x.v * x.d + y.v * y.d);
  return {std::atan2(y.v, x.v), n / q, (nd * q - n * qd) / (q * q)};
}

}  // namespace enginetest
