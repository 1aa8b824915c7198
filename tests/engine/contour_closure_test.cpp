// Contours at the limits of their triangles (folded, stretched, collinear, parallelogram and
// kite positions of planar four-bars and of a spatial RSSR) and the closure check after every
// contour solve: a contour is either closed, its vectors summing to zero, or reported through
// its failure record, never shown as closed while it stays open.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/trig_math.h"
#include "engine/vector_links.h"
#include "engine_test_support.h"
#include "model/pi.h"

using enginetest::AngleDiff;
using enginetest::Mechanism;
using enginetest::MemorySeriesScope;

namespace {

// Length of the sum of the listed vectors over the sum of their lengths, taken in space
// (X = r cos a cos b, Y = r sin a, Z = r cos a sin b; a planar vector has b = 0).
double RelativeGap(const Mechanism& m, const std::vector<int>& vs) {
  Real x = 0, y = 0, z = 0, size = 0;
  for (int v : vs) {
    const Real r = m[v].Value[0], a = m[v].Value[1], b = m[v].Value[2];
    x += r * std::cos(a) * std::cos(b);
    y += r * std::sin(a);
    z += r * std::cos(a) * std::sin(b);
    size += std::fabs(r);
  }
  return double(std::sqrt(x * x + y * y + z * z) / size);
}

// The mechanisms below are solved with finite-difference rates: at a folded or stretched
// position the exact rate system is singular (a dead point), which is reported on its own.

// ---- Planar four-bars ----------------------------------------------------------------------

// Crank 1 from O = (0, 0) at angle theta, coupler 2, rocker 3 from B to O4 = (ground, 0),
// ground 4 from O4 back to O; the angles of 2 and 3 are unknown.
struct FourBarPosition {
  const char* name;
  double crank, coupler, rocker, ground, theta;
  bool closable;
};

void PrintTo(const FourBarPosition& p, std::ostream* os) { *os << p.name; }

// Crank angle at which the distance from the crank end to O4 is `chord`.
double CrankAngleForChord(double crank, double ground, double chord) {
  return std::acos((crank * crank + ground * ground - chord * chord) / (2 * crank * ground));
}

const FourBarPosition kFourBars[] = {
    {"FoldedShortCoupler", 0.25, 0.25, 1.0, 1.0, 0.0, true},
    {"FoldedShortRocker", 0.25, 1.0, 0.25, 1.0, 0.0, true},
    {"Stretched", 0.25, 0.5, 0.25, 1.0, 0.0, true},
    {"CollinearFoldedCrankAgainstGround", 0.5, 3.0, 0.5, 2.0, kPi, true},
    {"CollinearStretchedCrankAlongGround", 0.5, 1.0, 0.5, 2.0, 0.0, true},
    {"ParallelogramFlattened", 0.5, 1.0, 0.5, 1.0, 0.0, true},
    {"ParallelogramStretched", 0.5, 1.0, 0.5, 1.0, kPi, true},
    {"ParallelogramOpen", 0.5, 1.0, 0.5, 1.0, 1.0, true},
    {"KiteOnItsPivot", 1.0, 0.5, 0.5, 1.0, 0.0, true},
    {"KiteStretched", 1.0, 0.5, 0.5, 1.0, kPi / 3, true},
    {"JustOffTheFold", 0.25, 0.25, 1.0, 1.0, CrankAngleForChord(0.25, 1.0, 0.75 + 1e-10), true},
    {"JustOffTheStretch", 0.25, 0.5, 0.25, 0.9, CrankAngleForChord(0.25, 0.9, 0.75 - 1e-10), true},
    {"RockerCannotReachBack", 0.25, 0.25, 1.0, 0.9, 0.0, false},
    {"RockerCannotReachOut", 0.25, 0.5, 0.25, 1.1, 0.0, false},
    {"KiteBeyondReach", 1.0, 0.5, 0.5, 1.0, kPi, false},
};

// The four-bar at one position, solved with its unknown slots in either order.
Mechanism SolveFourBarPosition(const FourBarPosition& p, int variant, bool couplerFirst) {
  Mechanism m(2, 1.0);
  m.model->DerivMethod = 0;
  m.SetVector(1, p.crank, p.theta);
  m.SetVector(2, p.coupler, 1.0);
  m.SetVector(3, p.rocker, -1.5);
  m.SetVector(4, p.ground, kPi);
  if (couplerFirst)
    m.AddContour(1, {1, 2, 3, 4}, 2, 1, 3, 1, 4, variant);
  else
    m.AddContour(1, {1, 2, 3, 4}, 3, 1, 2, 1, 4, variant);
  m.Solve(0);
  return m;
}

class FourBarLimits : public ::testing::TestWithParam<FourBarPosition> {};

TEST_P(FourBarLimits, ClosesOrIsReportedInEitherVariantAndSlotOrder) {
  const FourBarPosition& p = GetParam();
  MemorySeriesScope scope;
  for (int variant : {1, 2})
    for (bool couplerFirst : {true, false}) {
      const Mechanism m = SolveFourBarPosition(p, variant, couplerFirst);
      const Close_Contur& f = m.model->Contours[1].Failure;
      const std::string where =
          "variant " + std::to_string(variant) + (couplerFirst ? ", coupler first" : ", rocker first");
      if (p.closable) {
        EXPECT_EQ(f.Broken, 0) << where;
        EXPECT_LT(RelativeGap(m, {1, 2, 3, 4}), 1e-12) << where;
      } else {
        EXPECT_EQ(f.Broken, 1) << where;
        EXPECT_TRUE(f.Vector == 2 || f.Vector == 3) << where;
      }
      EXPECT_DOUBLE_EQ(m[2].Value[0], p.coupler) << where;
      EXPECT_DOUBLE_EQ(m[3].Value[0], p.rocker) << where;
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, FourBarLimits, ::testing::ValuesIn(kFourBars),
                         [](const auto& info) { return std::string(info.param.name); });

// Crank 0.25, coupler 0.25, rocker 1, ground 1 at crank angle 0: the coupler folds back along
// the chord onto the crank (its end at O), the rocker runs from O to O4.
TEST(FourBarLimits, FoldedCouplerLiesBackAlongTheChord) {
  MemorySeriesScope scope;
  for (int variant : {1, 2})
    for (bool couplerFirst : {true, false}) {
      const Mechanism m = SolveFourBarPosition(kFourBars[0], variant, couplerFirst);
      EXPECT_NEAR(AngleDiff(m[2].Value[1], kPi), 0, 1e-12) << variant << couplerFirst;
      EXPECT_NEAR(AngleDiff(m[3].Value[1], 0), 0, 1e-12) << variant << couplerFirst;
    }
}

// A coupler made of two members, the second following the first's angle through a link: the
// link pass closes the contour with the members collapsed, and at the folded position they
// fold back together.
TEST(FourBarLimits, LinkedCouplerFoldsBackAsOneBody) {
  MemorySeriesScope scope;
  for (int variant : {1, 2}) {
    Mechanism m(2, 1.0);
    m.model->DerivMethod = 0;
    m.SetVector(1, 0.25, 0.0);
    m.SetVector(2, 0.15, 1.0);
    m.SetVector(5, 0.10, 1.0);
    m.SetVector(3, 1.0, -1.5);
    m.SetVector(4, 1.0, kPi);
    m.table[5].LinkSource[1] = 2;
    m.table[5].LinkSourceParam[1] = 1;
    m.table[5].LinkType[1] = LinkPlus;
    m.table[5].LinkCoef[1] = 0.0;
    m.AddContour(1, {1, 2, 5, 3, 4}, 2, 1, 3, 1, 4, variant);
    m.Solve(0);
    EXPECT_EQ(m.model->Contours[1].Failure.Broken, 0) << variant;
    EXPECT_LT(RelativeGap(m, {1, 2, 5, 3, 4}), 1e-12) << variant;
    EXPECT_NEAR(AngleDiff(m[2].Value[1], kPi), 0, 1e-12) << variant;
    EXPECT_NEAR(AngleDiff(m[5].Value[1], kPi), 0, 1e-12) << variant;
  }
}

// ---- Spatial RSSR (code 20) ----------------------------------------------------------------

// Crank 1 turning in the vertical XY plane about O, coupler 2 (elevation and azimuth unknown),
// rocker 3 horizontal about a vertical axis through O2 = (frame, 0, 0) (azimuth unknown),
// frame 4 from O2 back to O.
struct RssrPosition {
  const char* name;
  double crank, coupler, rocker, frame, theta;
  bool closable;
};

const RssrPosition kRssrs[] = {
    {"FoldedShortRocker", 0.25, 1.0, 0.25, 1.0, 0.0, true},
    {"FoldedShortCoupler", 0.25, 0.25, 1.0, 1.0, 0.0, true},
    {"Stretched", 0.25, 0.5, 0.25, 1.0, 0.0, true},
    {"CrankRaised", 0.25, 1.0, 0.5, 1.0, 1.0, true},
    {"CouplerTooShortToReachDown", 0.5, 0.25, 0.25, 1.0, kHalfPi, false},
    {"CouplerTooShortToReachAcross", 0.25, 0.25, 0.25, 1.0, 0.0, false},
};

void PrintTo(const RssrPosition& p, std::ostream* os) { *os << p.name; }

Mechanism SolveRssr(const RssrPosition& p, int variant) {
  Mechanism m(2, 1.0);
  m.model->Tip_Mod = 1;
  m.model->DerivMethod = 0;
  m.SetVector(1, p.crank, p.theta);
  m.SetVector(2, p.coupler, 0.1);
  m.table[2].Value[2] = 0.2;
  m.SetVector(3, p.rocker, 0.0);
  m.table[3].Value[2] = 1.0;
  m.SetVector(4, p.frame, 0.0);
  m.table[4].Value[2] = kPi;
  CONTUR& c = m.AddContour(1, {1, 2, 3, 4}, 2, 1, 2, 2, 20, variant);
  c.UnknownVector[2] = 3;
  c.UnknownKind[2] = 2;
  m.Solve(0);
  return m;
}

class RssrLimits : public ::testing::TestWithParam<RssrPosition> {};

TEST_P(RssrLimits, ClosesOrIsReportedInEitherVariant) {
  const RssrPosition& p = GetParam();
  MemorySeriesScope scope;
  for (int variant : {1, 2}) {
    const Mechanism m = SolveRssr(p, variant);
    const Close_Contur& f = m.model->Contours[1].Failure;
    if (p.closable) {
      EXPECT_EQ(f.Broken, 0) << variant;
      EXPECT_LT(RelativeGap(m, {1, 2, 3, 4}), 1e-12) << variant;
    } else {
      EXPECT_EQ(f.Broken, 1) << variant;
    }
    EXPECT_DOUBLE_EQ(m[2].Value[0], p.coupler) << variant;
    EXPECT_DOUBLE_EQ(m[3].Value[0], p.rocker) << variant;
  }
}

INSTANTIATE_TEST_SUITE_P(Positions, RssrLimits, ::testing::ValuesIn(kRssrs),
                         [](const auto& info) { return std::string(info.param.name); });

// Crank 0.25 along X, coupler 1, rocker 0.25 about O2 = (1, 0, 0): the rocker folds back onto
// the coupler, whose end lies at (1.25, 0, 0).
TEST(RssrLimits, FoldedRockerLiesBackAlongTheCoupler) {
  MemorySeriesScope scope;
  for (int variant : {1, 2}) {
    const Mechanism m = SolveRssr(kRssrs[0], variant);
    EXPECT_NEAR(AngleDiff(m[2].Value[1], 0), 0, 1e-12) << variant;
    EXPECT_NEAR(AngleDiff(m[2].Value[2], 0), 0, 1e-12) << variant;
    EXPECT_NEAR(AngleDiff(m[3].Value[2], kPi), 0, 1e-12) << variant;
  }
}

// ---- The closure check -----------------------------------------------------------------------

// A spatial model with a contour of two unknown elevations (solved in the plane of the
// elevations) that holds a known vector at azimuth `outOfPlane`: off the plane of the others
// the contour cannot close, and the solver's result is reported, by the full solve and by the
// contour-only pass alike.
TEST(ClosureCheck, AContourLeftOpenIsReported) {
  struct Case {
    double outOfPlane;
    bool closes;
  };
  for (const Case& cs : {Case{0.0, true}, Case{kHalfPi, false}, Case{0.3, false}})
    for (bool contoursOnly : {false, true}) {
      MemorySeriesScope scope;
      Mechanism m(2, 1.0);
      m.model->Tip_Mod = 1;
      m.SetVector(1, 1.0, 0.3);
      m.SetVector(2, 2.0, 1.0);
      m.SetVector(3, 2.0, -1.0);
      m.SetVector(4, 2.0, kPi);
      m.SetVector(5, 0.5, 0.2);
      m.table[5].Value[2] = cs.outOfPlane;
      m.AddContour(1, {1, 2, 5, 3, 4}, 2, 1, 3, 1, 4);
      if (contoursOnly)
        SolveContoursOnly(*m.ctx, *m.model, m.table.data());
      else
        m.Solve(0);
      const Close_Contur& f = m.model->Contours[1].Failure;
      EXPECT_EQ(f.Broken, cs.closes ? 0 : 1) << cs.outOfPlane << " " << contoursOnly;
      if (!cs.closes) {
        EXPECT_EQ(f.Vector, 2);
        const double change = f.LengthChange;
        EXPECT_DOUBLE_EQ(change, 0.0);
      } else {
        EXPECT_LT(RelativeGap(m, {1, 2, 5, 3, 4}), 1e-12);
      }
    }
}

// ---- Random four-bars against the circle-intersection condition ----------------------------

// Seeded random four-bars with lengths over three decades (Grashof or not), at random crank
// angles and at angles placed on and just beside the folded and stretched limits. A position
// can close when the circles about the crank end (radius: coupler) and about O4 (radius:
// rocker) meet, taken from the table's own vectors in extended precision. Within 1e-12 of
// the mechanism's size of a limit, rounding may decide either way.
TEST(RandomFourBars, ClosedExactlyWhenTheCirclesMeet) {
  MemorySeriesScope scope;
  std::mt19937_64 rng(20270127);
  std::uniform_real_distribution<double> decades(-3.0, 0.0), angle(-kPi, kPi), unit(0.0, 1.0);
  auto length = [&] { return std::pow(10.0, decades(rng)); };
  int closable = 0, notClosable = 0, nearLimit = 0;
  Mechanism m(2, 1.0);
  m.model->DerivMethod = 0;
  m.AddContour(1, {1, 2, 3, 4}, 2, 1, 3, 1, 4);
  for (int mech = 0; mech < 3000; ++mech) {
    const double a = length(), b = length(), c = length(), d = length();
    const double size = a + b + c + d;
    CONTUR& C = m.model->Contours[1];
    C.VariantCode = unit(rng) < 0.5 ? 1 : 2;
    const bool couplerFirst = unit(rng) < 0.5;
    C.UnknownVector[0] = couplerFirst ? 2 : 3;
    C.UnknownVector[1] = couplerFirst ? 3 : 2;

    std::vector<double> thetas;
    for (int i = 0; i < 6; ++i) thetas.push_back(angle(rng));
    for (double limit : {std::fabs(b - c), b + c})
      for (double offset : {0.0, 1e-13, -1e-13, 1e-11, -1e-11, 1e-9, -1e-9}) {
        const double cosine = (a * a + d * d - std::pow(limit + offset * size, 2)) / (2 * a * d);
        if (std::fabs(cosine) <= 1) thetas.push_back(std::acos(cosine));
      }

    for (double theta : thetas) {
      m.SetVector(1, a, theta);
      m.SetVector(2, b, 1.0);
      m.SetVector(3, c, -1.5);
      m.SetVector(4, d, kPi);
      m.Solve(0);
      // Crank end A and O4 from the table's vectors.
      const Real ax = Real(a) * std::cos(Real(m[1].Value[1])), ay = Real(a) * std::sin(Real(m[1].Value[1]));
      const Real ox = -Real(d) * std::cos(Real(m[4].Value[1])), oy = -Real(d) * std::sin(Real(m[4].Value[1]));
      const Real chord = std::hypot(ox - ax, oy - ay);
      const Real lo = std::fabs(Real(b) - Real(c)), hi = Real(b) + Real(c), margin = 1e-12L * size;
      const bool reported = C.Failure.Broken != 0;
      const std::string what = "a=" + std::to_string(a) + " b=" + std::to_string(b) + " c=" + std::to_string(c) +
                               " d=" + std::to_string(d) + " theta=" + std::to_string(theta);
      if (!reported) {
        ASSERT_LT(RelativeGap(m, {1, 2, 3, 4}), 1e-12) << "reported closed: " << what;
      }
      if (chord >= lo + margin && chord <= hi - margin) {
        ++closable;
        ASSERT_FALSE(reported) << "can close: " << what;
      } else if (chord < lo - margin || chord > hi + margin) {
        ++notClosable;
        ASSERT_TRUE(reported) << "cannot close: " << what;
      } else {
        ++nearLimit;
      }
    }
  }
  // The sample reaches all three kinds of position.
  EXPECT_GT(closable, 1000);
  EXPECT_GT(notClosable, 1000);
  EXPECT_GT(nearLimit, 100);
}

}  // namespace
