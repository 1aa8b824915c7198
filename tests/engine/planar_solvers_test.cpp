// The planar contour solvers on small vector tables, and the finite differences.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/planar_solvers.h"
#include "model/pi.h"

namespace {

struct Table {
  std::vector<Vector> v = std::vector<Vector>(12);
  void Set(int i, double r, double a) {
    v[i].Value[0] = r;
    v[i].Value[1] = a;
  }
  // Sum of the listed vectors.
  void Sum(std::initializer_list<int> list, double& x, double& y) const {
    x = y = 0;
    for (int i : list) {
      x += v[i].Value[0] * std::cos(v[i].Value[1]);
      y += v[i].Value[0] * std::sin(v[i].Value[1]);
    }
  }
  Vector* data() { return v.data(); }
};

struct OneVectorCase {
  double x, y;  // sum of the known vectors
  double r, alpha;
};

class ClosingVector : public ::testing::TestWithParam<OneVectorCase> {};

TEST_P(ClosingVector, ClosesTheSumOfTheOtherVectors) {
  const OneVectorCase c = GetParam();
  Table t;
  t.Set(1, std::hypot(c.x, c.y), std::atan2(c.y, c.x));
  t.Set(2, 7.0, 7.0);
  const int32_t list[] = {1, 2};
  SolveContourOneVector(2, list, 2, t.data());
  EXPECT_NEAR(t.v[2].Value[0], c.r, 1e-12);
  EXPECT_NEAR(t.v[2].Value[1], c.alpha, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClosingVector,
                         ::testing::Values(OneVectorCase{0, 0, 0, -kHalfPi},  // nothing to close
                                           OneVectorCase{-1, 0, 1, 0},        // along +X
                                           OneVectorCase{1, 0, 1, kPi},       // along -X
                                           OneVectorCase{0, 2, 2, -kHalfPi},  // straight down
                                           OneVectorCase{0, -2, 2, kHalfPi},  // straight up
                                           OneVectorCase{3, 4, 5, std::atan2(-4, -3)},
                                           OneVectorCase{-3, 4, 5, std::atan2(-4, 3)},
                                           OneVectorCase{-3, -4, 5, std::atan2(4, 3)},
                                           OneVectorCase{3, -4, 5, std::atan2(4, -3)}));

TEST(TwoLengths, ClosesTheContourAlongBothDirections) {
  Table t;
  t.Set(1, 2.0, 0.4);
  t.Set(2, 1.5, 2.5);
  t.Set(3, 9.0, 0.3);  // unknown lengths i = 3, j = 4
  t.Set(4, 9.0, -1.2);
  const int32_t list[] = {1, 2, 3, 4};
  Close_Contur f;
  SolveContourTwoLengths(4, list, 3, 4, t.data(), f);
  double x, y;
  t.Sum({1, 2, 3, 4}, x, y);
  EXPECT_NEAR(x, 0.0, 1e-13);
  EXPECT_NEAR(y, 0.0, 1e-13);
  EXPECT_EQ(f.Broken, 0);
}

TEST(TwoLengths, SmallCrossSumStillGivesTheExactLength) {
  // Q tiny against P used to be rounded to r_i = 0; the exact length is Q / sin(delta).
  Table t;
  t.Set(1, 100.0, 1e-7);
  t.Set(3, 1.0, kHalfPi);
  t.Set(4, 1.0, 0.0);
  const int32_t list[] = {1, 3, 4};
  Close_Contur f;
  SolveContourTwoLengths(3, list, 3, 4, t.data(), f);
  double x, y;
  t.Sum({1, 3, 4}, x, y);
  EXPECT_NEAR(y, 0.0, 1e-15);
  EXPECT_NEAR(x, 0.0, 1e-12);
}

TEST(TwoLengths, ParallelOrOppositeVectorsReportAFailure) {
  for (double offset : {0.0, 1e-7, kPi, -kPi, kTwoPi}) {
    Table t;
    t.Set(1, 2.0, 0.0);
    t.Set(2, 1.0, kHalfPi);
    t.Set(3, 5.0, 0.7);
    t.Set(4, 5.0, 0.7 + offset);
    const int32_t list[] = {1, 2, 3, 4};
    Close_Contur f;
    SolveContourTwoLengths(4, list, 3, 4, t.data(), f);
    EXPECT_EQ(f.Broken, 1) << offset;
    EXPECT_EQ(f.Vector, 4);
    EXPECT_TRUE(std::isfinite(t.v[3].Value[0]) && std::isfinite(t.v[4].Value[0]));
    EXPECT_DOUBLE_EQ(t.v[4].Value[0], 0.0);
  }
}

TEST(LengthAngle, TooShortAngleVectorIsReportedAndLeftPerpendicular) {
  // Known vectors sum to (0, 3) across the length vector (along X); the angle vector
  // has r = 1, so |Q| = |r_A| + 2.
  Table t;
  t.Set(1, 3.0, kHalfPi);
  t.Set(2, 1.0, 0.3);  // angle vector
  t.Set(3, 4.0, 0.0);  // length vector
  const int32_t list[] = {1, 2, 3};
  Close_Contur f;
  SolveContourLengthAngle(3, list, 0, 3, 1, 2, 1, t.data(), f);
  EXPECT_EQ(f.Broken, 1);
  EXPECT_EQ(f.Vector, 2);
  EXPECT_NEAR(f.LengthChange, 2.0, 1e-12);
  EXPECT_NEAR(std::remainder(t.v[2].Value[1] - (-kHalfPi), kTwoPi), 0.0, 1e-12);
}

TEST(LengthAngle, BothBranchesCloseTheContour) {
  for (int branch : {1, 2}) {
    Table t;
    t.Set(1, 1.0, 1.0);
    t.Set(2, 2.0, 0.0);  // angle vector (r = 2)
    t.Set(3, 0.0, 0.2);  // length vector along 0.2 rad
    const int32_t list[] = {1, 2, 3};
    Close_Contur f;
    f.Broken = 1;
    SolveContourLengthAngle(3, list, 1, 2, 0, 3, branch, t.data(), f);
    EXPECT_EQ(f.Broken, 0);
    double x, y;
    t.Sum({1, 2, 3}, x, y);
    EXPECT_NEAR(x, 0.0, 1e-13) << branch;
    EXPECT_NEAR(y, 0.0, 1e-13) << branch;
  }
}

TEST(TwoAngles, ThreeFourFiveTriangle) {
  // Chord of length 5 along +X: a + b = (5, 0).
  Table t;
  t.Set(1, 5.0, kPi);  // the other vector: -chord
  t.Set(2, 3.0, 0.0);
  t.Set(3, 4.0, 0.0);
  const int32_t list[] = {1, 2, 3};
  Close_Contur f;
  SolveContourTwoAngles(3, list, 2, 3, 1, t.data(), f);
  EXPECT_EQ(f.Broken, 0);
  EXPECT_NEAR(t.v[2].Value[1], 2 * std::atan(0.5), 1e-12);
  EXPECT_NEAR(t.v[3].Value[1], -2 * std::atan(1.0 / 3.0), 1e-12);
  double x, y;
  t.Sum({1, 2, 3}, x, y);
  EXPECT_NEAR(x, 0.0, 1e-13);
  EXPECT_NEAR(y, 0.0, 1e-13);
}

// A triangle that cannot close names a side and the least change of its length that closes
// it, worked out by hand: for sides a, b over a chord d, d - (a + b) when the chord is too
// long for both, |a - b| - d (shortening the longer side) when one side is too long for the
// other and the chord. The change so applied closes the triangle, a change a little smaller
// does not, and the open contour as solved closes through the side named lengthened by it.
TEST(TwoAngles, ImpossibleTrianglesNameTheLeastChangeThatCloses) {
  struct Case {
    const char* what;
    double ra, rb, c;
    int vector;  // 2 = a, 3 = b
    double change;
  };
  const Case cases[] = {
      {"chord too long for both", 1, 1, 3, 2, 3.0 - (1 + 1)},
      {"a too long", 5, 1, 2, 2, -((5 - 1) - 2.0)},
      {"b too long", 1, 5, 2, 3, -((5 - 1) - 2.0)},
      // A crank and rocker whose rocker is 0.05 m too long at this position.
      {"a too long by 0.05 m", 0.30, 0.05, 0.20, 2, -((0.30 - 0.05) - 0.20)},
      {"b too long by 0.05 m", 0.05, 0.30, 0.20, 3, -((0.30 - 0.05) - 0.20)},
      {"chord too long by 0.05 m", 0.10, 0.05, 0.20, 2, 0.20 - (0.10 + 0.05)},
      {"no chord, a shorter", 1, 2, 0, 2, 2.0 - 1},
      {"a of no length, b past the chord's end", 0, 3, 2, 2, 3.0 - 2},
      {"b of no length, a short of it", 2, 0, 3, 3, 3.0 - 2},
  };
  auto solve = [](double ra, double rb, double c, Table& t, Close_Contur& f) {
    t.Set(1, c, kPi + 0.3);
    t.Set(2, ra, 0.0);
    t.Set(3, rb, 0.0);
    const int32_t list[] = {1, 2, 3};
    f = Close_Contur();
    SolveContourTwoAngles(3, list, 2, 3, 1, t.data(), f);
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.what);
    Table t;
    Close_Contur f;
    solve(cs.ra, cs.rb, cs.c, t, f);
    ASSERT_EQ(f.Broken, 1);
    EXPECT_EQ(f.Vector, cs.vector);
    const double change = f.LengthChange;
    EXPECT_NEAR(change, cs.change, 1e-12);
    // The open contour closes through the side named, lengthened along its direction.
    double x, y;
    t.Sum({1, 2, 3}, x, y);
    x += change * std::cos(t.v[cs.vector].Value[1]);
    y += change * std::sin(t.v[cs.vector].Value[1]);
    EXPECT_NEAR(x, 0.0, 1e-12);
    EXPECT_NEAR(y, 0.0, 1e-12);
    // The change closes the triangle (a hair past it, as rounding decides at the limit
    // itself), nine tenths of it does not.
    auto changed = [&](double by) {
      const double ra = cs.vector == 2 ? cs.ra + by : cs.ra, rb = cs.vector == 3 ? cs.rb + by : cs.rb;
      Table u;
      Close_Contur g;
      solve(ra, rb, cs.c, u, g);
      return g.Broken;
    };
    EXPECT_EQ(changed(cs.change * (1 + 1e-12)), 0);
    EXPECT_EQ(changed(cs.change * 0.9), 1);
  }
}

TEST(TwoAngles, EqualLengthsOnAZeroChordFoldBack) {
  Table t;
  t.Set(1, 0.0, 0.0);
  t.Set(2, 2.0, 0.7);
  t.Set(3, 2.0, 0.0);
  const int32_t list[] = {1, 2, 3};
  Close_Contur f;
  SolveContourTwoAngles(3, list, 2, 3, 1, t.data(), f);
  EXPECT_EQ(f.Broken, 0);
  EXPECT_NEAR(t.v[2].Value[1], 0.7, 1e-12);
  EXPECT_NEAR(t.v[3].Value[1], 0.7 - kPi, 1e-12);
}

TEST(AngleSweep, StepCountIsTakenInExtendedPrecision) { EXPECT_EQ(AngleSweepStepCount(), 359); }

// Two coupled contours: contour 1 holds A1 (vector 1, swept), A2 (2) and A3 (3) with the
// ground vector 4; contour 2 holds B2 (5, its angle follows A3 plus 0.5 rad), K (6, closing)
// and the ground vector 7. The sweep must find an A1 at which K has its given length.
TEST(AngleSweep, FindsTheSweepAngleAtWhichTheNextContourCloses) {
  static double offset = 0.5;
  auto follow = [](int, int v, int p, Vector* t) { t[v].Value[p] = t[t[v].LinkSource[p]].Value[p] + offset; };
  Table t;
  t.Set(1, 1.0, 0.0);
  t.Set(2, 2.5, 1.0);
  t.Set(3, 2.0, -1.0);
  t.Set(4, 3.0, kPi);
  t.Set(5, 1.0, 0.0);
  t.Set(6, 0.0, 0.0);
  t.Set(7, 2.0, kHalfPi);
  t.v[5].LinkSource[1] = 3;
  t.v[5].LinkSourceParam[1] = 1;
  // Given K length: the one reached when A1 lies 69 sweep steps from its start.
  {
    Table ref = t;
    ref.v[1].Value[1] = 69 * kDegree;
    const int32_t c1[] = {1, 2, 3, 4};
    Close_Contur f;
    SolveContourTwoAngles(4, c1, 2, 3, 1, ref.data(), f);
    follow(1, 5, 1, ref.data());
    const int32_t c2[] = {5, 6, 7};
    SolveContourOneVector(3, c2, 6, ref.data());
    t.v[6].Value[0] = ref.v[6].Value[0];
  }
  const double given = t.v[6].Value[0];
  const int32_t c1[] = {1, 2, 3, 4};
  const int32_t c2[] = {5, 6, 7};
  ED_IZM units;  // lengths shown to 3 digits: the sweep accepts 0.001
  Close_Contur f1, f2;
  SolveContourAngleSweep(4, c1, 3, c2, 1, 2, 3, 0, 5, 6, 1, t.data(), units, f1, f2, +follow);
  EXPECT_EQ(f1.Broken, 0);
  EXPECT_EQ(f2.Broken, 0);
  EXPECT_NEAR(t.v[1].Value[1], 69 * kDegree, 1e-12);
  EXPECT_NEAR(t.v[6].Value[0], given, 1e-9);
  double x, y;
  t.Sum({1, 2, 3, 4}, x, y);
  EXPECT_NEAR(std::hypot(x, y), 0.0, 1e-12);
  t.Sum({5, 6, 7}, x, y);
  EXPECT_NEAR(std::hypot(x, y), 0.0, 1e-12);
}

TEST(AngleSweep, WithoutAFollowerTheContourIsNotClosed) {
  Table t;
  t.Set(1, 1.0, 0.3);
  const int32_t c1[] = {1, 2, 3, 4};
  const int32_t c2[] = {5, 6, 7};
  ED_IZM units;
  Close_Contur f1, f2;
  auto noop = [](int, int, int, Vector*) {};
  SolveContourAngleSweep(4, c1, 3, c2, 1, 2, 3, 0, 5, 6, 1, t.data(), units, f1, f2, +noop);
  EXPECT_EQ(f1.Broken, 1);
  EXPECT_DOUBLE_EQ(t.v[1].Value[1], 0.3);
}

struct DiffCase {
  double newV, oldV, rate0, accel0, dt, rate, accel;
};

class FiniteDifferences : public ::testing::TestWithParam<DiffCase> {};

TEST_P(FiniteDifferences, RateAndAcceleration) {
  const DiffCase c = GetParam();
  double rate = c.rate0, accel = c.accel0;
  FiniteDifference(c.newV, c.oldV, rate, accel, c.dt);
  EXPECT_DOUBLE_EQ(rate, c.rate);
  EXPECT_DOUBLE_EQ(accel, c.accel);
}

INSTANTIATE_TEST_SUITE_P(Cases, FiniteDifferences,
                         ::testing::Values(DiffCase{2.0, 1.0, 3.0, 4.0, 0.0, 3.0, 4.0},       // no step: unchanged
                                           DiffCase{2.0, 1.0, 3.0, 4.0, 5e-9, 3.0, 4.0},      // step below 1e-8
                                           DiffCase{1.0, 1.0, 0.5, 9.0, 0.1, 0.0, -5.0},      // standing still
                                           DiffCase{1.5, 1.0, 4.0, 0.0, 0.1, 5.0, 10.0},      // plain difference
                                           DiffCase{1e6, 0.0, 2.0, 7.0, 0.01, 2.0, 0.0},      // rate 1e8: not taken
                                           DiffCase{-1.0, 0.0, 0.0, 0.0, -0.5, 2.0, -4.0}));  // negative step

}  // namespace
