// Whole cycles of planar mechanisms solved by SolvePosition, checked against their closed
// forms: positions by geometry, rates and accelerations by differentiating the closed form
// by hand (implicit differentiation of the constraint), never against our own output.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_test_support.h"

#include "model/pi.h"

using enginetest::AngleDiff;
using enginetest::FourBarSample;
using enginetest::kOmega;
using enginetest::kPeriod;
using enginetest::kPositions;
using enginetest::Mechanism;
using enginetest::MemorySeriesScope;

namespace {

// Expected parameter value, rate and acceleration.
struct Expect {
  double value, rate, accel;
};

// Relative check with a floor: |got - want| <= tol * max(|want|, scale).
void Near(double got, double want, double scale, const char* what, int k, double tol = 1e-9) {
  EXPECT_LE(std::fabs(got - want), tol * std::max(std::fabs(want), scale))
      << what << " at position " << k << ": got " << got << " want " << want;
}
void NearAngle(double got, double want, const char* what, int k) {
  EXPECT_LE(std::fabs(AngleDiff(got, want)), 1e-9) << what << " at position " << k;
}

// ---- Four-bar: crank a (vector 1), coupler b (2), rocker from B to O4 (3), ground (4).
struct FourBarKinematics : FourBarSample {
  FourBarKinematics() : FourBarSample(kPositions, kPeriod) {}

  // Joint B: the intersection of the circles about A (radius b) and O4 (radius c); branch 1
  // puts B to the left of the chord from A to O4.
  void Joint(double th, int branch, double& bx, double& by) const {
    const double ax = a * std::cos(th), ay = a * std::sin(th);
    const double ex = d - ax, ey = -ay;  // chord A -> O4
    const double e = std::hypot(ex, ey);
    const double along = (b * b - c * c + e * e) / (2 * e);
    const double across = std::sqrt(b * b - along * along);
    const double side = branch == 1 ? 1.0 : -1.0;
    bx = ax + (along * ex - side * across * ey) / e;
    by = ay + (along * ey + side * across * ex) / e;
  }

