// Exact rates of contour unknowns and the determinant solver.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/contour_rates.h"
#include "model/pi.h"

namespace {

TEST(CramerSolve, TwoUnknowns) {
  // 2x + y = -s0 = 5, x - 3y = -s1 = -1  ->  x = 2, y = 1
  const double m[3][3] = {{2, 1, 0}, {1, -3, 0}, {0, 0, 0}};
  double x0 = 0, x1 = 0, x2 = 42;
  EXPECT_TRUE(CramerSolve(0, x0, x1, x2, m, -5, 1, 0));
  EXPECT_DOUBLE_EQ(x0, 2.0);
  EXPECT_DOUBLE_EQ(x1, 1.0);
  EXPECT_EQ(x2, 42.0);
}

TEST(CramerSolve, SingularTwoUnknownsKeepOldValues) {
  const double m[3][3] = {{1, 2, 0}, {2, 4, 0}, {0, 0, 0}};
  double x0 = 7, x1 = 8, x2 = 9;
  EXPECT_FALSE(CramerSolve(0, x0, x1, x2, m, 1, 1, 0));
  EXPECT_EQ(x0, 7.0);
  EXPECT_EQ(x1, 8.0);
}

TEST(CramerSolve, ThreeUnknowns) {
  const double m[3][3] = {{1, 2, 3}, {0, 1, 4}, {5, 6, 0}};
  const double x[3] = {1, -2, 0.5};
  double s[3];
  for (int i = 0; i < 3; ++i) s[i] = -(m[i][0] * x[0] + m[i][1] * x[1] + m[i][2] * x[2]);
  double x0 = 0, x1 = 0, x2 = 0;
  EXPECT_TRUE(CramerSolve(1, x0, x1, x2, m, s[0], s[1], s[2]));
  EXPECT_NEAR(x0, 1.0, 1e-14);
  EXPECT_NEAR(x1, -2.0, 1e-14);
  EXPECT_NEAR(x2, 0.5, 1e-14);
}

TEST(CramerSolve, AllDeterminantsZeroKeepOldValuesAndReport) {
  const double m[3][3] = {{1, 2, 3}, {2, 4, 6}, {1, 1, 1}};  // rank 2
  double x0 = 7, x1 = 8, x2 = 9;
  EXPECT_FALSE(CramerSolve(1, x0, x1, x2, m, 0, 0, 0));
  EXPECT_EQ(x0, 7.0);
  EXPECT_EQ(x1, 8.0);
  EXPECT_EQ(x2, 9.0);
}

TEST(CramerSolve, NearlySingularThreeUnknownsAreBounded) {
  const double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 0}};  // D = 0
  double x0 = 0, x1 = 0, x2 = 0;
  // s = (0, 0, 1): D0 = D1 = 0, D2 = det with column 2 = s -> 1; T = 1.
  EXPECT_TRUE(CramerSolve(1, x0, x1, x2, m, 0, 0, 1));
  EXPECT_DOUBLE_EQ(x2, -1e5);
  EXPECT_EQ(x0, 0.0);
}

// One vector (3) with unknown r and alpha closes two known moving vectors: its rates are
// minus the known velocity expressed along and across it.
TEST(ContourRates, ClosingVectorTakesMinusTheKnownVelocity) {
  std::vector<Vector> t(5);
  auto set = [&](int v, double r, double a, double rd, double ad, double rdd, double add) {
    t[v].Value[0] = r, t[v].Value[1] = a;
    t[v].Rate[0] = rd, t[v].Rate[1] = ad;
    t[v].Accel[0] = rdd, t[v].Accel[1] = add;
  };
  set(1, 1.0, 0.3, 0.5, 2.0, 0.1, -1.0);
  set(2, 2.0, 1.7, -0.2, 0.5, 0.3, 0.7);
  // Vector 3 closes them.
  double x = 0, y = 0;
  for (int v : {1, 2}) {
    x += t[v].Value[0] * std::cos(t[v].Value[1]);
    y += t[v].Value[0] * std::sin(t[v].Value[1]);
  }
  set(3, std::hypot(x, y), std::atan2(-y, -x), 99, 99, 99, 99);
  const int32_t list[] = {1, 2, 3};
  ASSERT_TRUE(SolveContourRates(0, 3, list, 3, 3, 0, 0, 1, 3, t.data()));
  // Known velocity and acceleration of the end of 1 + 2 (full derivatives).
  double sx = 0, sy = 0, ax = 0, ay = 0;
  for (int v : {1, 2}) {
    const double r = t[v].Value[0], a = t[v].Value[1];
    const double rd = t[v].Rate[0], ad = t[v].Rate[1], rdd = t[v].Accel[0], add = t[v].Accel[1];
    sx += rd * std::cos(a) - r * ad * std::sin(a);
    sy += rd * std::sin(a) + r * ad * std::cos(a);
    ax += rdd * std::cos(a) - 2 * rd * ad * std::sin(a) - r * add * std::sin(a) - r * ad * ad * std::cos(a);
    ay += rdd * std::sin(a) + 2 * rd * ad * std::cos(a) + r * add * std::cos(a) - r * ad * ad * std::sin(a);
  }
  const double a3 = t[3].Value[1], r3 = t[3].Value[0];
  EXPECT_NEAR(t[3].Rate[0], -(sx * std::cos(a3) + sy * std::sin(a3)), 1e-13);
  EXPECT_NEAR(r3 * t[3].Rate[1], sx * std::sin(a3) - sy * std::cos(a3), 1e-13);
  // Vector 3 is -(1 + 2): its second derivative is minus the known acceleration.
  const double rd = t[3].Rate[0], ad = t[3].Rate[1], rdd = t[3].Accel[0], add = t[3].Accel[1];
  const double bx =
      rdd * std::cos(a3) - 2 * rd * ad * std::sin(a3) - r3 * add * std::sin(a3) - r3 * ad * ad * std::cos(a3);
  const double by =
      rdd * std::sin(a3) + 2 * rd * ad * std::cos(a3) + r3 * add * std::cos(a3) - r3 * ad * ad * std::sin(a3);
  EXPECT_NEAR(bx, -ax, 1e-12);
  EXPECT_NEAR(by, -ay, 1e-12);
}

