// Spatial contour solvers against closed-form mechanisms: an RSSR linkage, a crank in
// space read by three orthogonal sliders, the closing vector, and round trips through
// closed contours built from known geometry for every solvable code.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "engine/contour_rates.h"
#include "engine/solve_position.h"
#include "engine/spatial_solvers.h"
#include "engine/spatial_solvers3.h"
#include "engine_test_support.h"
#include "jet.h"
#include "model/pi.h"

using enginetest::AngleDiff;
using enginetest::Cos;
using enginetest::Jet;
using enginetest::Set;
using enginetest::Sin;

namespace {

struct V3 {
  double x, y, z;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(double k, V3 a) { return {k * a.x, k * a.y, k * a.z}; }
double Dot3(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Norm(V3 a) { return std::sqrt(Dot3(a, a)); }

V3 Components(const Vector& v) {
  const double r = v.Value[0], a = v.Value[1], b = v.Value[2];
  return {r * std::cos(a) * std::cos(b), r * std::sin(a), r * std::cos(a) * std::sin(b)};
}

void SetFromComponents(Vector& v, V3 c) {
  const double h = std::hypot(c.x, c.z);
  v.Value[0] = Norm(c);
  v.Value[1] = std::atan2(c.y, h);
  v.Value[2] = std::atan2(c.z, c.x);
}

V3 ContourSum(const std::vector<Vector>& t, const std::vector<int32_t>& vs) {
  V3 s{0, 0, 0};
  for (int v : vs) s = s + Components(t[v]);
  return s;
}

// RSSR linkage: the input crank (vector 1) turns in the vertical XY plane about the origin,
// the coupler (2, known length, unknown direction) joins it to the output crank (3, known
// length, horizontal, unknown azimuth) that turns about a vertical axis through O2; vector 4
// is the frame from O2 back to the origin.
struct Rssr {
  double a = 1.0, b = 3.0, c = 1.5;
  V3 o2{2.5, 0.5, 1.5};

  V3 Crank(double th) const { return {a * std::cos(th), a * std::sin(th), 0}; }
  V3 CrankD(double th) const { return {-a * std::sin(th), a * std::cos(th), 0}; }
  V3 CrankDD(double th) const { return {-a * std::cos(th), -a * std::sin(th), 0}; }
  static V3 U(double ph) { return {std::cos(ph), 0, std::sin(ph)}; }
  static V3 UD(double ph) { return {-std::sin(ph), 0, std::cos(ph)}; }

  // The two output angles phi (B = O2 + c u(phi)) for crank angle th.
  void Roots(double th, double& plus, double& minus) const {
    const V3 d = o2 - Crank(th);
    const double k = (b * b - c * c - Dot3(d, d)) / (2 * c);
    const double m = std::hypot(d.x, d.z);
    const double psi = std::atan2(d.z, d.x), delta = std::acos(k / m);
    plus = psi + delta;
    minus = psi - delta;
  }
};

std::vector<Vector> RssrTable(const Rssr& m, double th) {
  std::vector<Vector> t(kVectorTableSize);
  Set(t[1], m.a, th, 0);
  Set(t[2], m.b, 0.1, 0.2);  // coupler: a start guess
  Set(t[3], m.c, 0, 1.0);    // output crank reversed: B -> O2
  SetFromComponents(t[4], -1.0 * m.o2);
  return t;
}

TEST(SpatialRssr, BothVariantsFollowTheTwoAssembliesOverACycle) {
  const Rssr m;
  const std::vector<int32_t> vs{1, 2, 3, 4};
  const double w = 2.0, eps = 0.7;  // crank rate and acceleration
  int roots[3] = {0, 0, 0};
  for (int variant : {1, 2}) {
    int& root = roots[variant];  // which closed-form root this variant follows (+1 or -1)
    auto t = RssrTable(m, 0);
    for (int i = 0; i < 37; ++i) {
      const double th = kTwoPi * i / 36;
      t[1].Value[1] = th;
      t[1].Rate[1] = w;
      t[1].Accel[1] = eps;
      Close_Contur f;
      SolveSpatialContour(20, 4, vs.data(), 1, 2, 2, 2, 2, 3, variant, t.data(), f);
      ASSERT_EQ(f.Broken, 0) << "position " << i;
      EXPECT_NEAR(t[2].Value[0], m.b, 0) << "the coupler keeps its length";
      EXPECT_EQ(double(t[3].Value[1]), 0.0);
      const V3 s = ContourSum(t, vs);
      EXPECT_LT(Norm(s), 1e-12) << "contour closes at position " << i;

      double plus, minus;
      m.Roots(th, plus, minus);
      const double phi = t[3].Value[2] - kPi;  // vector 3 points from B to O2
      const int here = std::fabs(AngleDiff(phi, plus)) < 1e-9 ? 1 : std::fabs(AngleDiff(phi, minus)) < 1e-9 ? -1 : 0;
      ASSERT_NE(here, 0) << "position " << i << " matches no assembly";
      if (i == 0) root = here;
      EXPECT_EQ(here, root) << "variant " << variant << " jumps assembly at " << i;
      const double ph = here == 1 ? plus : minus;

      // Coupler direction from the closed form.
      const V3 e = m.o2 + m.c * Rssr::U(ph) - m.Crank(th);
      EXPECT_NEAR(AngleDiff(t[2].Value[1], std::asin(e.y / m.b)), 0, 1e-12);
      EXPECT_NEAR(AngleDiff(t[2].Value[2], std::atan2(e.z, e.x)), 0, 1e-12);

      // Exact rates from the closure equation against implicit differentiation of
      // f(th, ph) = |O2 + c u(ph) - A(th)|^2 - b^2 = 0.
      ASSERT_TRUE(SolveContourRates(1, 4, vs.data(), 2, 2, 3, 1, 2, 2, t.data()));
      const V3 ad = m.CrankD(th), add = m.CrankDD(th);
      const V3 ud = Rssr::UD(ph), u = Rssr::U(ph);
      const double fth = -2 * Dot3(e, ad), fph = 2 * m.c * Dot3(e, ud);
      const double ftt = 2 * (Dot3(ad, ad) - Dot3(e, add));
      const double fpp = 2 * m.c * (m.c * Dot3(ud, ud) - Dot3(e, u));
      const double ftp = -2 * m.c * Dot3(ud, ad);
      const double phd = -fth * w / fph;
      const double phdd = -(ftt * w * w + 2 * ftp * w * phd + fpp * phd * phd + fth * eps) / fph;
      EXPECT_NEAR(t[3].Rate[2], phd, 1e-9 * (1 + std::fabs(phd)));
      EXPECT_NEAR(t[3].Accel[2], phdd, 1e-9 * (1 + std::fabs(phdd)));

      const V3 edot = phd * m.c * ud - w * ad;
      const V3 eddot = m.c * (phdd * ud - phd * phd * u) - (w * w * add + eps * ad);
      const double al = std::asin(e.y / m.b);
      const double ald = edot.y / (m.b * std::cos(al));
      const double aldd = (eddot.y / m.b + std::sin(al) * ald * ald) / std::cos(al);
      const double h2 = e.x * e.x + e.z * e.z;
      const double cr = e.x * edot.z - e.z * edot.x;
      const double bed = cr / h2;
      const double bedd = (e.x * eddot.z - e.z * eddot.x) / h2 - cr * 2 * (e.x * edot.x + e.z * edot.z) / (h2 * h2);
      EXPECT_NEAR(t[2].Rate[1], ald, 1e-9 * (1 + std::fabs(ald)));
      EXPECT_NEAR(t[2].Rate[2], bed, 1e-9 * (1 + std::fabs(bed)));
      EXPECT_NEAR(t[2].Accel[1], aldd, 1e-9 * (1 + std::fabs(aldd)));
      EXPECT_NEAR(t[2].Accel[2], bedd, 1e-9 * (1 + std::fabs(bedd)));
    }
  }
  EXPECT_NE(roots[1], roots[2]) << "the two variants take different assemblies";
}

// The same linkage as a spatial model solved position by position: the crank driven by
// arguments (angle, rate, acceleration), exact rates.
TEST(SpatialRssr, PositionSolverClosesTheCycleWithExactRates) {
  enginetest::MemorySeriesScope scope;
  const Rssr m;
  const double w = kTwoPi;  // one turn in the one-second cycle
  enginetest::Mechanism mech(37, 1.0);
  mech.model->Tip_Mod = 1;
  mech.model->DerivMethod = 1;
  mech.AddArg(1, 1, [&](double t) { return 0.3 + w * t; });
  mech.AddArg(1, 4, [&](double) { return w; });
  mech.AddArg(1, 7, [](double) { return 0.0; });
  auto init = RssrTable(m, 0.3);
  for (int v = 1; v <= 4; ++v) mech.table[v] = init[v];
  CONTUR& c = mech.AddContour(1, {1, 2, 3, 4}, 2, 1, 2, 2, 20, 2);
  c.UnknownVector[2] = 3;
  c.UnknownKind[2] = 2;
  int root = 0;
  for (int k = 0; k < 37; ++k) {
    mech.Solve(k);
    const auto& t = mech.table;
    ASSERT_EQ(mech.model->Contours[1].Failure.Broken, 0) << k;
    const double th = 0.3 + w * mech.Time(k);
    EXPECT_NEAR(t[1].Value[1], th, 1e-12);
    EXPECT_LT(Norm(ContourSum(t, {1, 2, 3, 4})), 1e-12) << k;
    double plus, minus;
    m.Roots(th, plus, minus);
    const double phi = t[3].Value[2] - kPi;
    const int here = std::fabs(AngleDiff(phi, plus)) < 1e-9 ? 1 : std::fabs(AngleDiff(phi, minus)) < 1e-9 ? -1 : 0;
    ASSERT_NE(here, 0) << k;
    if (k == 0) root = here;
    EXPECT_EQ(here, root) << k;
    const double ph = here == 1 ? plus : minus;
    const V3 e = m.o2 + m.c * Rssr::U(ph) - m.Crank(th);
    const V3 ad = m.CrankD(th), add = m.CrankDD(th), ud = Rssr::UD(ph), u = Rssr::U(ph);
    const double fth = -2 * Dot3(e, ad), fph = 2 * m.c * Dot3(e, ud);
    const double ftt = 2 * (Dot3(ad, ad) - Dot3(e, add));
    const double fpp = 2 * m.c * (m.c * Dot3(ud, ud) - Dot3(e, u));
    const double ftp = -2 * m.c * Dot3(ud, ad);
    const double phd = -fth * w / fph;
    const double phdd = -(ftt * w * w + 2 * ftp * w * phd + fpp * phd * phd) / fph;
    EXPECT_NEAR(t[3].Rate[2], phd, 1e-9 * (1 + std::fabs(phd))) << k;
    EXPECT_NEAR(t[3].Accel[2], phdd, 1e-9 * (1 + std::fabs(phdd))) << k;
  }
}

TEST(SpatialRssr, CouplerTooShortToReachTheHeightIsReported) {
  // Everything but the coupler sums to a vertical 5: a coupler of 2 cannot close it.
  std::vector<Vector> t(kVectorTableSize);
  Set(t[1], 5, kHalfPi, 0);
  Set(t[2], 2, 0.3, 0.4);
  Set(t[3], 0, 0, 1.0);
  const std::vector<int32_t> vs{1, 2, 3};
  Close_Contur f;
  SolveSpatialContour(20, 3, vs.data(), 1, 2, 2, 2, 2, 3, 1, t.data(), f);
  EXPECT_EQ(f.Broken, 1);
  EXPECT_EQ(f.Vector, 2);
  EXPECT_DOUBLE_EQ(f.LengthChange, 3.0);
  EXPECT_NEAR(t[2].Value[1], -kHalfPi, 1e-15) << "P points straight against V";
}

TEST(SpatialRssr, ZeroCouplerWithNoHeightIsReportedWithoutNaN) {
  // |r_P| = |V| = 0: the elevation of P is undefined (no division by |V|).
  std::vector<Vector> t(kVectorTableSize);
  Set(t[1], 1, 0, 0);
  Set(t[2], 0, 0.3, 0.4);
  Set(t[3], 1, 0, 1.0);
  const std::vector<int32_t> vs{1, 2, 3};
  Close_Contur f;
  SolveSpatialContour(20, 3, vs.data(), 1, 2, 2, 2, 2, 3, 1, t.data(), f);
  EXPECT_EQ(f.Broken, 1);
  EXPECT_EQ(f.Vector, 2);
  for (int v : {2, 3})
    for (int p = 0; p < 3; ++p) EXPECT_TRUE(std::isfinite(t[v].Value[p]));
  EXPECT_DOUBLE_EQ(double(t[2].Value[1]), 0.3) << "the elevation keeps its value";
}

Jet Inv(Jet a) { return {1 / a.v, -a.d / (a.v * a.v), -a.dd / (a.v * a.v) + 2 * a.d * a.d / (a.v * a.v * a.v)}; }
// A quadratic law of motion c0 + c1 t + c2 t^2 at time t.
Jet Law(double c0, double c1, double c2, double t) { return {c0 + c1 * t + c2 * t * t, c1 + 2 * c2 * t, 2 * c2}; }

// Parameter k of v with its rate and acceleration from a jet.
void DriveParameter(Vector& v, int k, Jet j) {
  v.Value[k] = j.v;
  v.Rate[k] = j.d;
  v.Accel[k] = j.dd;
}

TEST(SpatialElevationTwoAzimuths, ElevationOutOfReachPointsAAgainstTheHeight) {
  // Everything but A sums to a vertical 3 (B1 and B2 horizontal): A of length 1 cannot
  // take it up, so A points straight down and must grow by 2.
  std::vector<Vector> t(kVectorTableSize);
  Set(t[1], 3, kHalfPi, 0);
  Set(t[2], 1, 0.2, 0.3);  // A
  Set(t[3], 2, 0, 0.5);    // B1
  Set(t[4], 2, 0, 2.0);    // B2
  const std::vector<int32_t> vs{1, 2, 3, 4};
  Close_Contur f;
  SolveSpatialContour(29, 4, vs.data(), 1, 2, 2, 3, 2, 4, 1, t.data(), f);
  EXPECT_EQ(f.Broken, 1);
  EXPECT_EQ(f.Vector, 2);
  EXPECT_DOUBLE_EQ(f.LengthChange, 2.0);
  EXPECT_NEAR(t[2].Value[1], -kHalfPi, 1e-15);
}

// A crank of fixed length turning in space (both angles driven, with rates and
// accelerations) read by three sliders along -X, -Y and -Z: their lengths are the
// coordinates of the crank end, with the velocity-product terms of both angles.
TEST(SpatialSliders, ThreeOrthogonalSlidersGiveTheCrankEndCoordinates) {
  const double rho = 1.7;
  const std::vector<int32_t> vs{1, 2, 3, 4};
  for (int i = 0; i < 37; ++i) {
    const double t = i / 12.0;
    const Jet a = Law(0.3, 1.1, 0.4, t), b = Law(-0.2, 2.3, -0.5, t);
    const Jet end[3] = {rho * (Cos(a) * Cos(b)), rho * Sin(a), rho * (Cos(a) * Sin(b))};
    std::vector<Vector> tab(kVectorTableSize);
    tab[1].Value[0] = rho;
    DriveParameter(tab[1], 1, a);
    DriveParameter(tab[1], 2, b);
    Set(tab[2], 0.5, 0, kPi);
    Set(tab[3], 0.5, -kHalfPi, 0);
    Set(tab[4], 0.5, 0, -kHalfPi);
    Close_Contur f;
    SolveSpatialContour(21, 4, vs.data(), 0, 2, 0, 3, 0, 4, 1, tab.data(), f);
    ASSERT_EQ(f.Broken, 0);
    ASSERT_TRUE(SolveContourRates(1, 4, vs.data(), 2, 3, 4, 0, 0, 0, tab.data()));
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(tab[k + 2].Value[0], end[k].v, 1e-13) << k;
      EXPECT_NEAR(tab[k + 2].Rate[0], end[k].d, 1e-12) << k;
      EXPECT_NEAR(tab[k + 2].Accel[0], end[k].dd, 1e-11) << k;
    }
  }
}

// A telescopic crank (length unknown, both angles driven) held by a frame along X and two
// sliders along -Y and -Z: the accelerations need the driven rates of the vector that
// carries the unknown length.
TEST(SpatialSliders, DrivenAnglesOfAVectorWithAnUnknownLengthEnterItsRates) {
  const double g = 2.0;
  const std::vector<int32_t> vs{1, 2, 3, 4};
  for (int i = 0; i <= 10; ++i) {
    const double t = i / 10.0;
    const Jet a = Law(0.2, 0.5, 0.3, t), b = Law(0.1, 0.7, -0.2, t);
    const Jet r = g * Inv(Cos(a) * Cos(b));
    const Jet l[3] = {r, r * Sin(a), r * (Cos(a) * Sin(b))};
    std::vector<Vector> tab(kVectorTableSize);
    tab[1].Value[0] = 1.0;
    DriveParameter(tab[1], 1, a);
    DriveParameter(tab[1], 2, b);
    Set(tab[2], 0.5, -kHalfPi, 0);
    Set(tab[3], 0.5, 0, -kHalfPi);
    Set(tab[4], g, 0, kPi);
    Close_Contur f;
    SolveSpatialContour(21, 4, vs.data(), 0, 1, 0, 2, 0, 3, 1, tab.data(), f);
    ASSERT_EQ(f.Broken, 0);
    ASSERT_TRUE(SolveContourRates(1, 4, vs.data(), 1, 2, 3, 0, 0, 0, tab.data()));
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(tab[k + 1].Value[0], l[k].v, 1e-12) << k;
      EXPECT_NEAR(tab[k + 1].Rate[0], l[k].d, 1e-11) << k;
      EXPECT_NEAR(tab[k + 1].Accel[0], l[k].dd, 1e-10) << k;
    }
  }
}

TEST(SpatialThreeLengths, ParallelUnknownsAreReportedAndLeftAsTheyWere) {
  std::vector<Vector> t(kVectorTableSize);
  Set(t[1], 1, 0.2, 0.3);
  Set(t[2], 4, 0, 0);
  Set(t[3], 5, 0, kPi);  // parallel to vector 2
  Set(t[4], 6, kHalfPi, 0);
  const std::vector<int32_t> vs{1, 2, 3, 4};
  Close_Contur f;
  SolveSpatialContour(21, 4, vs.data(), 0, 2, 0, 3, 0, 4, 1, t.data(), f);
  EXPECT_EQ(f.Broken, 1);
  EXPECT_EQ(double(t[2].Value[0]), 4);
  EXPECT_EQ(double(t[3].Value[0]), 5);
  EXPECT_EQ(double(t[4].Value[0]), 6);
}

TEST(SpatialOneVector, ClosesTheContourWithTheNegatedSum) {
  std::vector<Vector> t(kVectorTableSize);
  Set(t[1], 2.0, 0.4, -0.3);
  Set(t[2], 1.5, -0.9, 2.0);
  Set(t[3], 0.7, 1.2, 0.5);
  Set(t[9], 0, 0, 0);
  const std::vector<int32_t> vs{1, 2, 9, 3};
  Close_Contur f;
  SolveSpatialContour(11, 4, vs.data(), 0, 9, 1, 9, 2, 9, 1, t.data(), f);
  EXPECT_EQ(f.Broken, 0);
  const V3 s = Components(t[1]) + Components(t[2]) + Components(t[3]);
  const V3 u = Components(t[9]);
  EXPECT_NEAR(u.x, -s.x, 1e-14);
  EXPECT_NEAR(u.y, -s.y, 1e-14);
  EXPECT_NEAR(u.z, -s.z, 1e-14);
  EXPECT_NEAR(t[9].Value[0], Norm(s), 1e-14);
}

TEST(SpatialOneVector, HorizontalAndVerticalRests) {
  std::vector<Vector> t(kVectorTableSize);
  const std::vector<int32_t> vs{1, 2, 9};
  // All others horizontal: the closing vector is horizontal.
  Set(t[1], 3, 0, 0.5);
  Set(t[2], 1, 0, 2.0);
  SolveContourOneVectorSpatial(3, vs.data(), 9, t.data());
  EXPECT_NEAR(t[9].Value[1], 0, 1e-15);
  // All others vertical (sum +4): r = 4, pointing down, azimuth kept.
  Set(t[1], 3, kHalfPi, 0);
  Set(t[2], 1, kHalfPi, 0);
  Set(t[9], 1, 0.3, 0.77);
  SolveContourOneVectorSpatial(3, vs.data(), 9, t.data());
  EXPECT_NEAR(t[9].Value[0], 4, 1e-14);
  EXPECT_NEAR(t[9].Value[1], -kHalfPi, 1e-15);
}

// Round trips: a contour of random known vectors closed by the unknown vectors; the unknowns
// are disturbed and solved again. Every variant that reports success must close the contour,
// and one of them must give back the original vectors.
struct RoundTrip {
  int code;
  int kinds[3];
  int slotVector[3];      // indices into {P = 5, Q = 6, R = 8}
  bool someVariantExact;  // codes 22 and 23 may take the same root for every variant
};

class SpatialRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(SpatialRoundTrip, SolvedContourClosesAndOneVariantRecoversTheGeometry) {
  const RoundTrip c = GetParam();
  const int ids[3] = {5, 6, 8};
  std::mt19937 rng(1234 + c.code);
  std::uniform_real_distribution<double> len(0.8, 3.0), ang(-1.2, 1.2), az(-3.0, 3.0);
  const std::vector<int32_t> vs{1, 5, 2, 6, 3, 8, 4, 7};
  for (int trial = 0; trial < 20; ++trial) {
    std::vector<Vector> t(kVectorTableSize);
    for (int v : {1, 2, 3, 4, 5, 6, 8}) Set(t[v], len(rng), ang(rng), az(rng));
    V3 s{0, 0, 0};
    for (int v : {1, 2, 3, 4, 5, 6, 8}) s = s + Components(t[v]);
    SetFromComponents(t[7], -1.0 * s);
    const std::vector<Vector> truth = t;
    int slots[3];
    for (int k = 0; k < 3; ++k) slots[k] = ids[c.slotVector[k]];

    bool exact = false;
    int solved = 0;
    for (int variant : {1, 2, 3}) {
      std::vector<Vector> w = truth;
      for (int k = 0; k < 3; ++k) {
        double v = w[slots[k]].Value[c.kinds[k]];
        w[slots[k]].Value[c.kinds[k]] = c.kinds[k] == 0 ? v * 1.3 : v + 0.25;
      }
      Close_Contur f;
      SolveSpatialContour(c.code, 8, vs.data(), c.kinds[0], slots[0], c.kinds[1], slots[1], c.kinds[2], slots[2],
                          variant, w.data(), f);
      if (f.Broken) continue;
      ++solved;
      const V3 sum = ContourSum(w, vs);
      EXPECT_LT(Norm(sum), 1e-9) << "code " << c.code << " variant " << variant << " trial " << trial;
      bool same = true;
      for (int v : {5, 6, 8}) same = same && Norm(Components(w[v]) - Components(truth[v])) < 1e-9;
      exact = exact || same;
    }
    EXPECT_GT(solved, 0) << "code " << c.code << " trial " << trial;
    if (c.someVariantExact) {
      EXPECT_TRUE(exact) << "code " << c.code << " trial " << trial;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, SpatialRoundTrip,
    ::testing::Values(RoundTrip{12, {0, 1, 0}, {0, 0, 1}, true}, RoundTrip{13, {0, 1, 1}, {0, 0, 1}, true},
                      RoundTrip{14, {0, 1, 2}, {0, 0, 1}, true}, RoundTrip{15, {0, 2, 0}, {0, 0, 1}, true},
                      RoundTrip{17, {0, 2, 2}, {0, 0, 1}, true}, RoundTrip{18, {1, 2, 0}, {0, 0, 1}, true},
                      RoundTrip{19, {1, 2, 1}, {0, 0, 1}, true}, RoundTrip{20, {1, 2, 2}, {0, 0, 1}, true},
                      RoundTrip{21, {0, 0, 0}, {0, 1, 2}, true}, RoundTrip{22, {1, 0, 0}, {0, 1, 2}, false},
                      RoundTrip{23, {2, 0, 0}, {0, 1, 2}, false}, RoundTrip{28, {0, 2, 2}, {0, 1, 2}, true},
                      RoundTrip{29, {1, 2, 2}, {0, 1, 2}, true}),
    [](const ::testing::TestParamInfo<RoundTrip>& i) { return "Code" + std::to_string(i.param.code); });

TEST(SpatialDispatch, CodesWithoutASolvingMethodReportAndChangeNothing) {
  for (int code : {16, 24, 25, 26, 27, 30, 31, 0}) {
    std::vector<Vector> t(kVectorTableSize);
    Set(t[1], 1, 0.1, 0.2);
    Set(t[2], 2, 0.3, 0.4);
    Set(t[3], 3, 0.5, 0.6);
    const std::vector<Vector> before = t;
    const std::vector<int32_t> vs{1, 2, 3};
    Close_Contur f;
    SolveSpatialContour(code, 3, vs.data(), 0, 1, 1, 2, 2, 3, 1, t.data(), f);
    EXPECT_EQ(f.Broken, 1) << code;
    for (int v = 1; v <= 3; ++v)
      for (int p = 0; p < 3; ++p) EXPECT_EQ(double(t[v].Value[p]), double(before[v].Value[p])) << code;
  }
}

TEST(SpatialDegenerate, SilentFallbacksNowReportTheContour) {
  const std::vector<int32_t> vs{1, 2, 3, 4};
  struct Case {
    int code;
    int kinds[3];
    int slots[3];
    std::function<void(std::vector<Vector>&)> setup;
    int vector;  // the vector named by the failure
  };
  const std::vector<Case> cases{
      // 12: Q in the vertical plane of P -> its length is not fixed.
      {12,
       {0, 1, 0},
       {2, 2, 3},
       [](auto& t) {
         Set(t[2], 1, 0.2, 0.5);
         Set(t[3], 1, 0.1, 0.5);
       },
       3},
      // 15: a negative discriminant.
      {15,
       {0, 2, 0},
       {2, 2, 3},
       [](auto& t) {
         Set(t[2], 1, 1.5, 0);
         Set(t[3], 1, 0, 0);
         Set(t[1], 5, 1.5, 0);
       },
       3},
      // 17: a horizontal P cannot take up the height.
      {17,
       {0, 2, 2},
       {2, 2, 3},
       [](auto& t) {
         Set(t[2], 1, 0, 0);
         Set(t[3], 1, 0.3, 0);
       },
       2},
      // 22: no root of the elevation equation.
      {22,
       {1, 0, 0},
       {2, 3, 4},
       [](auto& t) {
         Set(t[1], 5, 0, kHalfPi);
         Set(t[2], 1, 0, 0);
         Set(t[3], 1, 0, 0);
         Set(t[4], 1, kHalfPi, 0);
       },
       2},
      // 28: a horizontal R.
      {28,
       {0, 2, 2},
       {2, 3, 4},
       [](auto& t) {
         Set(t[2], 1, 0, 0);
         Set(t[3], 1, 0, 0);
         Set(t[4], 1, 0, 0);
       },
       2},
  };
  for (const Case& c : cases) {
    std::vector<Vector> t(kVectorTableSize);
    Set(t[1], 1, 0.3, 0.3);
    Set(t[4], 1, -0.2, 1.0);
    c.setup(t);
    const std::vector<Vector> before = t;
    Close_Contur f;
    SolveSpatialContour(c.code, 4, vs.data(), c.kinds[0], c.slots[0], c.kinds[1], c.slots[1], c.kinds[2], c.slots[2], 1,
                        t.data(), f);
    EXPECT_EQ(f.Broken, 1) << c.code;
    EXPECT_EQ(f.Vector, c.vector) << c.code;
    for (int v = 1; v <= 4; ++v)
      for (int p = 0; p < 3; ++p) EXPECT_EQ(double(t[v].Value[p]), double(before[v].Value[p])) << c.code;
  }
}

}  // namespace
