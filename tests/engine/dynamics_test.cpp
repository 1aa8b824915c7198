// Reduced loads, reduced inertia and spring force against closed-form linkages.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/dynamics.h"
#include "engine/engine_state.h"
#include "engine_test_support.h"
#include "linkage_fixtures.h"
#include "model/model_document.h"
#include "model/series.h"
#include "tests/support/temp_folder.h"

using fixture::CrankSlider;
using fixture::Cross;
using fixture::Dot;
using fixture::E;
using fixture::FourBar;
using fixture::FourBarLoads;
using fixture::kGravity;
using fixture::N;
using fixture::Reduce;
using fixture::Rig;
using fixture::V2;
using fixture::WriteSeries;

namespace {

// The positions of the closed-form linkages and their times.
constexpr int kLoadPositions = 24;
double LoadTime(int pos) { return pos * 0.13; }

FourBar MakeFourBar(Rig& rig) {
  FourBar fb;
  rig.AddContour(1, {1, 2, 3, 4}, 4);
  return fb;
}

}  // namespace

TEST(ReducedLoads, InertiaSumEqualsClosedFormKineticEnergyOfFourBar) {
  Rig rig;
  rig.ctx->Settings.GravityAxis = -2;
  FourBar fb = MakeFourBar(rig);
  for (int pos = 0; pos < kLoadPositions; ++pos) {
    fb.At(LoadTime(pos));
    fb.Write(rig);
    Reduce(rig, pos);
    const double expected = fb.TwiceKinetic();
    EXPECT_NEAR(rig.modelLoads->ReducedSum2, expected, 1e-9 * expected) << "position " << pos;
    EXPECT_EQ(double{rig.modelLoads->ReducedLoads.Sum2}, double{rig.modelLoads->ReducedSum2});
    EXPECT_EQ(double{rig.modelLoads->DynParams.Indicators.Inertia}, double{rig.modelLoads->ReducedSum2});
  }
}

TEST(ReducedLoads, InertiaSumEqualsClosedFormKineticEnergyOfCrankSlider) {
  Rig rig;
  rig.ctx->Settings.GravityAxis = -2;
  rig.AddContour(1, {1, 2, 3, 4}, 3);
  CrankSlider cs;
  for (int pos = 0; pos < kLoadPositions; ++pos) {
    cs.At(LoadTime(pos));
    cs.Write(rig);
    Reduce(rig, pos);
    const double expected = cs.TwiceKinetic();
    EXPECT_NEAR(rig.modelLoads->ReducedSum2, expected, 1e-9 * expected) << "position " << pos;
  }
}

// Driving power -(Sum1 + Sum3) plus the power of the applied loads equals the rate of change
// of kinetic plus potential energy, both taken from the closed-form motion.
TEST(ReducedLoads, PowerBalanceHoldsAtEveryPositionOfFourBar) {
  velt_test::TempFolder dir;
  Rig rig;
  rig.ctx->Settings.GravityAxis = -2;
  FourBar fb = MakeFourBar(rig);
  FourBarLoads loads;
  loads.Install(rig, dir.path(), kLoadPositions);
  const double h = 1e-5;
  for (int pos = 0; pos < kLoadPositions; ++pos) {
    const double t = LoadTime(pos);
    FourBar before = fb, after = fb;
    before.At(t - h);
    after.At(t + h);
    const double energyRate =
        (0.5 * after.TwiceKinetic() + after.Potential() - 0.5 * before.TwiceKinetic() - before.Potential()) / (2 * h);
    fb.At(t);
    fb.Write(rig);
    Reduce(rig, pos);
    const Dinam& d = *rig.modelLoads;
    const double applied = loads.Power(fb, pos);
    EXPECT_NEAR(d.ReducedSum1, applied, 1e-9 * std::fabs(applied) + 1e-9) << "position " << pos;
    const double driving = d.DynParams.Indicators.Load;
    EXPECT_NEAR(driving, -(double{d.ReducedSum1} + d.ReducedSum3), 1e-12 * (std::fabs(driving) + 1));
    EXPECT_NEAR(driving + applied, energyRate, 1e-6 * (std::fabs(energyRate) + 1)) << "position " << pos;
    EXPECT_EQ(double{d.ReducedLoads.Sum1}, double{d.ReducedSum1});
    EXPECT_EQ(double{d.ReducedLoads.Sum3}, double{d.ReducedSum3});
  }
}

