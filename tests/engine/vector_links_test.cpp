// Vector links: the link-type table, the gear link's history over a cycle, the link pass's
// chains, rate flags and capacities, and rigid bodies described by link chains against
// closed-form mechanisms.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/contour_rates.h"
#include "engine/engine_state.h"
#include "engine/planar_solvers.h"
#include "engine/solve_context.h"
#include "engine/vector_links.h"
#include "engine_test_support.h"
#include "jet.h"
#include "model/pi.h"

using enginetest::AngleDiff;
using enginetest::Cos;
using enginetest::Jet;
using enginetest::Link;
using enginetest::Set;
using enginetest::Sin;

namespace {

// ---- The link-type table --------------------------------------------------------------

struct LinkCase {
  const char* name;
  int type, k, q;
  double c;
  double src[3];     // value, rate, acceleration of the source parameter
  double srcR;       // source length (for a length from an angle)
  double target[3];  // target value, rate, acceleration before
  int withRates;
  bool ok;  // evaluated (false: refused, target unchanged)
  double expect[3];
};

class LinkTable : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkTable, TargetFollowsTheRuleOfItsType) {
  const LinkCase c = GetParam();
  std::vector<Vector> t(kVectorTableSize);
  Vector& s = t[2];
  s.Value[0] = c.srcR;
  s.Value[c.q] = c.src[0];
  s.Rate[c.q] = c.src[1];
  s.Accel[c.q] = c.src[2];
  Vector& L = t[1];
  L.Value[c.k] = c.target[0];
  L.Rate[c.k] = c.target[1];
  L.Accel[c.k] = c.target[2];
  Link(L, c.k, 2, c.q, c.type, c.c);
  EXPECT_EQ(EvaluateVectorLink(c.withRates, 1, c.k, t.data()), c.ok);
  const double* want = c.ok ? c.expect : c.target;
  EXPECT_NEAR(L.Value[c.k], want[0], 1e-12);
  EXPECT_NEAR(L.Rate[c.k], want[1], 1e-12);
  EXPECT_NEAR(L.Accel[c.k], want[2], 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Types, LinkTable,
    ::testing::Values(
        LinkCase{"PlusLengthFromLength", 0, 0, 0, 0.3, {2, 0.5, 0.1}, 2, {9, 9, 9}, 1, true, {2.3, 0.5, 0.1}},
        LinkCase{"PlusWithoutRatesKeepsThem", 0, 0, 0, 0.3, {2, 0.5, 0.1}, 2, {9, 7, 6}, 0, true, {2.3, 7, 6}},
        LinkCase{"PlusArcFromAngle", 0, 0, 1, 0.1, {0.5, 0.4, 0.2}, 2, {9, 9, 9}, 1, true, {1.1, 0.8, 0.4}},
        LinkCase{
            "PlusAngleFromLengthDoesNothing", 0, 1, 0, 0.1, {2, 1, 1}, 2, {0.7, 0.1, 0.2}, 1, true, {0.7, 0.1, 0.2}},
        LinkCase{"MinusAngle", 1, 1, 1, 0.25, {1.0, 0.3, -0.2}, 1, {9, 9, 9}, 1, true, {0.75, 0.3, -0.2}},
        LinkCase{"MinusArcFromAngle", 1, 0, 1, 3.0, {0.5, 0.4, 0.2}, 2, {9, 9, 9}, 1, true, {2.0, -0.8, -0.4}},
        LinkCase{"TimesLength", 2, 0, 0, 1.5, {2, 0.4, 0.2}, 2, {0, 0, 0}, 0, true, {3, 0.6, 0.3}},
        LinkCase{"TimesZeroAngleIsAFullTurn", 2, 1, 1, 0.5, {0, 1, 2}, 1, {0, 0, 0}, 0, true, {kPi, 0.5, 1}},
        LinkCase{"DivideLength", 3, 0, 0, 2, {3, 1, 0.5}, 3, {0, 0, 0}, 0, true, {1.5, 0.5, 0.25}},
        LinkCase{"DivideByTinyCoefficientRefused", 3, 0, 0, 0.00001, {3, 1, 0.5}, 3, {4, 5, 6}, 1, false, {0, 0, 0}},
        LinkCase{"PowerCube", 4, 0, 0, 3, {2, 0.5, 0.1}, 2, {0, 0, 0}, 1, true, {8, 6, 1.2 + 3.0}},
        LinkCase{"PowerOfNegativeBaseIntegerExponent", 4, 0, 0, 3, {-2, 0.5, 0}, -2, {0, 0, 0}, 1, true, {-8, 6, -3}},
        LinkCase{"PowerOfNegativeBaseFractionalExponentRefused",
                 4,
                 0,
                 0,
                 0.5,
                 {-2, 1, 1},
                 -2,
                 {4, 5, 6},
                 1,
                 false,
                 {0, 0, 0}},
        LinkCase{"PowerSquareAtZero", 4, 0, 0, 2, {0, 0.5, 0.3}, 0, {1, 1, 1}, 1, true, {0, 0, 0.5}},
        LinkCase{"NegativePowerOfZeroRefused", 4, 0, 0, -1, {0, 0.5, 0.3}, 0, {4, 5, 6}, 1, false, {0, 0, 0}},
        LinkCase{"SquareRootAtZeroRefusedForItsInfiniteRate",
                 4,
                 0,
                 0,
                 0.5,
                 {0, 0.5, 0.3},
                 0,
                 {4, 5, 6},
                 1,
                 false,
                 {0, 0, 0}},
        LinkCase{"GearOnALengthDoesNothing", 5, 0, 1, 2, {1, 1, 1}, 1, {4, 5, 6}, 1, true, {4, 5, 6}},
        LinkCase{"GearWithZeroRatioRefused", 5, 1, 1, 0, {1, 1, 1}, 1, {4, 5, 6}, 1, false, {0, 0, 0}},
        // A source at 0 that was 0 before: the target does not turn, yet takes the rates.
        LinkCase{"GearFromAResting0TakesTheRates", 5, 1, 1, 2, {0, 1, -3}, 1, {4, 5, 6}, 0, true, {4, 0.5, -1.5}},
        LinkCase{"AddAccumulates", 6, 1, 1, -0.1, {0.5, 0.2, 0.3}, 1, {1.0, 1.0, 1.0}, 0, true, {1.6, 1.2, 1.3}},
        LinkCase{"RemoveAccumulates", 7, 1, 1, 0.1, {0.5, 0.2, 0.3}, 1, {1.0, 1.0, 1.0}, 0, true, {0.4, 0.8, 0.7}},
        LinkCase{"MirrorAboutC", 8, 1, 1, 0.5, {0.2, 0.3, 0.4}, 1, {0, 0, 0}, 0, true, {0.8, -0.3, -0.4}},
        LinkCase{"DistanceDoesNothing", 9, 0, 0, 5, {2, 1, 1}, 2, {4, 5, 6}, 1, true, {4, 5, 6}}),
    [](const ::testing::TestParamInfo<LinkCase>& i) { return std::string(i.param.name); });

TEST(LinkTable, LabelsOfTheTypes) {
  const char* want[10] = {" + ", " - ", " * ", " / ", " ^ ", "(i=", "add", "rem", "sim", " d="};
  for (int i = 0; i < 10; ++i) EXPECT_STREQ(VectorLinkLabel(i), want[i]);
  EXPECT_STREQ(VectorLinkLabel(10), "");
}

TEST(LinkTable, ArcFromAnAngleFollowsASourceOfChangingLength) {
  // r = S.r * S.alpha: the rate is S.r' alpha + S.r alpha', the acceleration
  // S.r'' alpha + 2 S.r' alpha' + S.r alpha''.
  std::vector<Vector> t(kVectorTableSize);
  Set(t[2], 2.0, 0.5);
  t[2].Rate[0] = 0.3;
  t[2].Accel[0] = 0.1;
  t[2].Rate[1] = 0.4;
  t[2].Accel[1] = 0.2;
  Link(t[1], 0, 2, 1, 0, 0.0);
  ApplyVectorLink(1, 1, 0, t.data());
  EXPECT_NEAR(t[1].Value[0], 1.0, 1e-15);
  EXPECT_NEAR(t[1].Rate[0], 0.3 * 0.5 + 2.0 * 0.4, 1e-15);
  EXPECT_NEAR(t[1].Accel[0], 0.1 * 0.5 + 2 * 0.3 * 0.4 + 2.0 * 0.2, 1e-15);
}

TEST(LinkTable, UnlinkedParameterAndBadSourceChangeNothing) {
  std::vector<Vector> t(kVectorTableSize);
  Set(t[1], 3, 0.2);
  ApplyVectorLink(1, 1, 1, t.data());
  EXPECT_EQ(double(t[1].Value[1]), 0.2);
  Link(t[1], 1, 9999, 1, 0, 0.5);
  EXPECT_FALSE(EvaluateVectorLink(1, 1, 1, t.data()));
  EXPECT_EQ(double(t[1].Value[1]), 0.2);
}

// ---- Gear link history ------------------------------------------------------------------

TEST(GearLink, TargetTurnsByTheSourceIncrementOverTheRatioOverTwoCycles) {
  for (double ratio : {2.0, -3.0, 0.5}) {
    std::vector<Vector> t(kVectorTableSize);
    Set(t[2], 1, 0);  // source
    Set(t[1], 1, 0.3);
    Link(t[1], 1, 2, 1, 5, ratio);
    const double w = 1.7, eps = -0.4;
    double turned = 0;  // total source rotation so far
    for (int cycle = 0; cycle < 2; ++cycle) {
      for (int i = 0; i <= 36; ++i) {
        const double src = kTwoPi * i / 36;
        if (i > 0) turned += kTwoPi / 36;
        t[2].Value[1] = src;
        t[2].Rate[1] = w;
        t[2].Accel[1] = eps;
        ApplyVectorLink(0, 1, 1, t.data());
        EXPECT_NEAR(AngleDiff(t[1].Value[1], 0.3 + turned / ratio), 0, 1e-12)
            << "ratio " << ratio << " cycle " << cycle << " position " << i;
        EXPECT_LT(std::fabs(t[1].Value[1]), 2 * kTwoPi) << "the target stays reduced";
        if (i > 0) {
          EXPECT_DOUBLE_EQ(double(t[1].Rate[1]), w / ratio);
          EXPECT_DOUBLE_EQ(double(t[1].Accel[1]), eps / ratio);
        }
      }
    }
  }
}

TEST(GearLink, AFullTurnIncrementOfTheSourceLeavesTheTarget) {
  std::vector<Vector> t(kVectorTableSize);
  Set(t[2], 1, 1.0);
  Set(t[1], 1, 0.3);
  Link(t[1], 1, 2, 1, 5, 2.0);
  ApplyVectorLink(0, 1, 1, t.data());  // remembers 1.0
  const double after = t[1].Value[1];
  t[2].Value[1] = 1.0 + kTwoPi;  // the same direction written one turn on
  ApplyVectorLink(0, 1, 1, t.data());
  EXPECT_DOUBLE_EQ(double(t[1].Value[1]), after);
}

// ---- The link pass --------------------------------------------------------------------

struct PassFixture : ::testing::Test {
  SolveContext ctx;
  std::vector<Vector> t = std::vector<Vector>(kVectorTableSize);
  CONTUR c;
  std::vector<Arg> args;

