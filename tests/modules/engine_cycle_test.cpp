// The refined engine cycle: its piston kinematics and inertia term against finite
// differences of the crank-slider's exact position, the gas force at top dead centre, and
// the inputs it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "model/pi.h"
#include "modules/calc/engine_cycle.h"

namespace {

// Positions of the crank-slider at crank angle a (0 at bottom dead centre), from geometry
// alone: the crank pin A = (r sin a, r cos a) and the piston pin B = (0, -x) on the
// cylinder axis, |AB| = l.
struct Geometry {
  double r, l, l1;
  double X(double a) const { return std::sqrt(l * l - r * r * std::sin(a) * std::sin(a)) - r * std::cos(a); }
  void Rod(double a, double& cx, double& cy, double& angle) const {
    const double ax = r * std::sin(a), ay = r * std::cos(a);
    const double bx = 0, by = -X(a);
    cx = ax + l1 * (bx - ax) / l;
    cy = ay + l1 * (by - ay) / l;
    angle = std::atan2(bx - ax, by - ay);  // from the axis, as the crank angle
  }
  // Reduced moment of inertia per unit crank rate, from central differences of positions.
  double Inertia(double a, double js, double mp, double mr) const {
    const double h = 1e-6;
    double c1x, c1y, b1, c2x, c2y, b2;
    Rod(a + h, c1x, c1y, b1);
    Rod(a - h, c2x, c2y, b2);
    const double dx = (X(a + h) - X(a - h)) / (2 * h);
    const double dcx = (c1x - c2x) / (2 * h), dcy = (c1y - c2y) / (2 * h);
    const double db = std::remainder(b1 - b2, kTwoPi) / (2 * h);
    return js * db * db + mp * dx * dx + mr * (dcx * dcx + dcy * dcy);
  }
};

TEST(EngineCycle, PistonKinematicsAreTheDerivativesOfTheExactPosition) {
  DVS1 d;
  d.PositionCount = 36;
  d.CrankLength = 0.05;
  d.RodLength = 0.2;
  ASSERT_TRUE(EngineCycle(d).ok());
  const Geometry g{0.05, 0.2, d.RodCentre};
  const double omega = d.Speed * kPi / 30;
  const double h = 1e-4;
  for (int i = 0; i < 36; ++i) {
    const double a = kTwoPi * i / 36;
    const double x0 = g.X(a), xp = g.X(a + h), xm = g.X(a - h);
    EXPECT_NEAR(d.Travel[i], x0 - (0.2 - 0.05), 1e-15) << i;
    EXPECT_NEAR(d.DxDa[i], (xp - xm) / (2 * h), 1e-9) << i;
    EXPECT_NEAR(d.D2xDa2[i], (xp - 2 * x0 + xm) / (h * h), 1e-7) << i;
    // The same in time at the uniform speed n.
    const double dt = h / omega;
    EXPECT_NEAR(d.Velocity[i], (xp - xm) / (2 * dt), 1e-9 * omega) << i;
    EXPECT_NEAR(d.Acceleration[i], (xp - 2 * x0 + xm) / (dt * dt), 1e-6 * omega * omega) << i;
  }
  // r = 0.05, l = 0.2: d2s/da2 is r - r^2/l at bottom dead centre, -(r + r^2/l) at top.
  EXPECT_NEAR(d.D2xDa2[0], 0.0375, 1e-15);
  EXPECT_NEAR(d.D2xDa2[18], -0.0625, 1e-15);
}

TEST(EngineCycle, InertiaTermIsTheDerivativeOfTheReducedInertia) {
  DVS1 d;
  d.PositionCount = 24;
  ASSERT_TRUE(EngineCycle(d).ok());
  const Geometry g{d.CrankLength, d.RodLength, d.RodCentre};
  const double js = d.RodInertia, mp = d.PistonMass, mr = d.RodMass;
  double scale = 0;
  for (int i = 0; i < 24; ++i) scale = std::max(scale, std::fabs(d.DiDa[i]));
  ASSERT_GT(scale, 0);
  const double h = 1e-4;
  for (int i = 0; i < 24; ++i) {
    const double a = kTwoPi * i / 24;
    const double fd = (g.Inertia(a + h, js, mp, mr) - g.Inertia(a - h, js, mp, mr)) / (2 * h);
    EXPECT_NEAR(d.DiDa[i], fd, 1e-5 * scale) << "position " << i;
  }
}

TEST(EngineCycle, GasForceAtTopDeadCentreIsTheCombustionPressure) {
  DVS1 d;  // Nr = 12: position 6 is top dead centre, past the ignition at 170 degrees
  ASSERT_TRUE(EngineCycle(d).ok());
  const double r = d.CrankLength, l = d.RodLength;
  const double stroke = 2 * r, clearance = stroke / (d.CompressionRatio - 1);
  auto travel = [&](double a) {
    return std::sqrt(l * l - r * r * std::sin(a) * std::sin(a)) - r * std::cos(a) - (l - r);
  };
  auto volume = [&](double a) { return stroke + clearance - travel(a); };
  const double pa = d.InitialPressure * 101325;
  const double closes = d.GasExchangePhase * kPi / 360, ignition = kPi - d.IgnitionAdvance * kPi / 180;
  const double pc = pa * std::pow(volume(closes) / volume(ignition), d.CompressionExponent);
  const double bore2 = d.Displacement * 2e-6 / (kPi * r);
  EXPECT_NEAR(d.GasForce[6], (d.PressureIncrease * pc - 101325) * kPi * bore2 / 4, 1e-9 * d.GasForce[6]);
  EXPECT_NEAR(d.GasTorque[6], 0.0, 1e-9 * d.GasForce[6]) << "no torque at a dead centre";
}

TEST(EngineCycle, RefusesInputsThatLeaveItUndefinedAndKeepsTheRecord) {
  const struct {
    const char* what;
    void (*set)(DVS1&);
  } cases[] = {
      {"Nr 0", [](DVS1& d) { d.PositionCount = 0; }},
      {"Nr 101", [](DVS1& d) { d.PositionCount = 101; }},
      {"compression ratio 1", [](DVS1& d) { d.CompressionRatio = 1; }},
      {"compression ratio 0.5", [](DVS1& d) { d.CompressionRatio = 0.5; }},
      {"crank 0", [](DVS1& d) { d.CrankLength = 0; }},
      {"rod as long as the crank", [](DVS1& d) { d.RodLength = d.CrankLength; }},
      {"speed 0", [](DVS1& d) { d.Speed = 0; }},
      {"negative volume", [](DVS1& d) { d.Displacement = -1; }},
  };
  for (const auto& c : cases) {
    DVS1 d;
    c.set(d);
    const DVS1 before = d;
    const ModuleOutcome r = EngineCycle(d);
    EXPECT_EQ(r.kind, ModuleOutcome::Refused) << c.what;
    EXPECT_FALSE(r.message.empty()) << c.what;
    EXPECT_EQ(std::memcmp(&d, &before, sizeof d), 0) << c.what;
  }
  DVS1 d;
  d.PositionCount = 100;
  EXPECT_TRUE(EngineCycle(d).ok()) << "100 positions fit the record";
}

TEST(EngineCycle, WithoutMassesTheSteadyStateIsUndefinedAndSaidSo) {
  DVS1 d;
  d.RodMass = d.PistonMass = d.RodInertia = 0;
  const ModuleOutcome r = EngineCycle(d);
  EXPECT_EQ(r.kind, ModuleOutcome::Failed);
  EXPECT_EQ(double(d.SteadySpeed), 0.0);
  EXPECT_EQ(double(d.SteadyPower), 0.0);
  for (int i = 0; i < d.PositionCount; ++i) EXPECT_TRUE(std::isfinite(d.GasTorque[i]));
}

}  // namespace