TEST(ReducedLoads, PowerBalanceHoldsAtEveryPositionOfCrankSlider) {
  velt_test::TempFolder dir;
  Rig rig;
  rig.ctx->Settings.GravityAxis = -2;
  rig.AddContour(1, {1, 2, 3, 4}, 3);
  // Gas force on the slider along the guide vector (pointing to -X), varying per position.
  std::vector<double> values;
  for (int i = 0; i < kLoadPositions; ++i) values.push_back(300.0 - 10.0 * i);
  Dinam& d = *rig.modelLoads;
  d.ForceCount = 1;
  WriteSeries(rig, d.Forces[0], dir.path(), "gas", values);
  d.Forces[0].ApplVector = 3;
  d.Forces[0].DirVector = 4;
  CrankSlider cs;
  const double h = 1e-5;
  auto energy = [&](double t) {
    CrankSlider c = cs;
    c.At(t);
    double u = 0;
    for (int i = 0; i < 3; ++i) u += c.mass[i].m * kGravity * c.Centre(i).p.y;
    return 0.5 * c.TwiceKinetic() + u;
  };
  for (int pos = 0; pos < kLoadPositions; ++pos) {
    const double t = LoadTime(pos);
    const double energyRate = (energy(t + h) - energy(t - h)) / (2 * h);
    cs.At(t);
    cs.Write(rig);
    Reduce(rig, pos);
    const double applied = -values[pos] * cs.xd;  // the force points along -X
    EXPECT_NEAR(d.ReducedSum1, applied, 1e-9 * std::fabs(applied) + 1e-9);
    EXPECT_NEAR(d.DynParams.Indicators.Load + applied, energyRate, 1e-6 * (std::fabs(energyRate) + 1))
        << "position " << pos;
  }
}

// A run of a document opens each load series once, reads every position from it, and
// closes the series it opened when it ends; a series a window holds open read-write stays
// open, and an edit of it made during the run is read at the next position.
TEST(ReducedLoads, ARunOpensItsLoadSeriesOnceAndClosesThemAtItsEnd) {
  velt_test::TempFolder dir;
  auto doc = std::make_unique<ModelDocument>();
  doc->SetFolder(dir.path());
  Rig rig;
  rig.ctx = std::make_unique<SolveContext>(*doc);
  rig.AddContour(1, {1, 2, 3, 4}, 3);
  std::vector<double> gas, push;
  for (int i = 0; i < kLoadPositions; ++i) {
    gas.push_back(300.0 - 10.0 * i);
    push.push_back(50.0 + i);
  }
  Dinam& d = *rig.modelLoads;
  d.ForceCount = 2;
  WriteSeries(rig, d.Forces[0], dir.path(), "gas", gas);
  WriteSeries(rig, d.Forces[1], dir.path(), "push", push);
  for (Force_1* f : {&d.Forces[0], &d.Forces[1]}) {
    f->ApplVector = 3;
    f->DirVector = 4;
  }
  SeriesStore& store = doc->Series();
  ASSERT_TRUE(ArgRecOpen(store, d.Forces[1], SeriesReadWrite));  // a window edits it
  CrankSlider cs;
  for (int pos = 0; pos < kLoadPositions; ++pos) {
    if (pos == 5) {
      d.Forces[1].Curve.CurDefined = 1;
      d.Forces[1].Curve.CurY = 1000.0;
      ASSERT_TRUE(ArgRecWrite(store, d.Forces[1], SeriesOpPut, 6, kLoadPositions));
    }
    cs.At(LoadTime(pos));
    cs.Write(rig);
    Reduce(rig, pos);
    const double force = gas[pos] + (pos == 6 ? 1000.0 : push[pos]);
    const double applied = -force * cs.xd;
    EXPECT_NEAR(d.ReducedSum1, applied, 1e-9 * std::fabs(applied) + 1e-9) << "position " << pos;
    EXPECT_EQ(ArgRecState(store, d.Forces[0]), SeriesState::ReadOnly);
  }
  EXPECT_TRUE(rig.ctx->Problems.Empty());
  rig.ctx.reset();
  EXPECT_EQ(ArgRecState(store, d.Forces[0]), SeriesState::Closed);
  EXPECT_EQ(ArgRecState(store, d.Forces[1]), SeriesState::ReadWrite);
}