  // Coupler angle b2 and rocker-vector angle b3 with their rates and accelerations, from
  // the loop a e1 + b e2 + c e3 = const differentiated once and twice.
  void Kinematics(double th, int branch, Expect& e2, Expect& e3) const {
    double bx, by;
    Joint(th, branch, bx, by);
    const double ax = a * std::cos(th), ay = a * std::sin(th);
    const double a2 = std::atan2(by - ay, bx - ax);
    const double a3 = std::atan2(-by, d - bx);
    const double w1 = kOmega;
    // Velocity: dot the derivative with e3 and with e2.
    const double w2 = -a * w1 * std::sin(a3 - th) / (b * std::sin(a3 - a2));
    const double w3 = -a * w1 * std::sin(a2 - th) / (c * std::sin(a2 - a3));
    // Acceleration (crank at constant speed): sum r (alpha'' perp - omega^2 e) = 0.
    // Dotted with e3: b e2'' sin(a3-a2) = a w1^2 cos(th-a3) + b w2^2 cos(a2-a3) + c w3^2.
    const double e2acc =
        (a * w1 * w1 * std::cos(th - a3) + b * w2 * w2 * std::cos(a2 - a3) + c * w3 * w3) / (b * std::sin(a3 - a2));
    const double e3acc =
        (a * w1 * w1 * std::cos(th - a2) + b * w2 * w2 + c * w3 * w3 * std::cos(a3 - a2)) / (c * std::sin(a2 - a3));
    e2 = {a2, w2, e2acc};
    e3 = {a3, w3, e3acc};
  }
};

class FourBarBranch : public ::testing::TestWithParam<int> {
 protected:
  MemorySeriesScope scope;
};

TEST_P(FourBarBranch, ExactCycleMatchesCircleIntersectionAndFreudenstein) {
  const int branch = GetParam();
  FourBarKinematics fb;
  Mechanism m = fb.Build(branch, 1);
  double coupler = 0, rocker = 0;  // the angles at the position before
  for (int k = 0; k < kPositions; ++k) {
    m.Solve(k);
    const double th = fb.Theta(m.Time(k));
    Expect e2, e3;
    fb.Kinematics(th, branch, e2, e3);
    ASSERT_EQ(m.model->Contours[1].Failure.Broken, 0) << k;
    NearAngle(m[2].Value[1], e2.value, "coupler angle", k);
    NearAngle(m[3].Value[1], e3.value, "rocker angle", k);
    // Freudenstein: K1 cos(phi) - K2 cos(theta) + K3 = cos(theta - phi), phi the rocker
    // angle at O4 (the vector from O4 to B).
    const double phi = m[3].Value[1] + kPi;
    const double k1 = fb.d / fb.a, k2 = fb.d / fb.c;
    const double k3 = (fb.a * fb.a - fb.b * fb.b + fb.c * fb.c + fb.d * fb.d) / (2 * fb.a * fb.c);
    EXPECT_NEAR(k1 * std::cos(phi) - k2 * std::cos(th) + k3, std::cos(th - phi), 1e-9) << k;
    Near(m[2].Rate[1], e2.rate, kOmega, "coupler rate", k);
    Near(m[3].Rate[1], e3.rate, kOmega, "rocker rate", k);
    Near(m[2].Accel[1], e2.accel, kOmega * kOmega, "coupler accel", k);
    Near(m[3].Accel[1], e3.accel, kOmega * kOmega, "rocker accel", k);
    // Angle continuity: between neighbouring positions an angle moves by much less than
    // half a turn, so a jump of a whole turn (which the closed form modulo a turn cannot
    // see) fails here.
    if (k > 0) {
      EXPECT_LT(std::fabs(m[2].Value[1] - coupler), kPi) << "coupler angle jumps at " << k;
      EXPECT_LT(std::fabs(m[3].Value[1] - rocker), kPi) << "rocker angle jumps at " << k;
    }
    coupler = m[2].Value[1];
    rocker = m[3].Value[1];
  }
}

INSTANTIATE_TEST_SUITE_P(Branches, FourBarBranch, ::testing::Values(1, 2));

TEST(FourBarClosedForm, HandDerivedRatesAgreeWithCentralDifferences) {
  // Guards the hand-derived formulas used above.
  FourBarKinematics fb;
  for (int branch = 1; branch <= 2; ++branch)
    for (double t : {0.01, 0.13, 0.27, 0.41}) {
      const double h = 1e-5;
      Expect e, ep, em, f;
      fb.Kinematics(fb.Theta(t), branch, e, f);
      fb.Kinematics(fb.Theta(t + h), branch, ep, f);
      fb.Kinematics(fb.Theta(t - h), branch, em, f);
      EXPECT_NEAR(AngleDiff(ep.value, em.value) / (2 * h), e.rate, 1e-5 * kOmega);
      EXPECT_NEAR((ep.rate - em.rate) / (2 * h), e.accel, 1e-5 * kOmega * kOmega);
    }
}

TEST(FourBar, FiniteDifferencesUseEachPositionsTimeStep) {
  MemorySeriesScope scope;
  FourBarKinematics fb;
  Mechanism m = fb.Build(1, 0);
  double prevAngle = 0, prevRate = 0;
  for (int k = 0; k < kPositions; ++k) {
    m.Solve(k);
    const double angle = m[3].Value[1];
    const double dt = m.Time(k) - (k > 0 ? m.Time(k - 1) : 0.0);
    if (k == 0) {
      EXPECT_DOUBLE_EQ(m[3].Rate[1], 0.0);
      EXPECT_DOUBLE_EQ(m[3].Accel[1], 0.0);
    } else {
      const double rate = (angle - prevAngle) / dt;
      Near(m[3].Rate[1], rate, kOmega, "difference rate", k);
      if (k == 1) {
        EXPECT_DOUBLE_EQ(m[3].Accel[1], 0.0);
      } else {
        Near(m[3].Accel[1], (rate - prevRate) / dt, kOmega * kOmega, "difference accel", k);
      }
      prevRate = rate;
    }
    prevAngle = angle;
  }
}

TEST(FourBar, ExactRatesAgreeWithFiniteDifferencesOverTheCycle) {
  MemorySeriesScope scope;
  FourBarKinematics fb;
  Mechanism exact = fb.Build(2, 1);
  Mechanism diff = fb.Build(2, 0);
  std::vector<Expect> ex(kPositions);
  for (int k = 0; k < kPositions; ++k) {
    exact.Solve(k);
    diff.Solve(k);
    ex[k] = {exact[2].Value[1], exact[2].Rate[1], exact[2].Accel[1]};
    EXPECT_NEAR(AngleDiff(diff[2].Value[1], exact[2].Value[1]), 0.0, 1e-12);
    // The backward difference is the rate at the middle of the step; its acceleration
    // is the acceleration one position back. Both to second order in the step.
    if (k >= 1) {
      const double mid = 0.5 * (ex[k].rate + ex[k - 1].rate);
      EXPECT_NEAR(diff[2].Rate[1], mid, 0.01 * kOmega) << k;
    }
    if (k >= 2) {
      EXPECT_NEAR(diff[2].Accel[1], ex[k - 1].accel, 0.05 * kOmega * kOmega) << k;
    }
  }
}

TEST(FourBar, VariantCodeSwitchesTheAssemblyBranchAtItsPositions) {
  MemorySeriesScope scope;
  FourBarKinematics fb;
  Mechanism m = fb.Build(3, 1);
  m.model->Contours[1].SwitchPos1 = 5;
  m.model->Contours[1].SwitchPos2 = 20;
  for (int k = 0; k < kPositions; ++k) {
    m.Solve(k);
    const int branch = (k <= 5 || k > 20) ? 1 : 2;
    EXPECT_EQ(m.model->Contours[1].VariantNow, branch) << k;
    Expect e2, e3;
    fb.Kinematics(fb.Theta(m.Time(k)), branch, e2, e3);
    NearAngle(m[3].Value[1], e3.value, "rocker angle", k);
    Near(m[3].Rate[1], e3.rate, kOmega, "rocker rate", k);
  }
}

// ---- Offset crank-slider: crank (1), rod (2, unknown angle), offset (3), slider (4,
// unknown length along -X). The slider's line is y = e.
struct CrankSliderKinematics {
  double a = 0.1, b = 0.35, e = 0.04, theta0 = 0.2;
  double Theta(double t) const { return theta0 + kOmega * t; }

