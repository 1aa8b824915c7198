// Contours closed through link chains over whole cycles: bodies of several vectors driven
// from one unknown, additive links on lengths, a body whose resultant points against its
// head, a link the collapse cannot follow, branch switching and failures. Every position is
// checked against the closure of the contour and the rates against central differences.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/contour_classify.h"
#include "engine/vector_links.h"
#include "engine_test_support.h"
#include "jet.h"
#include "model/pi.h"

using enginetest::AngleDiff;
using enginetest::Link;
using enginetest::Mechanism;
using enginetest::MemorySeriesScope;

namespace {

double Closure(const Mechanism& m, const std::vector<int>& vs) {
  double x = 0, y = 0;
  for (int v : vs) {
    x += m[v].Value[0] * std::cos(m[v].Value[1]);
    y += m[v].Value[0] * std::sin(m[v].Value[1]);
  }
  return std::hypot(x, y);
}

// A crank driven at one turn per period.
void Drive(Mechanism& m, double w) {
  m.AddArg(1, 1, [w](double t) { return 0.3 + w * t; });
  m.AddArg(1, 4, [w](double) { return w; });
  m.AddArg(1, 7, [](double) { return 0.0; });
}

struct CycleResult {
  double maxClosure = 0, maxRateError = 0, maxAccelError = 0;
  int broken = 0;
};

// Solves a cycle; rates and accelerations of the watched parameters are compared with central
// differences of the values and of the rates.
CycleResult RunCycle(Mechanism& m, const std::vector<int>& vs, const std::vector<std::pair<int, int>>& params, int n,
                     const std::function<void(const Mechanism&)>& each = nullptr) {
  CycleResult out;
  std::vector<std::vector<double>> val(n), rate(n), acc(n);
  for (int k = 0; k < n; ++k) {
    m.Solve(k);
    out.maxClosure = std::max(out.maxClosure, Closure(m, vs));
    out.broken += m.model->Contours[1].Failure.Broken != 0;
    if (each) each(m);
    for (auto [v, p] : params) {
      val[k].push_back(double(m[v].Value[p]));
      rate[k].push_back(double(m[v].Rate[p]));
      acc[k].push_back(double(m[v].Accel[p]));
    }
  }
  for (int k = 2; k + 1 < n; ++k) {
    const double h = m.Time(k + 1) - m.Time(k);
    for (size_t i = 0; i < params.size(); ++i) {
      const double fd = (val[k + 1][i] - val[k - 1][i]) / (2 * h);
      const double fa = (rate[k + 1][i] - rate[k - 1][i]) / (2 * h);
      out.maxRateError = std::max(out.maxRateError, std::fabs(fd - rate[k][i]));
      out.maxAccelError = std::max(out.maxAccelError, std::fabs(fa - acc[k][i]));
    }
  }
  return out;
}

constexpr int kN = 361;
constexpr double kT = 1.0;
const double kW = kTwoPi / kT;

// A body of three vectors (2, 5, 6) driven by the angle of 2, with 5 and 6 linked to 2
// directly (star) or 6 through 5 (series).
struct BodyCase {
  const char* name;
  bool serial;
  bool slider;  // crank-slider (code 3) instead of four-bar (code 4)
  int deriv;
};

class ThreeVectorBody : public ::testing::TestWithParam<BodyCase> {};

TEST_P(ThreeVectorBody, ClosesEveryPositionAndKeepsTheBodyRigid) {
  const BodyCase c = GetParam();
  MemorySeriesScope scope;
  Mechanism m(kN, kT);
  m.model->DerivMethod = c.deriv;
  m.SetVector(1, 1.0, 0.3);
  m.SetVector(2, 1.2, 1.0);
  m.SetVector(5, 1.0, 1.4);
  m.SetVector(6, 0.8, 0.7);
  Drive(m, kW);
  Link(m, 5, 1, 2, 1, LinkPlus, 0.4);
  Link(m, 6, 1, c.serial ? 5 : 2, 1, LinkPlus, c.serial ? -0.7 : -0.3);
  std::vector<int> vs;
  std::vector<std::pair<int, int>> watched;
  if (c.slider) {
    m.SetVector(3, 3.5, kPi);
    vs = {1, 2, 5, 6, 3};
    m.AddContour(1, vs, 3, 0, 2, 1, 3, 1);
    watched = {{3, 0}, {2, 1}, {6, 1}};
  } else {
    m.SetVector(3, 3.0, -1.5);
    m.SetVector(4, 4.0, kPi);
    vs = {1, 2, 5, 6, 3, 4};
    m.AddContour(1, vs, 2, 1, 3, 1, 4, 1);
    watched = {{2, 1}, {6, 1}, {3, 1}};
  }
  const CycleResult r = RunCycle(m, vs, watched, kN, [](const Mechanism& mm) {
    EXPECT_DOUBLE_EQ(double(mm[2].Value[0]), 1.2);  // the head keeps its length
    EXPECT_NEAR(AngleDiff(mm[6].Value[1], mm[2].Value[1]), -0.3, 1e-12);
    EXPECT_NEAR(AngleDiff(mm[5].Value[1], mm[2].Value[1]), 0.4, 1e-12);
  });
  EXPECT_EQ(r.broken, 0);
  EXPECT_LT(r.maxClosure, 1e-10);
  EXPECT_LT(r.maxRateError, c.deriv ? 1e-3 : 0.2);
}

INSTANTIATE_TEST_SUITE_P(Links, ThreeVectorBody,
                         ::testing::Values(BodyCase{"FourBarStar", false, false, 1},
                                           BodyCase{"FourBarSeries", true, false, 1},
                                           BodyCase{"FourBarStarDifferences", false, false, 0},
                                           BodyCase{"SliderStar", false, true, 1},
                                           BodyCase{"SliderSeries", true, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A crank-slider whose rod is a body driven by its angle and whose slider is a body driven by
// its length (8.r = 0.5 * 3.r): the two bodies are collapsed in one solve.
TEST(LinkCycles, AngleBodyAndLengthBodyCloseTogether) {
  MemorySeriesScope scope;
  Mechanism m(kN, kT);
  m.SetVector(1, 1.0, 0.3);
  m.SetVector(2, 1.5, -0.1);
  m.SetVector(5, 1.5, 0.2);
  m.SetVector(3, 2.0, kPi);
  m.SetVector(8, 1.0, kPi);
  Drive(m, kW);
  Link(m, 5, 1, 2, 1, LinkPlus, 0.3);
  Link(m, 8, 0, 3, 0, LinkTimes, 0.5);
  const std::vector<int> vs{1, 2, 5, 3, 8};
  m.AddContour(1, vs, 3, 0, 2, 1, 3, 1);
  const CycleResult r = RunCycle(m, vs, {{3, 0}, {8, 0}, {2, 1}, {5, 1}}, kN,
                                 [](const Mechanism& mm) { EXPECT_NEAR(mm[8].Value[0], 0.5 * mm[3].Value[0], 1e-12); });
  EXPECT_EQ(r.broken, 0);
  EXPECT_LT(r.maxClosure, 1e-10);
  EXPECT_LT(r.maxRateError, 1e-3);
}

// Lengths driven with an offset ("+"): the body does not scale with its head, it moves by it.
struct OffsetCase {
  const char* name;
  int code;
};

class OffsetLengthBody : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(OffsetLengthBody, ClosesAndKeepsTheOffset) {
  const OffsetCase c = GetParam();
  MemorySeriesScope scope;
  Mechanism m(kN, kT);
  m.SetVector(1, 1.0, 0.3);
  m.SetVector(3, 2.0, kPi);
  m.SetVector(5, 1.0, kPi);
  Drive(m, kW);
  Link(m, 5, 0, 3, 0, LinkPlus, 0.5);
  std::vector<int> vs;
  std::vector<std::pair<int, int>> watched;
  if (c.code == 3) {
    m.SetVector(2, 3.0, -0.1);
    vs = {1, 2, 3, 5};
    m.AddContour(1, vs, 3, 0, 2, 1, 3, 1);
    watched = {{3, 0}, {5, 0}, {2, 1}};
  } else {
    m.SetVector(6, 1.0, -kHalfPi);
    m.SetVector(4, 4.0, 0.0);
    vs = {1, 3, 5, 6, 4};
    m.AddContour(1, vs, 3, 0, 6, 0, 2, 1);
    watched = {{3, 0}, {5, 0}, {6, 0}};
  }
  const CycleResult r = RunCycle(m, vs, watched, kN,
                                 [](const Mechanism& mm) { EXPECT_NEAR(mm[5].Value[0] - mm[3].Value[0], 0.5, 1e-12); });
  EXPECT_EQ(r.broken, 0);
  EXPECT_LT(r.maxClosure, 1e-10);
  EXPECT_LT(r.maxRateError, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Links, OffsetLengthBody,
                         ::testing::Values(OffsetCase{"LengthAndAngle", 3}, OffsetCase{"TwoLengths", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A length driven by a power of the head's length: the collapse cannot follow it, so every
// position it leaves open must be reported as not closed.
TEST(LinkCycles, OpenContourFromANonLinearLinkIsReported) {
  MemorySeriesScope scope;
  Mechanism m(73, kT);
  m.SetVector(1, 1.0, 0.3);
  m.SetVector(2, 3.0, -0.1);
  m.SetVector(3, 2.0, kPi);
  m.SetVector(5, 1.0, kPi);
  Drive(m, kW);
  Link(m, 5, 0, 3, 0, LinkPower, 2.0);
  const std::vector<int> vs{1, 2, 3, 5};
  m.AddContour(1, vs, 3, 0, 2, 1, 3, 1);
  int open = 0;
  for (int k = 0; k < 73; ++k) {
    m.Solve(k);
    const bool closed = Closure(m, vs) < 1e-9;
    if (!closed) {
      ++open;
      EXPECT_NE(m.model->Contours[1].Failure.Broken, 0) << k;
    }
  }
  EXPECT_GT(open, 0);
}

// The body's resultant points against its head (a short head, a long member opposite): the
// head is turned back by half a turn and must not gain a turn per position.
TEST(LinkCycles, BodyOppositeItsHeadKeepsItsAngleContinuous) {
  for (int deriv : {1, 0}) {
    MemorySeriesScope scope;
    Mechanism m(kN, kT);
    m.model->DerivMethod = deriv;
    m.SetVector(1, 1.0, 0.3);
    m.SetVector(2, 0.5, 1.0 + kPi);
    m.SetVector(5, 2.5, 1.0);
    m.SetVector(3, 3.0, -1.5);
    m.SetVector(4, 3.5, kPi);
    Drive(m, kW);
    Link(m, 5, 1, 2, 1, LinkPlus, -kPi);
    const std::vector<int> vs{1, 2, 5, 3, 4};
    m.AddContour(1, vs, 2, 1, 3, 1, 4, 1);
    double prev = double(m[2].Value[1]);
    const CycleResult r = RunCycle(m, vs, {{2, 1}, {5, 1}, {3, 1}}, kN, [&prev](const Mechanism& mm) {
      EXPECT_LT(std::fabs(mm[2].Value[1] - prev), 0.5);
      prev = mm[2].Value[1];
    });
    EXPECT_EQ(r.broken, 0);
    EXPECT_LT(r.maxClosure, 1e-10);
    EXPECT_LT(r.maxRateError, deriv ? 1e-3 : 0.2) << deriv;
  }
}

// A guide turning with the crank (type 1: the closing vector's length and angle): the angle
// keeps continuous, so its finite-difference rate never jumps by a turn over a step.
TEST(Cycles, TurningGuideAngleRateStaysBounded) {
  MemorySeriesScope scope;
  Mechanism m(kN, kT);
  m.model->DerivMethod = 0;
  m.SetVector(2, 0.5, kHalfPi);
  m.SetVector(1, 1.0, 0.3);
  m.SetVector(3, 1.0, 0.0);
  Drive(m, kW);
  m.AddContour(1, {2, 1, 3}, 3, 0, 3, 1, 1, 1);
  // The guide's angular rate is at most w * a / (a - e) (crank a, offset e).
  const double bound = kW * 1.0 / (1.0 - 0.5);
  for (int pass = 0; pass < 2; ++pass)
    for (int k = 0; k < kN; ++k) {
      m.Solve(k);
      if (k >= 2) {
        EXPECT_LT(std::fabs(m[3].Rate[1]), bound * 1.05) << k;
      }
    }
}

// A linked contour follows the switching branch codes as an unlinked one does: a code that
// never switches in the cycle solves as its starting branch.
TEST(LinkCycles, LinkedContourFollowsTheEffectiveBranch) {
  for (int start : {1, 2}) {
    double expected[2] = {0, 0};
    for (int variant : {start, start + 2}) {
      MemorySeriesScope scope;
      Mechanism m(37, kT);
      m.SetVector(1, 1.0, 0.3);
      m.SetVector(2, 2.0, 1.0);
      m.SetVector(5, 1.8, 1.4);
      m.SetVector(3, 3.0, -1.5);
      m.SetVector(4, 4.0, kPi);
      Drive(m, kW);
      Link(m, 5, 1, 2, 1, LinkPlus, 0.4);
      CONTUR& C = m.AddContour(1, {1, 2, 5, 3, 4}, 2, 1, 3, 1, 4, variant);
      C.SwitchPos1 = C.SwitchPos2 = 1000;
      m.Solve(0);
      ASSERT_EQ(C.Failure.Broken, 0);
      if (variant == start) {
        expected[0] = m[3].Value[1];
        expected[1] = m[2].Value[1];
      } else {
        EXPECT_NEAR(AngleDiff(m[3].Value[1], expected[0]), 0, 1e-12) << variant;
        EXPECT_NEAR(AngleDiff(m[2].Value[1], expected[1]), 0, 1e-12) << variant;
      }
    }
  }
}

// A body whose members cancel (no resultant to stand for it) cannot be collapsed: the contour
// is reported and the head keeps the values it had, no trial value.
TEST(LinkCycles, FailedCollapseLeavesTheHeadAsItWas) {
  MemorySeriesScope scope;
  Mechanism m(5, kT);
  m.SetVector(1, 1.0, 0.3);
  m.SetVector(2, 1.0, 0.7);
  m.SetVector(5, 1.0, 0.7 + kPi);
  m.SetVector(3, 3.0, kPi);
  Drive(m, kW);
  Link(m, 5, 1, 2, 1, LinkPlus, kPi);
  m.AddContour(1, {1, 2, 5, 3}, 3, 0, 2, 1, 3, 1);
  m.Solve(0);
  EXPECT_NE(m.model->Contours[1].Failure.Broken, 0);
  EXPECT_DOUBLE_EQ(double(m[2].Value[0]), 1.0);
  EXPECT_DOUBLE_EQ(double(m[2].Value[1]), 0.7);
}

}  // namespace

namespace {

// The angle sweep (code 5) with finite differences chosen: its three angles take the backward
// differences of their values over the cycle, all three of them (none is left with the rate of
// an earlier position).
TEST(Cycles, AngleSweepDifferenceRatesAreTheDifferencesOfItsAngles) {
  MemorySeriesScope scope;
  const int n = 21;
  Mechanism m(n, 1.0);
  m.model->DerivMethod = 0;
  m.SetVector(1, 1.0, 0.0);
  m.SetVector(2, 2.5, 1.0);
  m.SetVector(3, 2.0, -1.0);
  m.SetVector(4, 3.0, kPi);
  m.SetVector(5, 1.0, 0.0);
  m.SetVector(6, 1.2, 0.0);
  m.SetVector(7, 2.0, kHalfPi);
  Link(m, 5, 1, 3, 1, LinkPlus, 0.5);
  m.AddArg(6, 0, [](double t) { return 1.2 + 0.4 * t; });
  m.AddAngleSweep(1, {1, 2, 3, 4}, 1, 2, 3, {5, 6, 7}, 5, 6);
  double prev[3] = {0, 0, 0};
  int moved = 0;
  for (int k = 0; k < n; ++k) {
    m.Solve(k);
    for (int s = 0; s < 3; ++s) {
      const double now = m[s + 1].Value[1];
      if (k >= 1) {
        const double dt = m.Time(k) - m.Time(k - 1);
        EXPECT_NEAR(m[s + 1].Rate[1], (now - prev[s]) / dt, 1e-9) << k << " angle " << s + 1;
        moved += now != prev[s];
      }
      prev[s] = now;
    }
  }
  EXPECT_GT(moved, 0);
}

}  // namespace

namespace {

// One vector with unknown length and angle (code 1) whose length drives a member of fixed
// direction with an offset (5.r = 3.r + 0.5): each position it closes keeps the offset.
TEST(LinkCycles, OffsetBodyOfAClosingVectorCloses) {
  MemorySeriesScope scope;
  const int n = 73;
  Mechanism m(n, kT);
  m.SetVector(1, 1.0, 0.3);
  m.SetVector(3, 2.0, 2.0);
  m.SetVector(5, 1.0, 0.3);
  m.SetVector(4, 4.0, kPi);
  Drive(m, kW);
  Link(m, 5, 0, 3, 0, LinkPlus, 0.5);
  const std::vector<int> vs{1, 3, 5, 4};
  m.AddContour(1, vs, 3, 0, 3, 1, 1, 1);
  int closed = 0;
  for (int k = 0; k < n; ++k) {
    m.Solve(k);
    if (m.model->Contours[1].Failure.Broken) continue;
    ++closed;
    EXPECT_LT(Closure(m, vs), 1e-10) << k;
    EXPECT_NEAR(m[5].Value[0] - m[3].Value[0], 0.5, 1e-12) << k;
  }
  EXPECT_GT(closed, n / 2);
}

// A train of two gears in series (2.alpha = 1.alpha / 2, then 3.alpha = 2.alpha / -3) driven
// from a crank whose angle starts at 0, closed by vector 4 (length and angle unknown). At the
// first position the crank's angle and the wheels' are all 0, so the wheels do not turn yet;
// their rates and accelerations are still the crank's over the ratios, and the closing
// vector's rates, which the wheels' rates feed, follow the closed form there as everywhere.
TEST(LinkCycles, GearTrainTurnsAtItsSourcesRateOverTheRatioFromTheFirstPosition) {
  MemorySeriesScope scope;
  const int n = 37;
  constexpr double eps = 3.0;  // the crank speeds up: the wheels' accelerations are not 0
  auto phi = [](double t) { return kW * t + 0.5 * eps * t * t; };
  auto phiRate = [](double t) { return kW + eps * t; };
  Mechanism m(n, kT);
  const double r[3] = {1.0, 0.5, 0.3};
  m.SetVector(1, r[0], 0.0);
  m.SetVector(2, r[1], 0.0);
  m.SetVector(3, r[2], 0.0);
  m.SetVector(4, r[0] + r[1] + r[2], kPi);
  m.AddArg(1, 1, phi);
  m.AddArg(1, 4, phiRate);
  m.AddArg(1, 7, [](double) { return eps; });
  Link(m, 2, 1, 1, 1, LinkGear, 2.0);
  Link(m, 3, 1, 2, 1, LinkGear, -3.0);
  m.AddContour(1, {1, 2, 3, 4}, 4, 0, 4, 1, 1);
  const double ratio[3] = {1.0, 2.0, -6.0};  // of each member to the crank
  for (int k = 0; k < n; ++k) {
    ASSERT_TRUE(m.Solve(k));
    ASSERT_EQ(m.model->Contours[1].Failure.Broken, 0) << k;
    const double t = m.Time(k);
    // P = r1 e(th1) + r2 e(th2) + r3 e(th3) with its derivatives; vector 4 is -P.
    double px = 0, py = 0, vx = 0, vy = 0, ax = 0, ay = 0;
    for (int i = 0; i < 3; ++i) {
      const double th = phi(t) / ratio[i], w = phiRate(t) / ratio[i], e = eps / ratio[i];
      const int v = i + 1;
      EXPECT_NEAR(AngleDiff(m[v].Value[1], th), 0, 1e-12) << "vector " << v << " at position " << k;
      EXPECT_NEAR(m[v].Rate[1], w, 1e-12) << "vector " << v << " at position " << k;
      EXPECT_NEAR(m[v].Accel[1], e, 1e-12) << "vector " << v << " at position " << k;
      const double c = std::cos(th), s = std::sin(th);
      px += r[i] * c, py += r[i] * s;
      vx -= r[i] * w * s, vy += r[i] * w * c;
      ax += r[i] * (-e * s - w * w * c), ay += r[i] * (e * c - w * w * s);
    }
    const double p2 = px * px + py * py;
    const double omega = (px * vy - py * vx) / p2;
    const double epsilon = (px * ay - py * ax) / p2 - 2 * omega * (px * vx + py * vy) / p2;
    EXPECT_NEAR(m[4].Value[0], std::sqrt(p2), 1e-12) << k;
    EXPECT_NEAR(m[4].Rate[1], omega, 1e-9) << k;
    EXPECT_NEAR(m[4].Accel[1], epsilon, 1e-8) << k;
    if (k == 0) {
      EXPECT_NEAR(m[4].Rate[1], 4 * kPi / 3, 1e-12);
    }
  }
}

}  // namespace

namespace {

using enginetest::Atan2;
using enginetest::Cos;
using enginetest::Jet;
using enginetest::Sin;
using enginetest::Sqrt;

// A cylinder on a pivoted guide written with the rod's angle and the barrel's length unknown
// (code 3, as the editor classifies them): crank 1 (O_A -> A), the rod 2 of fixed length from
// its pin A along the axis, the barrel 3 from the rod's end to its pivot O_B, its angle the
// rod's plus `bend` (" + "), and the frame 4 from O_B back to O_A. The barrel's length belongs
// to the body the rod's angle turns, so the two unknowns are solved together.
struct CylinderGuide {
  static constexpr double kCrank = 0.1, kPivotX = 0.45, kPivotY = 0.1;
  double rod = 0.2, bend = 0.0;

  // The closed form: the axis passes through A and O_B. With d = O_B - A, the rod and the
  // barrel make the chord d: |rod + barrel e(bend)| = |d|, and the rod's angle is the chord's
  // less the chord's angle from the axis. False where the pivot is nearer A than the rod's
  // end is to the barrel's line.
  bool At(double t, Jet& alpha, Jet& barrel) const {
    const Jet phi{0.3 + kW * t, kW, 0};
    const Jet dx = kPivotX + (-kCrank) * Cos(phi), dy = kPivotY + (-kCrank) * Sin(phi);
    const double across = rod * std::sin(bend);
    const Jet reach = (-across * across) + (dx * dx + dy * dy);
    if (reach.v <= 0) return false;
    barrel = (-rod * std::cos(bend)) + Sqrt(reach);
    const Jet gamma = Atan2(std::sin(bend) * barrel, rod + std::cos(bend) * barrel);
    alpha = Atan2(dy, dx) - gamma;
    return true;
  }

  // |O_B - A| at time t.
  static double Distance(double t) {
    const double phi = 0.3 + kW * t;
    return std::hypot(kPivotX - kCrank * std::cos(phi), kPivotY - kCrank * std::sin(phi));
  }

  // The mechanism over n positions of one crank turn, its vectors listed from O_B or from
  // O_A, the barrel's length in slot 0 or in slot 1.
  Mechanism Build(int n, int deriv, bool fromPivotB, bool lengthSlotFirst) const {
    Mechanism m(n, kT);
    m.model->DerivMethod = deriv;
    m.SetVector(1, kCrank, 0.3);
    m.SetVector(2, rod, 0.5);
    m.SetVector(3, 0.3, 0.5 + bend);
    m.SetVector(4, std::hypot(kPivotX, kPivotY), std::atan2(-kPivotY, -kPivotX));
    Drive(m, kW);
    Link(m, 3, 1, 2, 1, LinkPlus, bend);
    CONTUR& C = lengthSlotFirst ? m.AddContour(1, Vectors(fromPivotB), 3, 0, 2, 1, 0)
                                : m.AddContour(1, Vectors(fromPivotB), 2, 1, 3, 0, 0);
    ClassifyContour(C, 0);
    if (fromPivotB) C.Start[0] = kPivotX, C.Start[1] = kPivotY;
    return m;
  }

  static std::vector<int> Vectors(bool fromPivotB) {
    return fromPivotB ? std::vector<int>{4, 1, 2, 3} : std::vector<int>{1, 2, 3, 4};
  }
};

struct CylinderCase {
  const char* name;
  double bend;
  bool fromPivotB;       // listed 4 1 2 3 from O_B, else 1 2 3 4 from O_A
  bool lengthSlotFirst;  // the barrel's length in slot 0, the rod's angle in slot 1
  int deriv;
};

class CylinderOnAPivotedGuide : public ::testing::TestWithParam<CylinderCase> {};

TEST_P(CylinderOnAPivotedGuide, SolvesTheRodsAngleAndTheBarrelsLengthAtEveryPosition) {
  const CylinderCase c = GetParam();
  MemorySeriesScope scope;
  constexpr int n = 73;
  CylinderGuide guide;
  guide.bend = c.bend;
  Mechanism m = guide.Build(n, c.deriv, c.fromPivotB, c.lengthSlotFirst);
  const CONTUR& C = m.model->Contours[1];
  ASSERT_EQ(C.TypeCode, 3);
  const std::vector<int> vs = CylinderGuide::Vectors(c.fromPivotB);
  Jet before[2];
  for (int k = 0; k < n; ++k) {
    ASSERT_TRUE(m.Solve(k)) << k;
    ASSERT_EQ(C.Failure.Broken, 0) << k;
    Jet alpha, barrel;
    ASSERT_TRUE(guide.At(m.Time(k), alpha, barrel));
    EXPECT_NEAR(AngleDiff(m[2].Value[1], alpha.v), 0.0, 1e-10) << "rod's angle at " << k;
    EXPECT_NEAR(m[3].Value[0], barrel.v, 1e-10) << "barrel's length at " << k;
    EXPECT_DOUBLE_EQ(double(m[2].Value[0]), guide.rod) << k;
    EXPECT_NEAR(AngleDiff(m[3].Value[1], m[2].Value[1]), c.bend, 1e-12) << k;
    EXPECT_LT(Closure(m, vs), 1e-12) << k;
    // The barrel turns with the rod.
    EXPECT_DOUBLE_EQ(double(m[3].Rate[1]), double(m[2].Rate[1])) << k;
    EXPECT_DOUBLE_EQ(double(m[3].Accel[1]), double(m[2].Accel[1])) << k;
    const Jet now[2] = {alpha, barrel};
    const std::pair<int, int> unknowns[2] = {{2, 1}, {3, 0}};
    for (int i = 0; i < 2; ++i) {
      const auto [v, p] = unknowns[i];
      const double rate = m[v].Rate[p], accel = m[v].Accel[p];
      if (c.deriv == 1) {
        EXPECT_NEAR(rate, now[i].d, 1e-9) << "rate of " << v << "." << p << " at " << k;
        EXPECT_NEAR(accel, now[i].dd, 1e-7) << "acceleration of " << v << "." << p << " at " << k;
      } else if (k >= 2) {
        // The backward difference of the exact values, and that of the rates.
        const double h = m.Time(k) - m.Time(k - 1);
        const double step = i == 0 ? AngleDiff(now[i].v, before[i].v) : now[i].v - before[i].v;
        EXPECT_NEAR(rate, step / h, 1e-7) << "rate of " << v << "." << p << " at " << k;
        EXPECT_NEAR(accel, (rate - before[i].d) / h, 1e-5) << "acceleration of " << v << "." << p << " at " << k;
      }
      before[i] = {now[i].v, rate, accel};
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Links, CylinderOnAPivotedGuide,
                         ::testing::Values(CylinderCase{"StraightFromOA", 0.0, false, false, 1},
                                           CylinderCase{"StraightFromOB", 0.0, true, false, 1},
                                           CylinderCase{"BentFromOA", 0.3, false, false, 1},
                                           CylinderCase{"BentFromOBLengthFirst", 0.3, true, true, 1},
                                           CylinderCase{"StraightDifferences", 0.0, false, true, 0},
                                           CylinderCase{"BentFromOBDifferences", 0.3, true, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A barrel set square to a long rod: where the pivot comes nearer the pin A than the rod's end
// lies to the barrel's line the contour cannot close and is reported with the rod's change of
// length that would close it; everywhere else it closes on the closed form.
TEST(LinkCycles, CylinderWhosePivotComesTooNearIsReportedWhereItCannotClose) {
  MemorySeriesScope scope;
  constexpr int n = 73;
  CylinderGuide guide;
  guide.rod = 0.45, guide.bend = kHalfPi;
  Mechanism m = guide.Build(n, 1, false, false);
  int closed = 0, open = 0;
  for (int k = 0; k < n; ++k) {
    m.Solve(k);
    Jet alpha, barrel;
    if (!guide.At(m.Time(k), alpha, barrel)) {
      ++open;
      EXPECT_NE(m.model->Contours[1].Failure.Broken, 0) << k;
      // The rod would have to shorten to the pivot's distance.
      EXPECT_EQ(m.model->Contours[1].Failure.Vector, 2) << k;
      EXPECT_NEAR(m.model->Contours[1].Failure.LengthChange, CylinderGuide::Distance(m.Time(k)) - guide.rod, 1e-12)
          << k;
      continue;
    }
    ++closed;
    EXPECT_EQ(m.model->Contours[1].Failure.Broken, 0) << k;
    EXPECT_NEAR(AngleDiff(m[2].Value[1], alpha.v), 0.0, 1e-10) << k;
    EXPECT_NEAR(m[3].Value[0], barrel.v, 1e-10) << k;
  }
  EXPECT_GT(closed, 0);
  EXPECT_GT(open, 0);
}

// The barrel's length also drives a second body (5.r = 3.r + 0.5): a body that holds an unknown
// and moves another one cannot be collapsed, so the contour is reported at every position and
// the unknowns keep the values they had, no trial value.
TEST(LinkCycles, BodyHoldingAnUnknownThatDrivesAnotherBodyIsReported) {
  MemorySeriesScope scope;
  CylinderGuide guide;
  Mechanism m = guide.Build(5, 1, false, false);
  m.SetVector(5, 0.1, 1.0);
  Link(m, 5, 0, 3, 0, LinkPlus, 0.5);
  CONTUR& C = m.model->Contours[1];
  C.VectorCount = 5;
  C.Vectors[4] = 5;
  for (int k = 0; k < 5; ++k) {
    m.Solve(k);
    EXPECT_NE(C.Failure.Broken, 0) << k;
    EXPECT_DOUBLE_EQ(double(m[2].Value[1]), 0.5) << k;
    EXPECT_DOUBLE_EQ(double(m[3].Value[0]), 0.3) << k;
  }
}

}  // namespace
