// The angle sweep (code 5) against a closed form: a four-bar driven backwards through a second
// contour. A linear actuator of given length (and rate and acceleration) between a frame point
// G and the end of an arm fixed to the rocker turns the rocker; the crank follows. Angles,
// rates and accelerations of the crank, the coupler, the rocker and the actuator are checked
// at every position against the geometry differentiated by hand (second-order jets of time).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/planar_solvers.h"
#include "engine/vector_links.h"
#include "engine_test_support.h"
#include "jet.h"
#include "model/pi.h"

using enginetest::AngleDiff;
using enginetest::Atan2;
using enginetest::Cos;
using enginetest::Jet;
using enginetest::Mechanism;
using enginetest::MemorySeriesScope;
using enginetest::Sin;
using enginetest::Sqrt;

namespace {

// g(a) with g' and g'' at a.v: the chain rule to second order.
Jet Apply(Jet a, double g, double g1, double g2) { return {g, g1 * a.d, g1 * a.dd + g2 * a.d * a.d}; }
Jet Recip(Jet a) { return Apply(a, 1 / a.v, -1 / (a.v * a.v), 2 / (a.v * a.v * a.v)); }
Jet operator/(Jet a, Jet b) { return a * Recip(b); }
Jet Acos(Jet a) {
  const double q = 1 - a.v * a.v;
  return Apply(a, std::acos(a.v), -1 / std::sqrt(q), -a.v / (q * std::sqrt(q)));
}
// Crank 1 (a) from O, coupler 2 (b), rocker 3 (c) from B to O4 = (d, 0), ground 4 back to O;
// the arm 5 (e) leaves O4 at the rocker's angle plus delta, the actuator 6 runs from the arm's
// end P to G, and 7 from G back to O4. The actuator's length swings about s0 by sa.
struct BackDrivenFourBar {
  double a = 0.5, b = 0.8, c = 0.6, d = 1.0, e = 0.4, delta = 0.3;
  double gx = 1.0 + 0.8 * std::sin(0.3), gy = -0.8 * std::cos(0.3);
  double s0 = 0.915, sa = 0.05, period = 1.0;

  Jet Stroke(double t) const {
    const double w = kTwoPi / period;
    return {s0 + sa * std::sin(w * t), sa * w * std::cos(w * t), -sa * w * w * std::sin(w * t)};
  }

