#pragma once
// Sine and cosine of the solvers' angles. They are taken in double precision by the
// library's routine (correctly rounded in practice, and several times faster than the FPU's
// extended instruction); the arithmetic around them stays in extended precision. Every
// routine of the engine that needs the sine or cosine of a vector's angle takes it from here
// (through the run's cache), so the same angle always gives the same bits whoever asks first.
// A non-finite argument raises the invalid-operation flag, which the solver's flag checks
// turn into a failure.
#include <cfenv>
#include <cmath>

// The engine's extended precision (x87, 64-bit mantissa): every routine that computes in
// extended precision spells it Real.
using Real = long double;

inline void SinCosOf(double x, double& s, double& c) {
  if (std::isnan(x)) [[unlikely]] {
    // The library passes a quiet NaN through without the flag.
    std::feraiseexcept(FE_INVALID);
    s = c = x;
    return;
  }
  ::sincos(x, &s, &c);
}

// Unit direction u = (cos a cos b, sin a, cos a sin b) of a vector, from the cosines and
// sines of its angles alpha and beta, with its derivatives by alpha (ua) and beta (ub) and
// the second derivatives uab and ubb (the second by alpha is -u). A planar vector is the
// case beta = 0 with X and Y only.
struct DirectionDerivatives {
  long double u[3], ua[3], ub[3], uab[3], ubb[3];
};

inline DirectionDerivatives DirectionOf(long double ca, long double sa, long double cb, long double sb) {
  return {{ca * cb, sa, ca * sb},
          {-sa * cb, ca, -sa * sb},
          {-ca * sb, 0, ca * cb},
          {sa * sb, 0, -sa * cb},
          {-ca * cb, 0, -ca * sb}};
}