// A spatial model with two unknown lengths: a horizontal crank turning about the vertical
// axis (azimuth theta) closed by a slider along X and a slider along Z. The lengths are
// s2 = -r cos theta and s3 = -r sin theta; the Y equation is empty, so the rates come
// from the X and Z components.
TEST(ContourRates, SpatialTwoUnknownsUseTheSpatialComponents) {
  const double r = 0.2, w = 3.0, e = -1.5;
  for (double theta : {0.3, 1.2, 2.5, 4.0, 5.5}) {
    std::vector<Vector> t(4);
    t[1].Value[0] = r, t[1].Value[1] = 0.0, t[1].Value[2] = theta;
    t[1].Rate[2] = w, t[1].Accel[2] = e;
    t[2].Value[0] = -r * std::cos(theta);                           // along X: alpha 0, beta 0
    t[3].Value[0] = -r * std::sin(theta), t[3].Value[2] = kHalfPi;  // along Z
    const int32_t list[] = {1, 2, 3};
    ASSERT_TRUE(SolveContourRates(1, 3, list, 2, 3, 0, 0, 0, 3, t.data())) << theta;
    EXPECT_NEAR(t[2].Rate[0], r * std::sin(theta) * w, 1e-12) << theta;
    EXPECT_NEAR(t[3].Rate[0], -r * std::cos(theta) * w, 1e-12) << theta;
    EXPECT_NEAR(t[2].Accel[0], r * std::cos(theta) * w * w + r * std::sin(theta) * e, 1e-12) << theta;
    EXPECT_NEAR(t[3].Accel[0], r * std::sin(theta) * w * w - r * std::cos(theta) * e, 1e-12) << theta;
  }
}

// The same equations give the planar answer when a spatial contour lies in the XY plane.
TEST(ContourRates, SpatialContourInTheXYPlaneMatchesThePlanarRates) {
  std::vector<Vector> planar(4), spatial(4);
  for (auto* t : {&planar, &spatial}) {
    (*t)[1].Value[0] = 0.3, (*t)[1].Value[1] = 0.8, (*t)[1].Rate[1] = 2.0, (*t)[1].Accel[1] = 0.5;
    (*t)[2].Value[0] = 0.5, (*t)[2].Value[1] = 2.9;
    (*t)[3].Value[0] = 0.4, (*t)[3].Value[1] = -1.3;
  }
  const int32_t list[] = {1, 2, 3};
  ASSERT_TRUE(SolveContourRates(0, 3, list, 2, 3, 0, 1, 1, 3, planar.data()));
  ASSERT_TRUE(SolveContourRates(1, 3, list, 2, 3, 0, 1, 1, 3, spatial.data()));
  for (int v : {2, 3}) {
    EXPECT_NEAR(spatial[v].Rate[1], planar[v].Rate[1], 1e-12) << v;
    EXPECT_NEAR(spatial[v].Accel[1], planar[v].Accel[1], 1e-12) << v;
  }
}

TEST(ContourRates, OneSlotWritesNothing) {
  std::vector<Vector> t(4);
  t[2].Rate[0] = 5.0;
  const int32_t list[] = {1, 2};
  EXPECT_TRUE(SolveContourRates(0, 2, list, 2, 0, 0, 0, 3, 3, t.data()));
  EXPECT_DOUBLE_EQ(t[2].Rate[0], 5.0);
}

TEST(ContourRates, SingularSystemLeavesRatesAndReports) {
  // Two unknown lengths along the same direction: the system has no unique solution.
  std::vector<Vector> t(4);
  t[1].Value[0] = 1.0, t[1].Value[1] = 0.5, t[1].Rate[1] = 1.0;
  t[2].Value[0] = 1.0, t[2].Value[1] = 0.2, t[2].Rate[0] = 11.0;
  t[3].Value[0] = 1.0, t[3].Value[1] = 0.2, t[3].Rate[0] = 12.0;
  const int32_t list[] = {1, 2, 3};
  EXPECT_FALSE(SolveContourRates(0, 3, list, 2, 3, 0, 0, 0, 3, t.data()));
  EXPECT_DOUBLE_EQ(t[2].Rate[0], 11.0);
  EXPECT_DOUBLE_EQ(t[3].Rate[0], 12.0);
}

}  // namespace