  // Angles of the crank, coupler, rocker and actuator at time t, for the assembly whose
  // coupler lies clockwise of the chord from the crank end to O4 (branch 2).
  void At(double t, Jet& crank, Jet& coupler, Jet& rocker, Jet& actuator) const {
    const Jet s = Stroke(t);
    // |G - O4 - e u(phi)| = s: the arm's angle phi.
    const double hx = gx - d, hy = gy, h = std::hypot(hx, hy);
    const Jet q = (1 / (2 * e * h)) * ((h * h + e * e) + (-1.0) * (s * s));
    const Jet phi = std::atan2(hy, hx) + Acos(q);
    rocker = phi - Jet{delta};
    // B = O4 - c u(rocker); the crank end A lies a from O and b from B.
    const Jet bx = d + (-c) * Cos(rocker), by = (-c) * Sin(rocker);
    const Jet lb = Sqrt(bx * bx + by * by);
    const Jet cosA = (1 / (2 * a)) * (((a * a - b * b) + lb * lb) / lb);
    crank = Atan2(by, bx) + Acos(cosA);
    const Jet ax = a * Cos(crank), ay = a * Sin(crank);
    coupler = Atan2(by - ay, bx - ax);
    const Jet px = d + e * Cos(phi), py = e * Sin(phi);
    actuator = Atan2(Jet{gy} - py, Jet{gx} - px);
  }
};

void ExpectJet(const Vector& v, const Jet& j, const std::string& what) {
  EXPECT_NEAR(AngleDiff(v.Value[1], j.v), 0, 1e-9 * std::fabs(j.v) + 1e-12) << what << " angle";
  EXPECT_NEAR(v.Rate[1], j.d, 1e-9 * std::fabs(j.d)) << what << " rate";
  EXPECT_NEAR(v.Accel[1], j.dd, 1e-9 * std::fabs(j.dd)) << what << " acceleration";
}

Mechanism Build(const BackDrivenFourBar& g, int positions, int deriv) {
  Mechanism m(positions, g.period);
  m.model->DerivMethod = deriv;
  m.SetVector(1, g.a, 2.0);
  m.SetVector(2, g.b, 0.0);
  m.SetVector(3, g.c, 0.0);
  m.SetVector(4, g.d, kPi);
  m.SetVector(5, g.e, 0.0);
  m.SetVector(6, g.s0, 0.0);
  m.SetVector(7, 0.8, kHalfPi + g.delta);
  m.table[5].LinkSource[1] = 3;
  m.table[5].LinkSourceParam[1] = 1;
  m.table[5].LinkType[1] = LinkPlus;
  m.table[5].LinkCoef[1] = g.delta;
  m.AddArg(6, 0, [&g](double t) { return g.Stroke(t).v; });
  m.AddArg(6, 3, [&g](double t) { return g.Stroke(t).d; });
  m.AddArg(6, 6, [&g](double t) { return g.Stroke(t).dd; });
  m.AddAngleSweep(1, {1, 2, 3, 4}, 1, 2, 3, {5, 6, 7}, 5, 6, 2);
  return m;
}

// With exact rates every position matches the closed form to 1e-9 relative, though the true
// crank angle lies between whole steps of the sweep from the previous angle.
TEST(BackDrivenFourBar, AnglesRatesAndAccelerationsMatchTheClosedForm) {
  MemorySeriesScope scope;
  const BackDrivenFourBar g;
  const int n = 37;
  Mechanism m = Build(g, n, 1);
  double previous = m[1].Value[1];
  for (int k = 0; k < n; ++k) {
    m.Solve(k);
    const std::string at = "position " + std::to_string(k);
    ASSERT_EQ(m.model->Contours[1].Failure.Broken, 0) << at;
    ASSERT_EQ(m.model->Contours[2].Failure.Broken, 0) << at;
    Jet crank, coupler, rocker, actuator;
    g.At(m.Time(k), crank, coupler, rocker, actuator);
    // Off the sweep's grid of whole degrees from the previous angle.
    const double steps = AngleDiff(crank.v, previous) / kDegree;
    EXPECT_GT(std::fabs(steps - std::round(steps)), 1e-3) << at;
    ExpectJet(m[1], crank, at + " crank");
    ExpectJet(m[2], coupler, at + " coupler");
    ExpectJet(m[3], rocker, at + " rocker");
    ExpectJet(m[6], actuator, at + " actuator");
    EXPECT_NEAR(m[5].Rate[1], rocker.d, 1e-9 * std::fabs(rocker.d)) << at << " arm";
    EXPECT_DOUBLE_EQ(m[6].Value[0], g.Stroke(m.Time(k)).v) << at << " actuator keeps its length";
    EXPECT_LT(std::fabs(AngleDiff(m[1].Value[1], previous)), kPi) << at << " crank within half a turn";
    previous = m[1].Value[1];
  }
}

// With finite differences the angles are the same refined ones; the rates are their
// backward differences.
TEST(BackDrivenFourBar, FiniteDifferencesTakeTheRefinedAngles) {
  MemorySeriesScope scope;
  const BackDrivenFourBar g;
  const int n = 37;
  Mechanism m = Build(g, n, 0);
  double previous = 0;
  for (int k = 0; k < n; ++k) {
    m.Solve(k);
    Jet crank, coupler, rocker, actuator;
    g.At(m.Time(k), crank, coupler, rocker, actuator);
    EXPECT_NEAR(AngleDiff(m[1].Value[1], crank.v), 0, 1e-9) << k;
    EXPECT_NEAR(AngleDiff(m[3].Value[1], rocker.v), 0, 1e-9) << k;
    if (k >= 1) {
      const double dt = m.Time(k) - m.Time(k - 1);
      EXPECT_NEAR(m[1].Rate[1], (m[1].Value[1] - previous) / dt, 1e-9) << k;
    }
    previous = m[1].Value[1];
  }
}

// An actuator longer than the arm can ever be from G: no sweep angle closes the next contour.
// It is reported, naming the actuator, which keeps its given length; the crank stays within
// half a turn of where it was.
TEST(BackDrivenFourBar, AnActuatorOutOfReachIsReported) {
  MemorySeriesScope scope;
  BackDrivenFourBar g;
  g.s0 = 3.0;
  g.sa = 0.0;
  Mechanism m = Build(g, 3, 1);
  const double start = m[1].Value[1];
  m.Solve(0);
  const Close_Contur& f = m.model->Contours[2].Failure;
  EXPECT_EQ(f.Broken, 1);
  EXPECT_EQ(f.Vector, 6);
  const double change = f.LengthChange;
  EXPECT_LT(change, 0.0);
  EXPECT_DOUBLE_EQ(m[6].Value[0], 3.0);
  EXPECT_LE(std::fabs(m[1].Value[1] - start), kPi);
}

}  // namespace