// A pendulum: one vector of angle th turning at w, e with a point mass at radius rho.
TEST(ReducedLoads, GravityFollowsTheConfiguredAxis) {
  const double m = 2.0, rho = 0.4, th = 0.7, w = 1.3, e = -0.6;
  const V2 v = (rho * w) * N(th);
  const double inertiaPower = -m * rho * rho * w * e;  // -m a . v
  struct Case {
    int axis;
    int spatial;
    double gravityPower;
  } cases[] = {
      {-2, 0, -m * kGravity * v.y},
      {2, 0, m * kGravity * v.y},
      {1, 0, m * kGravity * v.x},
      {-1, 0, -m * kGravity * v.x},
      {3, 0, 0.0},
      {0, 0, 0.0},  // axis 0: no gravity
      {-3, 0, 0.0},
      {0, 1, 0.0},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.ctx->Settings.GravityAxis = c.axis;
    rig.AddContour(1, {1}, 0);
    rig.SetPlanar(1, 1.0, th, w, e);
    rig.SetMass(1, m, rho, 0, 0);
    Reduce(rig, 0, c.spatial);
    EXPECT_TRUE(std::isfinite(rig.modelLoads->ReducedSum3));
    EXPECT_NEAR(rig.modelLoads->ReducedSum3, inertiaPower + c.gravityPower, 1e-12)
        << "axis " << c.axis << " spatial " << c.spatial;
  }
}

// A spatial vector turning in the horizontal plane (beta) with gravity along +Z.
TEST(ReducedLoads, SpatialModelUsesBetaTermsAndZComponents) {
  const double m = 1.5, rho = 0.3, psi = 0.4, wb = 2.0, eb = 0.5, jy = 0.07;
  Rig rig;
  rig.ctx->Settings.GravityAxis = 3;
  rig.AddContour(1, {1}, 0);
  Vector& v = rig.table[1];
  v.Value[0] = 1.0;
  v.Value[1] = 0;
  v.Value[2] = psi;
  v.Rate[2] = wb;
  v.Accel[2] = eb;
  rig.SetMass(1, m, rho, 0, 0);
  v.MassProps.Inertia[1] = jy;
  Reduce(rig, 0, 1);
  // Centre at rho (cos psi, 0, sin psi): v = rho wb (-sin psi, 0, cos psi).
  const double vz = rho * wb * std::cos(psi);
  EXPECT_NEAR(rig.modelLoads->ReducedSum2, m * rho * rho * wb * wb + jy * wb * wb, 1e-12);
  EXPECT_NEAR(rig.modelLoads->ReducedSum3, -m * rho * rho * wb * eb + m * kGravity * vz - jy * eb * wb, 1e-12);
  EXPECT_NEAR(rig.ctx->State().MassCentreVelocity[1][2], vz, 1e-12);
}

TEST(ReducedLoads, VectorInTwoContoursCountsOnce) {
  velt_test::TempFolder dir;
  Rig one, two;
  one.ctx->Settings.GravityAxis = -2;
  two.ctx->Settings.GravityAxis = -2;
  FourBar fb = MakeFourBar(one);
  two.AddContour(1, {1, 2, 3, 4}, 4);
  two.AddContour(2, {3, 4, 1, 2, 3}, 0);  // every vector again, and vector 3 twice in it
  FourBarLoads loads;
  loads.Install(one, dir.path(), kLoadPositions);
  loads.Install(two, dir.path(), kLoadPositions);
  fb.At(0.4);
  fb.Write(one);
  fb.Write(two);
  Reduce(one, 3);
  Reduce(two, 3);
  EXPECT_NEAR(two.modelLoads->ReducedSum1, one.modelLoads->ReducedSum1, 1e-12);
  EXPECT_NEAR(two.modelLoads->ReducedSum2, one.modelLoads->ReducedSum2, 1e-12);
  EXPECT_NEAR(two.modelLoads->ReducedSum3, one.modelLoads->ReducedSum3, 1e-12);
}