  void Contour(std::initializer_list<int> vs) {
    c.VectorCount = int(vs.size());
    int i = 0;
    for (int v : vs) c.Vectors[i++] = v;
  }
  void Unknown(int slot, int vector, int kind) {
    c.UnknownVector[slot] = vector;
    c.UnknownKind[slot] = kind;
  }
  void Argument(int vector, int kind) {
    Arg a;
    a.VectorNo = vector;
    a.ParamKind = kind;
    args.push_back(a);
  }
  int Run(int spatial = 0, int deriv = 0, int pos = 1, int variant = 1) {
    return SolveVectorLinks(ctx, c, spatial, deriv, pos, int(args.size()), variant, 0.1,
                            args.empty() ? nullptr : args.data(), t.data(), 0);
  }
};

TEST_F(PassFixture, ChainIsEvaluatedFromItsDeepestSourceAndEachLinkOnce) {
  // A.alpha <- B.alpha ("add" 0.1) <- C.alpha; D.alpha <- B.alpha too. B is set afresh
  // (by an argument) to 0.5 before the pass: its "add" must accumulate once.
  Set(t[3], 1, 1.0);  // C
  Set(t[2], 1, 0.5);  // B
  Link(t[2], 1, 3, 1, 6, 0.1);
  Link(t[1], 1, 2, 1, 0, 0.2);   // A = B + 0.2
  Link(t[4], 1, 2, 1, 0, -0.3);  // D = B - 0.3 as a "+" with a negative offset
  Contour({1, 4, 5});
  Set(t[5], 1, 0);
  EXPECT_EQ(Run(), 0);
  EXPECT_NEAR(t[2].Value[1], 1.6, 1e-15);
  EXPECT_NEAR(t[1].Value[1], 1.8, 1e-15);
  EXPECT_NEAR(t[4].Value[1], 1.3, 1e-15);
}

// A value argument drives its parameter, and the chain through it is split there: the
// driven parameter starts a chain of its own. Its own link, when it ends a chain, is not
// evaluated, so it keeps the argument's value; in a chain that starts at an unknown, what lies
// past the driven parameter is no part of the unknown's body and does not turn with it.
TEST_F(PassFixture, ValueArgumentSplitsTheChainAtTheDrivenParameter) {
  auto fresh = [this] {
    t.assign(kVectorTableSize, Vector());
    c = CONTUR();
    args.clear();
  };
  // C.alpha -> B.alpha -> A.alpha with B driven: B's "add" link adds C's angle to the value the
  // argument gave (0.5 + 0.1 + 1.0), and A follows B (+ 0.2).
  Set(t[3], 1, 1.0);
  Set(t[2], 1, 0.5);
  Link(t[2], 1, 3, 1, 6, 0.1);  // B driven by an argument, plus C's angle
  Link(t[1], 1, 2, 1, 0, 0.2);
  Contour({1, 5});
  Argument(2, 1);
  EXPECT_EQ(Run(), 0);
  EXPECT_NEAR(t[2].Value[1], 1.6, 1e-15);
  EXPECT_NEAR(t[1].Value[1], 1.8, 1e-15);

  // The same links with A driven, the last of its chain: A keeps the argument's 0.9 where the
  // link would make it B + 0.2 = 1.8; B's link, before the split, is evaluated as before.
  for (const bool driven : {true, false}) {
    fresh();
    Set(t[3], 1, 1.0);
    Set(t[2], 1, 0.5);
    Set(t[1], 1, 0.9);
    Link(t[2], 1, 3, 1, 6, 0.1);
    Link(t[1], 1, 2, 1, 0, 0.2);
    Contour({1, 5});
    if (driven) Argument(1, 1);
    EXPECT_EQ(Run(), 0);
    EXPECT_NEAR(t[2].Value[1], 1.6, 1e-15) << driven;
    EXPECT_NEAR(t[1].Value[1], driven ? 0.9 : 1.8, 1e-15) << driven;
  }

  // Contour K (crank 1 at 40 degrees), A (1.5), C, G (frame 3 back to the origin); C's length
  // and angle are the unknowns (code 1). A's angle follows B's (+ 0.2), B's follows C's by a
  // link that changes no value (" d="), and B is driven to 0.5. Split at B, C's chain is C
  // alone: A stays at 0.5 + 0.2 and C is the vector that closes K + A + G.
  fresh();
  const double th = 40 * kPi / 180;
  Contour({10, 1, 3, 11});
  Set(t[10], 1.0, th);
  Set(t[1], 1.5, 0);
  Set(t[2], 1, 0.5);
  Set(t[3], 1, 0);
  Set(t[11], 3.0, kPi);
  Link(t[1], 1, 2, 1, 0, 0.2);
  Link(t[2], 1, 3, 1, 9, 0.0);
  Unknown(0, 3, 0);
  Unknown(1, 3, 1);
  c.TypeCode = 1;
  Argument(2, 1);
  ASSERT_EQ(Run(), 1);
  ASSERT_EQ(c.Failure.Broken, 0);
  EXPECT_NEAR(t[2].Value[1], 0.5, 1e-15);
  EXPECT_NEAR(t[1].Value[1], 0.7, 1e-15);
  const double x = std::cos(th) + 1.5 * std::cos(0.7) - 3.0, y = std::sin(th) + 1.5 * std::sin(0.7);
  EXPECT_NEAR(t[3].Value[0], std::hypot(x, y), 1e-12);
  EXPECT_NEAR(AngleDiff(t[3].Value[1], std::atan2(-y, -x)), 0, 1e-12);
}

TEST_F(PassFixture, LinkCoefficientArgumentsSetTheRateFlags) {
  Link(t[1], 1, 2, 1, 0, 0.2);
  Contour({1, 5});
  struct Case {
    std::vector<int> kinds;
    int flag;
  };
  for (const Case& k : {Case{{10}, 0}, Case{{10, 1}, 0}, Case{{10, 3}, 1}, Case{{3, 10}, 0}, Case{{}, 1}}) {
    args.clear();
    for (int kind : k.kinds) Argument(1, kind);
    Run();
    EXPECT_EQ(ctx.State().LinkRateFlags[1][1], k.flag) << k.kinds.size();
  }
}

TEST_F(PassFixture, CircularChainIsReportedWithoutHanging) {
  Link(t[1], 1, 2, 1, 0, 0.1);
  Link(t[2], 1, 1, 1, 0, 0.1);
  Contour({1, 2, 3});
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(c.Failure.Broken, 1);
}

TEST_F(PassFixture, ChainOfTenLinksIsFollowedAndElevenAreReported) {
  for (int links : {10, 11}) {
    std::vector<Vector> fresh(kVectorTableSize);
    t = fresh;
    c = CONTUR();
    for (int v = 1; v <= links; ++v) Link(t[v], 1, v + 1, 1, 0, 0.01);
    Set(t[links + 1], 1, 0.5);
    Contour({1, 30});
    const int r = Run();
    if (links == 10) {
      EXPECT_EQ(r, 0);
      EXPECT_NEAR(t[1].Value[1], 0.5 + 0.1, 1e-14);
    } else {
      EXPECT_EQ(r, 1);
      EXPECT_EQ(c.Failure.Broken, 1);
    }
  }
}

TEST_F(PassFixture, RefusedLinkReportsTheContour) {
  Link(t[1], 0, 2, 0, 3, 0.0);  // a division by zero
  Set(t[2], 2, 0);
  Set(t[1], 7, 0);
  Contour({1, 5});
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(c.Failure.Broken, 1);
  EXPECT_EQ(c.Failure.Vector, 1);
  EXPECT_EQ(double(t[1].Value[0]), 7.0);
}

TEST_F(PassFixture, ChainsTheCollapseCannotHandleAreReported) {
  struct Case {
    int code;
    int bodies;  // vectors linked to the unknown's angle
    int spatial;
  };
  for (const Case& k : {Case{1, 2, 0}, Case{2, 2, 0}, Case{3, 3, 0}, Case{13, 1, 1}}) {
    std::vector<Vector> fresh(kVectorTableSize);
    t = fresh;
    c = CONTUR();
    Contour({1, 2, 3, 4, 5});
    for (int v = 1; v <= 5; ++v) Set(t[v], 1, 0.3 * v);
    const int kind = k.code == 2 ? 0 : 1;
    for (int b = 0; b < k.bodies; ++b) Link(t[2 + b], kind, 1, kind, 2, 1.5);
    Unknown(0, 1, kind);
    Unknown(1, k.code == 1 ? 1 : 5, k.code == 1 ? 0 : kind);
    if (k.spatial) Unknown(2, 5, 2);
    c.TypeCode = k.code;
    EXPECT_EQ(Run(k.spatial), 1) << k.code;
    EXPECT_EQ(c.Failure.Broken, 1) << k.code;
  }
}

// A rigid body of two vectors H and B (B's angle = H's angle + gamma, B of fixed length)
// closes a contour with a driven crank K and the frame G; H's length and angle are the
// unknowns (code 1). Closed form: in the body's frame the resultant is
// (h + b cos gamma, b sin gamma), whose length must equal the closing length.
TEST_F(PassFixture, RigidBodyChainTurnsWithTheSolvedAngle) {
  const double b = 1.2, gamma = 0.7, crank = 1.0;
  Contour({10, 1, 2, 11});
  Set(t[11], 3.0, kPi);  // frame back to the origin
  Set(t[2], b, 0);
  Link(t[2], 1, 1, 1, 0, gamma);  // B.alpha = H.alpha + gamma
  Unknown(0, 1, 0);
  Unknown(1, 1, 1);
  c.TypeCode = 1;
  for (int variant : {1, 2}) {
    Set(t[1], 1.0, 0.1);
    for (int i = 0; i < 37; ++i) {
      const double th = kTwoPi * i / 36;
      Set(t[10], crank, th);
      c.Failure = Close_Contur();
      ASSERT_EQ(Run(0, 0, i, variant), 1);
      ASSERT_EQ(c.Failure.Broken, 0) << i;
      // The contour closes with the body's members.
      double x = 0, y = 0;
      for (int v : {10, 1, 2, 11}) {
        x += t[v].Value[0] * std::cos(t[v].Value[1]);
        y += t[v].Value[0] * std::sin(t[v].Value[1]);
      }
      EXPECT_NEAR(std::hypot(x, y), 0, 1e-12) << i;
      EXPECT_NEAR(AngleDiff(t[2].Value[1], t[1].Value[1] + gamma), 0, 1e-12);
      EXPECT_NEAR(double(t[2].Value[0]), b, 0);
      // H's length is a root of |(h + b cos g, b sin g)| = closing length.
      const double cx = -(crank * std::cos(th) - 3.0), cy = -(crank * std::sin(th));
      const double r0 = std::hypot(cx, cy);
      const double root = std::sqrt(r0 * r0 - b * b * std::sin(gamma) * std::sin(gamma));
      const double h1 = -b * std::cos(gamma) + root, h2 = -b * std::cos(gamma) - root;
      const double h = t[1].Value[0];
      EXPECT_TRUE(std::fabs(h - h1) < 1e-12 || std::fabs(h - h2) < 1e-12) << i << " h " << h;
      // The same body with explicit unknowns: the closing vector E of the contour
      // without the body ends at the same point as H + B.
      std::vector<int32_t> explicitContour{10, 20, 11};
      SolveContourOneVector(3, explicitContour.data(), 20, t.data());
      const double ex = t[20].Value[0] * std::cos(t[20].Value[1]);
      const double ey = t[20].Value[0] * std::sin(t[20].Value[1]);
      EXPECT_NEAR(ex, t[1].Value[0] * std::cos(t[1].Value[1]) + b * std::cos(t[2].Value[1]), 1e-12);
      EXPECT_NEAR(ey, t[1].Value[0] * std::sin(t[1].Value[1]) + b * std::sin(t[2].Value[1]), 1e-12);
    }
  }
}

// A four-bar whose coupler is a bent body of two vectors C1 and C2 (C2's angle = C1's
// angle + gamma): the coupler's angle (head of the chain) and the rocker's angle are the
// unknowns (code 4). The rocker joint is the intersection of two circles.
TEST_F(PassFixture, BentCouplerFourBarMatchesTheCircleIntersection) {
  const double a = 1.0, c1 = 2.0, c2 = 1.5, gamma = -0.6, rocker = 2.5;
  const double gx = 3.5, gy = 0.4;  // rocker pivot
  Contour({10, 1, 2, 3, 11});
  Set(t[1], c1, 0.3);
  Set(t[2], c2, 0);
  Link(t[2], 1, 1, 1, 0, gamma);
  Set(t[3], rocker, 2.0);  // from the joint to the rocker pivot
  Set(t[11], std::hypot(gx, gy), std::atan2(-gy, -gx));
  Unknown(0, 1, 1);
  Unknown(1, 3, 1);
  c.TypeCode = 4;
  const double coupler = std::hypot(c1 + c2 * std::cos(gamma), c2 * std::sin(gamma));
  for (int i = 0; i < 37; ++i) {
    const double th = kTwoPi * i / 36;
    Set(t[10], a, th);
    c.Failure = Close_Contur();
    ASSERT_EQ(Run(0, 0, i, 1), 1);
    ASSERT_EQ(c.Failure.Broken, 0) << i;
    const double axp = a * std::cos(th), ayp = a * std::sin(th);
    // Joint B: end of the body.
    const double bx = axp + c1 * std::cos(t[1].Value[1]) + c2 * std::cos(t[2].Value[1]);
    const double by = ayp + c1 * std::sin(t[1].Value[1]) + c2 * std::sin(t[2].Value[1]);
    EXPECT_NEAR(std::hypot(bx - axp, by - ayp), coupler, 1e-12);
    EXPECT_NEAR(std::hypot(bx - gx, by - gy), rocker, 1e-12);
    EXPECT_NEAR(bx + rocker * std::cos(t[3].Value[1]), gx, 1e-12);
    EXPECT_NEAR(by + rocker * std::sin(t[3].Value[1]), gy, 1e-12);
    EXPECT_NEAR(AngleDiff(t[2].Value[1], t[1].Value[1] + gamma), 0, 1e-12);
    // One of the two circle intersections.
    const double dx = gx - axp, dy = gy - ayp, d = std::hypot(dx, dy);
    const double along = (coupler * coupler - rocker * rocker + d * d) / (2 * d);
    const double across = std::sqrt(coupler * coupler - along * along);
    const double px = axp + along * dx / d, py = ayp + along * dy / d;
    const bool first = std::hypot(bx - (px - across * dy / d), by - (py + across * dx / d)) < 1e-9;
    const bool second = std::hypot(bx - (px + across * dy / d), by - (py - across * dx / d)) < 1e-9;
    EXPECT_TRUE(first || second) << i;
  }
}

// A constant as a jet, and the square root and the angle of a jet with their derivatives
// written out (the quotient rule for the angle).
Jet Const(double c) { return {c, 0, 0}; }
Jet JetSqrt(Jet a) {
  const double s = std::sqrt(a.v);
  return {s, a.d / (2 * s), a.dd / (2 * s) - a.d * a.d / (4 * s * s * s)};
}
Jet JetAtan2(Jet y, Jet x) {
  const double q = x.v * x.v + y.v * y.v;
  const double n = x.v * y.d - y.v * x.d;
  const double nd = x.v * y.dd - y.v * x.dd;
  return {std::atan2(y.v, x.v), n / q, nd / q - n * (2 * x.v * x.d + 2 * y.v * y.d) / (q * q)};
}

// The rigid body of two vectors with exact rates: H's length and angle against the closed
// form of a crank driven with a rate and an acceleration.
TEST_F(PassFixture, RigidBodyChainExactRatesMatchTheClosedForm) {
  const double b = 1.2, gamma = 0.7;
  Contour({10, 1, 2, 11});
  Set(t[11], 3.0, kPi);
  Set(t[2], b, 0);
  Link(t[2], 1, 1, 1, 0, gamma);
  Unknown(0, 1, 0);
  Unknown(1, 1, 1);
  c.TypeCode = 1;
  Set(t[1], 1.0, 0.1);
  for (int i = 0; i < 37; ++i) {
    const double tm = i / 10.0;
    const Jet th{0.3 + 1.5 * tm + 0.2 * tm * tm, 1.5 + 0.4 * tm, 0.4};
    Set(t[10], 1.0, th.v);
    t[10].Rate[1] = th.d;
    t[10].Accel[1] = th.dd;
    c.Failure = Close_Contur();
    ASSERT_EQ(Run(0, 1, i, 1), 1);
    ASSERT_EQ(c.Failure.Broken, 0) << i;
    const Jet ex = Const(3.0) - Cos(th), ey = Const(0.0) - Sin(th);
    const Jet r0sq = ex * ex + ey * ey;
    const Jet root = JetSqrt(r0sq - Const(b * b * std::sin(gamma) * std::sin(gamma)));
    const Jet hp = Const(-b * std::cos(gamma)) + root, hm = Const(-b * std::cos(gamma)) - root;
    const Jet h = std::fabs(t[1].Value[0] - hp.v) < std::fabs(t[1].Value[0] - hm.v) ? hp : hm;
    const Jet angle = JetAtan2(ey, ex) - JetAtan2(Const(b * std::sin(gamma)), h + Const(b * std::cos(gamma)));
    EXPECT_NEAR(t[1].Value[0], h.v, 1e-12);
    EXPECT_NEAR(AngleDiff(t[1].Value[1], angle.v), 0, 1e-12);
    EXPECT_NEAR(t[1].Rate[0], h.d, 1e-10) << i;
    EXPECT_NEAR(t[1].Accel[0], h.dd, 1e-9) << i;
    EXPECT_NEAR(t[1].Rate[1], angle.d, 1e-10) << i;
    EXPECT_NEAR(t[1].Accel[1], angle.dd, 1e-9) << i;
    // The body's other member turns with it.
    EXPECT_NEAR(t[2].Rate[1], angle.d, 1e-10) << i;
    EXPECT_NEAR(t[2].Accel[1], angle.dd, 1e-9) << i;
  }
}

// The bent-coupler four-bar with exact rates against the same four-bar with a straight
// coupler of the body's resultant, whose rates come from the closure of its own contour.
TEST_F(PassFixture, BentCouplerExactRatesEqualThoseOfTheStraightCoupler) {
  const double a = 1.0, c1 = 2.0, c2 = 1.5, gamma = -0.6, rocker = 2.5, gx = 3.5, gy = 0.4;
  Contour({10, 1, 2, 3, 11});
  Set(t[1], c1, 0.3);
  Set(t[2], c2, 0);
  Link(t[2], 1, 1, 1, 0, gamma);
  Set(t[3], rocker, 2.0);
  Set(t[11], std::hypot(gx, gy), std::atan2(-gy, -gx));
  Unknown(0, 1, 1);
  Unknown(1, 3, 1);
  c.TypeCode = 4;
  const double offset = std::atan2(c2 * std::sin(gamma), c1 + c2 * std::cos(gamma));
  const double coupler = std::hypot(c1 + c2 * std::cos(gamma), c2 * std::sin(gamma));
  for (int i = 0; i < 37; ++i) {
    const double th = kTwoPi * i / 36;
    Set(t[10], a, th);
    t[10].Rate[1] = 2.0;
    t[10].Accel[1] = -0.8;
    c.Failure = Close_Contur();
    ASSERT_EQ(Run(0, 1, i, 2), 1);
    ASSERT_EQ(c.Failure.Broken, 0) << i;
    std::vector<Vector> s(kVectorTableSize);
    s[10] = t[10];
    s[11] = t[11];
    Set(s[20], coupler, t[1].Value[1] + offset);
    s[3] = t[3];
    const std::vector<int32_t> straight{10, 20, 3, 11};
    ASSERT_TRUE(SolveContourRates(0, 4, straight.data(), 20, 3, 0, 1, 1, 3, s.data()));
    EXPECT_NEAR(t[1].Rate[1], s[20].Rate[1], 1e-10) << i;
    EXPECT_NEAR(t[1].Accel[1], s[20].Accel[1], 1e-9) << i;
    EXPECT_NEAR(t[3].Rate[1], s[3].Rate[1], 1e-10) << i;
    EXPECT_NEAR(t[3].Accel[1], s[3].Accel[1], 1e-9) << i;
    EXPECT_NEAR(t[2].Rate[1], s[20].Rate[1], 1e-10) << i;
  }
}

}  // namespace