  void Kinematics(double th, Expect& rod, Expect& slider) const {
    const double w = kOmega, eps = 0.0;
    const double sphi = (e - a * std::sin(th)) / b;
    const double phi = std::asin(sphi);  // branch 1: the slider on the +X side
    const double cphi = std::cos(phi);
    const double wphi = -a * w * std::cos(th) / (b * cphi);
    const double ephi = (a * std::sin(th) * w * w - a * std::cos(th) * eps + b * sphi * wphi * wphi) / (b * cphi);
    const double x = a * std::cos(th) + b * cphi;
    const double vx = -a * w * std::sin(th) - b * wphi * sphi;
    const double ax = -a * (eps * std::sin(th) + w * w * std::cos(th)) - b * (ephi * sphi + wphi * wphi * cphi);
    rod = {phi, wphi, ephi};
    slider = {x, vx, ax};
  }
};

TEST(CrankSlider, OffsetCycleMatchesClosedForm) {
  MemorySeriesScope scope;
  CrankSliderKinematics cs;
  Mechanism m(kPositions, kPeriod);
  m.SetVector(1, cs.a, cs.theta0);
  m.SetVector(2, cs.b, 0.0);
  m.SetVector(3, cs.e, -kHalfPi);
  m.SetVector(4, 0.4, kPi);
  m.AddArg(1, 1, [&](double t) { return cs.Theta(t); });
  m.AddArg(1, 4, [](double) { return kOmega; });
  m.AddArg(1, 7, [](double) { return 0.0; });
  m.AddContour(1, {1, 2, 3, 4}, 4, 0, 2, 1, 3, 1);
  for (int k = 0; k < kPositions; ++k) {
    m.Solve(k);
    Expect rod, slider;
    cs.Kinematics(cs.Theta(m.Time(k)), rod, slider);
    ASSERT_EQ(m.model->Contours[1].Failure.Broken, 0) << k;
    NearAngle(m[2].Value[1], rod.value, "rod angle", k);
    Near(m[4].Value[0], slider.value, cs.a, "slider position", k);
    Near(m[2].Rate[1], rod.rate, kOmega, "rod rate", k);
    Near(m[4].Rate[0], slider.rate, cs.a * kOmega, "slider velocity", k);
    Near(m[2].Accel[1], rod.accel, kOmega * kOmega, "rod accel", k);
    Near(m[4].Accel[0], slider.accel, cs.a * kOmega * kOmega, "slider accel", k);
  }
}

TEST(CrankSlider, RodTooShortForTheOffsetReportsTheMissingLength) {
  MemorySeriesScope scope;
  Mechanism m(kPositions, kPeriod);
  m.SetVector(1, 0.1, kHalfPi);
  m.SetVector(2, 0.05, 0.0);
  m.SetVector(3, 0.2, -kHalfPi);
  m.SetVector(4, 0.4, kPi);
  m.AddContour(1, {1, 2, 3, 4}, 4, 0, 2, 1, 3, 1);
  m.Solve(0);
  const Close_Contur& f = m.model->Contours[1].Failure;
  EXPECT_EQ(f.Broken, 1);
  EXPECT_EQ(f.Vector, 2);
  // Crank end at y = 0.1, slider line at y = 0.2: the rod needs 0.1, it has 0.05.
  EXPECT_NEAR(f.LengthChange, 0.05, 1e-12);
  EXPECT_TRUE(std::isfinite(m[2].Value[1]) && std::isfinite(m[4].Value[0]));
}

// ---- Slotted link: ground O4 -> O2 (1), crank O2 -> A (2, driven), slotted link A -> O4
// (3, length and angle unknown: two unknowns on one vector).
TEST(SlottedLink, CycleMatchesClosedForm) {
  MemorySeriesScope scope;
  const double d = 0.3, a = 0.12, th0 = 0.0;
  const double eps = 5.0;  // crank speeding up: its angular acceleration is not zero
  auto theta = [&](double t) { return th0 + kOmega * t + 0.5 * eps * t * t; };
  auto omega = [&](double t) { return kOmega + eps * t; };
  Mechanism m(kPositions, kPeriod);
  m.SetVector(1, d, kHalfPi);
  m.SetVector(2, a, th0);
  m.SetVector(3, 0.2, -kHalfPi);
  m.AddArg(2, 1, theta);
  m.AddArg(2, 4, omega);
  m.AddArg(2, 7, [&](double) { return eps; });
  m.AddContour(1, {1, 2, 3}, 3, 0, 3, 1, 1);
  for (int k = 0; k < kPositions; ++k) {
    m.Solve(k);
    const double t = m.Time(k), th = theta(t), w = omega(t);
    // p: from O4 to A; the slotted-link vector is -p.
    const double px = a * std::cos(th), py = d + a * std::sin(th);
    const double vx = -a * w * std::sin(th), vy = a * w * std::cos(th);
    const double qx = -a * eps * std::sin(th) - a * w * w * std::cos(th);
    const double qy = a * eps * std::cos(th) - a * w * w * std::sin(th);
    const double r = std::hypot(px, py);
    const double rd = (px * vx + py * vy) / r;
    const double rdd = (vx * vx + vy * vy + px * qx + py * qy) / r - rd * rd / r;
    const double ad = (px * vy - py * vx) / (r * r);
    const double add = (px * qy - py * qx) / (r * r) - 2 * ad * rd / r;
    Near(m[3].Value[0], r, d, "slot length", k);
    NearAngle(m[3].Value[1], std::atan2(-py, -px), "slot angle", k);
    Near(m[3].Rate[0], rd, d * kOmega, "slot length rate", k);
    Near(m[3].Rate[1], ad, kOmega, "slot angle rate", k);
    Near(m[3].Accel[0], rdd, d * kOmega * kOmega, "slot length accel", k);
    Near(m[3].Accel[1], add, kOmega * kOmega, "slot angle accel", k);
  }
}

// ---- Triangle with a driven actuator: link A -> B (1, angle unknown), actuator B -> C
// (2, driven length s with known rate and acceleration, angle unknown), ground C -> A (3).
TEST(ActuatorTriangle, KnownActuatorAccelerationEntersTheLinkAcceleration) {
  MemorySeriesScope scope;
  const double L = 1.0, d = 1.2;
  const double w = 3.0;
  auto s = [&](double t) { return 1.0 + 0.3 * std::sin(w * t); };
  auto sd = [&](double t) { return 0.3 * w * std::cos(w * t); };
  auto sdd = [&](double t) { return -0.3 * w * w * std::sin(w * t); };
  Mechanism m(kPositions, 2.0);
  m.SetVector(1, L, 1.0);
  m.SetVector(2, 1.0, -1.0);
  m.SetVector(3, d, kPi);
  m.AddArg(2, 0, s);
  m.AddArg(2, 3, sd);
  m.AddArg(2, 6, sdd);
  m.AddContour(1, {1, 2, 3}, 1, 1, 2, 1, 4);
  for (int k = 0; k < kPositions; ++k) {
    m.Solve(k);
    const double t = m.Time(k);
    const double S = s(t), Sd = sd(t), Sdd = sdd(t);
    // Joint B from the two circles; branch 1 puts it above the ground line.
    const double x = (L * L - S * S + d * d) / (2 * d), y = std::sqrt(L * L - x * x);
    const double xd = -S * Sd / d, xdd = -(Sd * Sd + S * Sdd) / d;
    const double yd = -x * xd / y, ydd = -(xd * xd + x * xdd + yd * yd) / y;
    const double a1d = (x * yd - y * xd) / (L * L);
    const double a1dd = (x * ydd - y * xdd) / (L * L);
    const double ux = d - x, uy = -y, uxd = -xd, uyd = -yd, uxdd = -xdd, uydd = -ydd;
    const double cr = ux * uyd - uy * uxd;
    const double a2d = cr / (S * S);
    const double a2dd = (ux * uydd - uy * uxdd) / (S * S) - 2 * cr * Sd / (S * S * S);
    NearAngle(m[1].Value[1], std::atan2(y, x), "link angle", k);
    NearAngle(m[2].Value[1], std::atan2(uy, ux), "actuator angle", k);
    Near(m[1].Rate[1], a1d, w, "link rate", k);
    Near(m[2].Rate[1], a2d, w, "actuator angle rate", k);
    Near(m[1].Accel[1], a1dd, w * w, "link accel", k);
    Near(m[2].Accel[1], a2dd, w * w, "actuator angle accel", k);
  }
}

}  // namespace