// Forces on a pendulum vector: direction by a direction vector or by the angles alone, and
// the application point turned over on a vector of negative length.
TEST(ReducedLoads, ForceDirectionAndApplicationPoint) {
  const double th = 0.5, w = 1.1;
  struct Case {
    const char* name;
    double length;     // length of the application vector
    int dirVector;     // 0 or 2
    double dirLength;  // length of direction vector 2
    double value;
    double expected;  // F . v of the application point
  };
  const double pr = 0.3, pa = 0.2, angleA = 0.8, dirAlpha = -0.4;
  const V2 vPoint = (pr * w) * N(th + pa);
  const V2 vTurned = (pr * w) * N(th + pa + kPi);
  const Case cases[] = {
      {"angles alone", 1.0, 0, 1.0, 10.0, Dot(10.0 * E(angleA), vPoint)},
      {"direction vector", 1.0, 2, 1.0, 10.0, Dot(10.0 * E(dirAlpha + angleA), vPoint)},
      {"negative direction vector", 1.0, 2, -1.0, 10.0, Dot(10.0 * E(dirAlpha + angleA + kPi), vPoint)},
      {"negative application vector", -1.0, 0, 1.0, 10.0, Dot(10.0 * E(angleA), vTurned)},
      {"below threshold", 1.0, 0, 1.0, 5e-6, 0.0},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.ctx->Settings.GravityAxis = 0;
    rig.AddContour(1, {1}, 0);
    rig.SetPlanar(1, c.length, th, w, 0);
    rig.SetPlanar(2, c.dirLength, dirAlpha, 0, 0);
    Dinam& d = *rig.modelLoads;
    d.ForceCount = 1;
    d.Forces[0].ApplVector = 1;
    d.Forces[0].DirVector = c.dirVector;
    d.Forces[0].AngleA = angleA;
    d.Forces[0].PointR = pr;
    d.Forces[0].PointA = pa;
    d.Forces[0].Curve.CurY = c.value;  // no series file: the current value stays
    Reduce(rig, 0);
    EXPECT_NEAR(d.ReducedSum1, c.expected, 1e-12) << c.name;
    if (c.value > 1e-5) {
      const V2 expectV = c.length < 0 ? vTurned : vPoint;
      EXPECT_NEAR(rig.ctx->State().ForcePointVelocity[0][0], expectV.x, 1e-12) << c.name;
      EXPECT_NEAR(rig.ctx->State().ForcePointVelocity[0][1], expectV.y, 1e-12) << c.name;
    }
  }
}

TEST(ReducedLoads, MomentsAndMassesBelowThresholdAreSkipped) {
  Rig rig;
  rig.ctx->Settings.GravityAxis = -2;
  rig.AddContour(1, {1}, 0);
  rig.SetPlanar(1, 1.0, 0.3, 2.0, 1.0);
  rig.SetMass(1, 5e-7, 0.5, 0, 0);
  Dinam& d = *rig.modelLoads;
  d.MomentCount = 2;
  d.Moments[0].ApplVector = 1;
  d.Moments[0].Curve.CurY = 9e-6;
  d.Moments[1].ApplVector = 1;
  d.Moments[1].Curve.CurY = 3.0;
  Reduce(rig, 0);
  EXPECT_DOUBLE_EQ(double{d.ReducedSum1}, 3.0 * 2.0);  // only the moment of 3 N*m counts
  EXPECT_DOUBLE_EQ(double{d.ReducedSum2}, 0.0);
  EXPECT_DOUBLE_EQ(double{d.ReducedSum3}, 0.0);
}

// The rates of the radius vector from the contour's start to each vector end, against the
// closed-form motion of the coupler's end B.
TEST(ReducedLoads, VectorEndRatesFollowTheRadiusToTheEnd) {
  Rig rig;
  rig.ctx->Settings.GravityAxis = -2;
  FourBar fb = MakeFourBar(rig);
  fb.At(0.9);
  fb.Write(rig);
  Reduce(rig, 5);
  const fixture::Motion b = fb.StartOf(2);
  const double rho = std::sqrt(Dot(b.p, b.p));
  const double rhoRate = Dot(b.p, b.v) / rho;
  const double angleRate = Cross(b.p, b.v) / (rho * rho);
  const double rhoAccel = (Dot(b.v, b.v) + Dot(b.p, b.a) - rhoRate * rhoRate) / rho;
  EXPECT_NEAR(rig.ctx->State().VectorEndRates[2][0], rhoRate, 1e-12);
  EXPECT_NEAR(rig.ctx->State().VectorEndRates[2][1], angleRate, 1e-12);
  EXPECT_NEAR(rig.ctx->State().VectorEndAccelerations[2][0], rhoAccel, 1e-10);
  // The last vector ends at the contour's start: no radius, no rates.
  EXPECT_EQ(rig.ctx->State().VectorEndRates[4][0], 0.0);
  EXPECT_EQ(rig.ctx->State().VectorEndRates[4][1], 0.0);
  const fixture::Motion c = fb.Centre(1);
  EXPECT_NEAR(rig.ctx->State().MassCentreVelocity[2][0], c.v.x, 1e-12);
  EXPECT_NEAR(rig.ctx->State().MassCentreAcceleration[2][1], c.a.y, 1e-10);
}

// A contour that starts at the end of another vector moves with that end.
TEST(ReducedLoads, ContourStartingAtAVectorEndMovesWithIt) {
  Rig rig;
  rig.ctx->Settings.GravityAxis = 0;
  FourBar fb = MakeFourBar(rig);
  fb.At(0.2);
  fb.Write(rig);
  Reduce(rig, 1);
  const double base = rig.modelLoads->ReducedSum2;

  CONTUR& hanging = rig.AddContour(2, {5}, 0);
  hanging.StartMode = 1;
  hanging.StartVector = 1;            // starts at A, the crank's end
  rig.SetPlanar(5, 0.2, -1.0, 0, 0);  // does not turn: it translates with A
  rig.SetMass(5, 3.0, 0.1, 0, 0);
  Reduce(rig, 1);
  const fixture::Motion a = fb.StartOf(1);
  EXPECT_NEAR(rig.modelLoads->ReducedSum2 - base, 3.0 * Dot(a.v, a.v), 1e-12);
}

// The mass of the mechanism counts each vector of the contours once, whatever contours it
// belongs to, skips the masses the reduced loads skip and the vectors outside the contours.
TEST(MechanismMass, CountsEveryVectorOfTheContoursOnce) {
  Rig rig;
  rig.AddContour(1, {1, 2, 3, 4}, 4);
  rig.AddContour(2, {3, 5, 6, 3}, 0);  // vector 3 again, and twice
  rig.SetMass(1, 2.0, 0.1, 0, 0);
  rig.SetMass(3, 3.0, 0.1, 0, 0);
  rig.table[3].MassProps.CentreCount = 2;
  rig.table[3].MassProps.Masses[1] = 0.5;
  rig.SetMass(5, 1e-7, 0.1, 0, 0);  // below the threshold
  rig.SetMass(7, 9.0, 0.1, 0, 0);   // in no contour
  EXPECT_DOUBLE_EQ(MechanismMass(rig.contourCount, rig.order.data(), rig.contours.data(), rig.table.data()), 5.5);
  rig.order[0] = 77;  // not a contour: contour 2 alone
  EXPECT_DOUBLE_EQ(MechanismMass(rig.contourCount, rig.order.data(), rig.contours.data(), rig.table.data()), 3.5);
}

TEST(ReducedLoads, BadContourAndVectorNumbersAreSkipped) {
  Rig rig;
  rig.ctx->Settings.GravityAxis = -2;
  rig.order[0] = 77;  // not a contour
  rig.order[1] = 1;
  rig.contourCount = 2;
  CONTUR& c = rig.contours[1];
  c.VectorCount = 3;
  c.Vectors[0] = 0;
  c.Vectors[1] = 9999;
  c.Vectors[2] = 1;
  rig.SetPlanar(1, 1.0, 0, 1.0, 0);
  rig.SetMass(1, 1.0, 1.0, 0, 0);
  Reduce(rig, 0);
  EXPECT_NEAR(rig.modelLoads->ReducedSum2, 1.0, 1e-12);
}

// The spring force keeps its sign: it reverses at the free length, so a spring that is
// compressed pushes the other way from one that is stretched.
TEST(SpringForce, IsStretchTimesStiffnessWithItsSign) {
  struct Case {
    double length, freeLength, stiffness, expected;
  } cases[] = {
      {0.1, 0.1, 50, 0.0},       // at its free length
      {0.098, 0.1, 50, -100.0},  // compressed by 2 mm at 50 N/mm
      {0.12, 0.1, 2, 40.0},      // stretched by 20 mm at 2 N/mm
      {0.08, 0.1, 2, -40.0},     // compressed by 20 mm
      {0.15, 0.1, 2, 100.0},     // stretched by 50 mm
  };
  for (const Case& c : cases) {
    std::vector<Vector> table(kVectorTableSize);
    table[7].Value[0] = c.length;
    Spring spring;
    spring.SpringVector = 7;
    spring.FreeLength = c.freeLength;
    spring.Stiffness = c.stiffness;
    Force_1 force;
    ComputeSpringForce(spring, force, table.data());
    EXPECT_NEAR(force.Curve.CurY, c.expected, 1e-9) << c.length;
  }
}

TEST(SpringForce, VectorOutsideTheTableLeavesTheForce) {
  std::vector<Vector> table(kVectorTableSize);
  Spring spring;
  spring.SpringVector = 501;
  spring.Stiffness = 10;
  Force_1 force;
  force.Curve.CurY = 12.5;
  ComputeSpringForce(spring, force, table.data());
  EXPECT_EQ(double{force.Curve.CurY}, 12.5);
}

// Through the position solver: the four-bar driven by its crank's angle, rate and
// acceleration arguments is solved with exact rates at every position, and the reduced
// inertia and the power balance then hold against the closed-form linkage. Of the two
// assembly variants, the one that gives the closed form's branch is checked.
TEST(ReducedLoads, SolvedFourBarMatchesTheClosedForm) {
  enginetest::MemorySeriesScope scope;
  const int n = 37;
  const double h = 1e-5;
  int checked = 0;
  for (int variant : {1, 2}) {
    FourBar fb;
    enginetest::Mechanism mech(n, 3.0);
    mech.AddArg(1, 1, [&](double t) { return fb.law.Phi(t); });
    mech.AddArg(1, 4, [&](double t) { return fb.law.W(t); });
    mech.AddArg(1, 7, [&](double t) { return fb.law.Eps(t); });
    mech.AddContour(1, {1, 2, 3, 4}, 2, 1, 3, 1, 4, variant);
    Rig start;  // closed-form position 0 as the starting values, with the masses
    start.ctx->Settings.GravityAxis = -2;
    fb.At(mech.Time(0));
    fb.Write(start);
    mech.table = start.table;
    MODEL& m = *mech.model;
    m.Loads.ForceCount = 0;
    m.Loads.MomentCount = 0;
    mech.Solve(0);
    if (std::fabs(enginetest::AngleDiff(mech[2].Value[1], fb.th[1])) > 1e-6) continue;
    ++checked;
    for (int k = 0; k < n; ++k) {
      const double t = mech.Time(k);
      mech.Solve(k);
      FourBar before = fb, after = fb;
      before.At(t - h);
      after.At(t + h);
      fb.At(t);
      ComputeReducedLoads(*mech.ctx, m.Loads, 0, k, m.ContourCount, m.ContourOrder, m.Contours, m.Units,
                          mech.table.data());
      const double kinetic = fb.TwiceKinetic();
      EXPECT_NEAR(double{m.Loads.ReducedSum2}, kinetic, 1e-8 * kinetic) << "position " << k;
      const double energyRate =
          (0.5 * after.TwiceKinetic() + after.Potential() - 0.5 * before.TwiceKinetic() - before.Potential()) / (2 * h);
      EXPECT_NEAR(double{m.Loads.DynParams.Indicators.Load}, energyRate, 1e-6 * (std::fabs(energyRate) + 1))
          << "position " << k;
    }
  }
  EXPECT_EQ(checked, 1);
}

// The end of a contour's first vector is the vector itself: its end rates are the vector's
// own rates and accelerations, with every velocity product of a spatial vector accounted.
TEST(ReducedLoads, EndRatesOfTheFirstVectorAreItsOwnRates) {
  for (int spatial : {0, 1}) {
    Rig rig;
    rig.AddContour(1, {1}, 0);
    Vector& v = rig.table[1];
    const double value[3] = {0.7, 0.3, spatial ? -0.8 : 0.0};
    const double rate[3] = {0.2, 1.1, spatial ? -0.7 : 0.0};
    const double accel[3] = {0.5, -0.3, spatial ? 0.9 : 0.0};
    for (int k = 0; k < 3; ++k) {
      v.Value[k] = value[k];
      v.Rate[k] = rate[k];
      v.Accel[k] = accel[k];
    }
    Reduce(rig, 0, spatial);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(rig.ctx->State().VectorEndRates[1][k], rate[k], 1e-12) << "spatial " << spatial << " k " << k;
      EXPECT_NEAR(rig.ctx->State().VectorEndAccelerations[1][k], accel[k], 1e-12)
          << "spatial " << spatial << " k " << k;
    }
  }
}
