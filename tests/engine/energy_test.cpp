// Energy characteristics over the cycle: trapezoid works, mean load, speed from the energy
// balance, unevenness and flywheel, against sums formed here from the same load curve and
// against the closed forms of a mechanism whose drive applies its mean load: with a constant
// load and inertia the speed is the driving speed, and without loads a mechanism keeps its
// kinetic energy J w^2 / 2. The flywheel figure against what it stands for (the crank's
// inertia that gives the unevenness found), on the four-bar of the fixtures too; and where a
// crank too light for its load stalls.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/dynamics.h"
#include "engine/energy.h"
#include "engine/engine_state.h"
#include "engine/solve_context.h"
#include "linkage_fixtures.h"
#include "model/pi.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int kCoordinate = 5;  // vector of the generalised coordinate (its alpha)

// One cycle of the coordinate with its reduced load M(q) and reduced inertia J(q); the
// record receives the power M q' and 2T = J q'^2 at each position, as the reduced loads
// leave them.
struct Cycle {
  int n = 37;
  std::function<double(int)> q = [this](int i) { return kTwoPi * i / (n - 1); };
  std::function<double(int)> rate = [](int) { return 2.0; };
  std::function<double(double)> load = [](double) { return 5.0; };
  std::function<double(double)> inertia = [](double) { return 0.5; };
  double linkInertia = 0;  // the coordinate's link's own Jz, part of the reduced inertia

  Graf_Dinam_2 Run() const {
    SolveContext ctx;
    return Run(ctx);
  }
  Graf_Dinam_2 Run(SolveContext& ctx) const {
    std::vector<Vector> table(kVectorTableSize);
    table[kCoordinate].MassProps.Inertia[2] = linkInertia;
    Graf_Dinam_2 rec;
    rec.VectorNo = kCoordinate;
    rec.Component = 1;
    for (int pass = 0; pass < 3; ++pass)
      for (int i = 0; i < n; ++i) {
        const double w = rate(i);
        table[kCoordinate].Value[1] = q(i);
        table[kCoordinate].Rate[1] = w;
        rec.Load = load(q(i)) * w;
        rec.Inertia = inertia(q(i)) * w * w;
        EnergyStep(ctx, rec, pass, i, n, ED_IZM{}, table.data());
      }
    return rec;
  }
};

// The four-bar of the fixtures (its three links with their masses, no gravity), its crank
// turning once at a constant rate against a moment that swings as a press's load does, scaled
// by `load`: the reduced loads of each position as ComputeReducedLoads forms them, and the
// three passes reduced to the crank's angle.
struct FourBarTurn {
  double rate = 10, crankInertia = 8, load = 1;
  int n = 145;

  Graf_Dinam_2 Run() const {
    velt_test::TempFolder dir;
    fixture::Rig rig;
    rig.ctx->Settings.GravityAxis = 0;
    rig.AddContour(1, {1, 2, 3, 4}, 4);
    fixture::FourBar fb;
    fb.law.rate = rate;
    fb.law.wobble = 0;
    fb.mass[0].j = crankInertia;
    std::vector<double> moment;
    for (int i = 0; i < n; ++i) moment.push_back(-load * (30 + 20 * std::sin(kTwoPi * i / (n - 1))));
    Dinam& d = *rig.modelLoads;
    d.MomentCount = 1;
    fixture::WriteSeries(rig, d.Moments[0], dir.path(), "m0", moment);
    d.Moments[0].ApplVector = 1;
    Graf_Dinam_2& rec = d.DynParams.Indicators;
    rec.VectorNo = 1;
    rec.Component = 1;
    for (int pass = 0; pass < 3; ++pass)
      for (int i = 0; i < n; ++i) {
        fb.At(kTwoPi * i / (n - 1) / rate);
        fb.Write(rig);
        fixture::Reduce(rig, i);
        EnergyStep(*rig.ctx, rec, pass, i, n, rig.units, rig.table.data());
      }
    EXPECT_EQ(rig.ctx->State().Energy.stallPosition, -1);
    return rec;
  }
};

}  // namespace

// A constant load and inertia: no excess work, so the speed is the driving speed at every
// position and at the end of the cycle (the speed of steady motion), turning either way.
TEST(Energy, ConstantLoadAndInertiaKeepTheDrivingSpeed) {
  for (double rate : {3.0, 20.944, -5.0}) {
    Cycle c;
    c.rate = [rate](int) { return rate; };
    c.q = [rate, &c](int i) { return (rate > 0 ? 1 : -1) * kTwoPi * i / (c.n - 1); };
    c.inertia = [](double) { return 0.4; };
    const Graf_Dinam_2 r = c.Run();
    EXPECT_NEAR(double{r.Load}, 5.0, 1e-12) << rate;
    EXPECT_NEAR(double{r.Inertia}, 0.4, 1e-12) << rate;
    EXPECT_NEAR(double{r.ResistLoad}, 5.0, 1e-12) << rate;
    EXPECT_NEAR(double{r.SteadySpeed}, rate, 1e-12 * std::fabs(rate)) << rate;
    EXPECT_NEAR(double{r.MeanSpeed}, rate, 1e-12 * std::fabs(rate)) << rate;
    EXPECT_NEAR(double{r.Unevenness}, 0.0, 1e-12) << rate;
    EXPECT_EQ(double{r.FlywheelInertia}, 0.0) << rate;
    EXPECT_NEAR(double{r.CycleTime}, kTwoPi / std::fabs(rate), 1e-9) << rate;
  }
  Cycle c;
  c.rate = [](int) { return 3.0; };
  const Graf_Dinam_2 r = c.Run();
  EXPECT_NEAR(double{r.AreaAbove}, 5.0 * kTwoPi, 1e-9);
  EXPECT_EQ(double{r.AreaBelow}, 0.0);
}

// A mechanism without loads whose reduced inertia J = 1 + cos(q) / 2 changes over the turn of
// its crank: the balancing load is only the inertia of the kinematic motion, J'(q) q'^2 / 2,
// whose mean is 0. Left to itself, the mechanism keeps J w^2: fastest where J is least (q = pi,
// w = q' sqrt(3)), at q' where J is greatest (q = 0), back to q' at the end of the turn.
TEST(Energy, WithoutLoadsTheMechanismKeepsItsKineticEnergy) {
  Cycle c;
  c.n = 721;
  c.inertia = [](double q) { return 1.0 + 0.5 * std::cos(q); };
  c.load = [](double q) { return 0.5 * (-0.5 * std::sin(q)) * 2.0 * 2.0; };
  const Graf_Dinam_2 r = c.Run();
  EXPECT_NEAR(double{r.ResistLoad}, 0.0, 1e-12);
  const double fastest = 2.0 * std::sqrt(3.0), slowest = 2.0;
  EXPECT_NEAR(double{r.MeanSpeed}, 0.5 * (fastest + slowest), 1e-4);
  EXPECT_NEAR(double{r.Unevenness}, (fastest - slowest) / (0.5 * (fastest + slowest)), 1e-4);
  EXPECT_NEAR(double{r.SteadySpeed}, 2.0, 1e-4);
}

// M(q) = 1 + 4 sin q at constant J and q': the works and the mean load are the trapezoid
// sums of the curve, and the speed follows J w^2 / 2 = J q'^2 / 2 - E with E the excess work
// of the load over its mean.
TEST(Energy, PassesMatchTrapezoidSums) {
  Cycle c;
  const double j = 5.0, q0 = 2.0;
  c.inertia = [j](double) { return j; };
  c.load = [](double q) { return 1.0 + 4.0 * std::sin(q); };
  const Graf_Dinam_2 r = c.Run();

  double plus = 0, minus = 0, total = 0, path = 0;
  std::vector<double> excess(c.n, 0.0);
  for (int i = 1; i < c.n; ++i) {
    const double dq = c.q(i) - c.q(i - 1);
    const double w = 0.5 * (c.load(c.q(i - 1)) + c.load(c.q(i))) * dq;
    (w > 0 ? plus : minus) += w;
    total += w;
    path += std::fabs(dq);
  }
  const double mean = total / path;
  for (int i = 1; i < c.n; ++i) {
    const double dq = c.q(i) - c.q(i - 1);
    excess[i] = excess[i - 1] + 0.5 * (c.load(c.q(i - 1)) + c.load(c.q(i))) * dq - mean * dq;
  }
  EXPECT_NEAR(double{r.ResistLoad}, mean, 1e-12);
  EXPECT_NEAR(mean, 1.0, 1e-12);  // the sine integrates to zero over the cycle
  EXPECT_NEAR(double{r.AreaAbove}, plus, 1e-12);
  EXPECT_NEAR(double{r.AreaBelow}, minus, 1e-12);
  EXPECT_NEAR(excess[18], 8.0, 0.03);  // 4 (1 - cos q) at q = pi

  // Extremes: the excess work is largest at q = pi (position 18), where the load has taken
  // most from the mechanism, and zero at q = 0.
  const double wMin = std::sqrt(q0 * q0 - 2 * excess[18] / j), wMax = q0;
  const double wMean = 0.5 * (wMax + wMin), delta = (wMax - wMin) / wMean;
  EXPECT_NEAR(double{r.MeanSpeed}, wMean, 1e-9);
  EXPECT_NEAR(double{r.Unevenness}, delta, 1e-9);
  EXPECT_NEAR(double{r.SteadySpeed}, q0, 1e-9);
  // Flywheel: the energy gained from the slowest to the fastest position over w_m^2 delta,
  // less the reduced inertia already there (the coordinate's link has no inertia of its own).
  EXPECT_NEAR(double{r.FlywheelInertia}, std::fabs(excess[18] / (wMean * wMean) / delta - j), 1e-9);
}

// A load doing no net work over the cycle has a mean of 0, not the round-off of its works.
TEST(Energy, ALoadWithoutNetWorkHasNoMeanLoad) {
  Cycle c;
  c.load = [](double q) { return 281.273 * std::cos(q) + 17.0 * std::sin(3 * q); };
  const Graf_Dinam_2 r = c.Run();
  EXPECT_EQ(double{r.ResistLoad}, 0.0);
  EXPECT_GT(double{r.AreaAbove}, 100.0);
}

TEST(Energy, StandingCoordinateKeepsPowerAndKineticEnergy) {
  std::vector<Vector> table(kVectorTableSize);
  Graf_Dinam_2 rec;
  rec.VectorNo = kCoordinate;
  rec.Component = 1;
  table[kCoordinate].Rate[1] = 5e-7;
  rec.Load = 12.0;
  rec.Inertia = 3.0;
  SolveContext ctx;
  EnergyStep(ctx, rec, 0, 0, 3, ED_IZM{}, table.data());
  EXPECT_EQ(double{rec.Load}, 12.0);
  EXPECT_EQ(double{rec.Inertia}, 3.0);
  EXPECT_EQ(double{rec.PrevLoad}, 12.0);
  EXPECT_EQ(double{rec.PrevInertia}, 3.0);
}

TEST(Energy, CycleWithoutTravelHasNoMeanLoad) {
  Cycle c;
  c.q = [](int i) { return 1.0 + 1e-6 * i; };  // 36 steps of 1e-6: under 1e-4 in all
  const Graf_Dinam_2 r = c.Run();
  EXPECT_EQ(double{r.ResistLoad}, 0.0);
}

// Without inertia at position 0 the speed cannot be formed from the energy balance: it
// keeps the coordinate's speed instead of dividing by zero.
TEST(Energy, ZeroInertiaAtPositionZeroIsGuarded) {
  Cycle c;
  c.inertia = [](double q) { return q == 0.0 ? 0.0 : 5.0; };
  c.load = [](double q) { return 1.0 + 4.0 * std::sin(q); };
  const Graf_Dinam_2 r = c.Run();
  for (double v : {double{r.MeanSpeed}, double{r.Unevenness}, double{r.FlywheelInertia}, double{r.CycleTime},
                   double{r.SteadySpeed}})
    EXPECT_TRUE(std::isfinite(v));
  EXPECT_NEAR(double{r.SteadySpeed}, 2.0, 1e-9);
}

// The flywheel figure is the moment of inertia of the coordinate's link, its own Jz included,
// that gives the unevenness found. A crank that is the mechanism's only inertia has a constant
// reduced inertia J, its own Jz: the figure is J, whatever the speed.
TEST(Energy, TheFlywheelOfACrankAloneIsItsOwnInertia) {
  for (const double j : {5.0, 100.0})
    for (const double rate : {2.0, 6.0}) {
      Cycle c;
      c.linkInertia = j;
      c.inertia = [j](double) { return j; };
      c.rate = [rate](int) { return rate; };
      c.load = [](double q) { return 1.0 + 4.0 * std::sin(q); };
      const Graf_Dinam_2 r = c.Run();
      EXPECT_GT(double{r.Unevenness}, 1e-3) << j << " " << rate;
      EXPECT_NEAR(double{r.FlywheelInertia}, j, 1e-9 * j) << j << " " << rate;
    }
}

// The four-bar's coupler and rocker make its reduced inertia change over the turn, and its
// balancing load carries their inertia. The figure found, put on the crank as its Jz, gives
// back the unevenness it was found for: the mechanism as it stands.
TEST(Energy, TheFlywheelPutOnTheCrankGivesBackTheUnevenness) {
  for (const double crank : {8.0, 2.0}) {
    FourBarTurn turn;
    turn.crankInertia = crank;
    const Graf_Dinam_2 found = turn.Run();
    const double delta = found.Unevenness;
    ASSERT_GT(delta, 0.01) << crank;
    ASSERT_LT(delta, 0.3) << crank;
    turn.crankInertia = found.FlywheelInertia;
    const Graf_Dinam_2 again = turn.Run();
    EXPECT_NEAR(double{again.Unevenness}, delta, 1e-3 * delta) << crank << ": flywheel " << turn.crankInertia;
  }
}

// At twice the speed the inertia of the kinematic motion is four times the load; with the
// active load four times as large too, every energy is four times what it was and every speed
// twice: the unevenness and the flywheel that gives it are the same.
TEST(Energy, TheFlywheelDoesNotChangeWithTheSpeedWhenTheLoadsScaleWithIt) {
  FourBarTurn slow, fast;
  fast.rate = 2 * slow.rate;
  fast.load = 4 * slow.load;
  const Graf_Dinam_2 a = slow.Run(), b = fast.Run();
  EXPECT_NEAR(double{b.MeanSpeed}, 2 * a.MeanSpeed, 1e-9 * a.MeanSpeed);
  EXPECT_NEAR(double{b.Unevenness}, a.Unevenness, 1e-9 * a.Unevenness);
  EXPECT_NEAR(double{b.FlywheelInertia}, a.FlywheelInertia, 1e-9 * a.FlywheelInertia);
}

// A crank of Jz 0.8 turning once a second (2T = 31.6 J) against a load that swings by 330 J
// (M = 50 + 165 sin q): by q = 30 degrees (position 3 of 36 steps) the load has taken
// 165 (1 - cos q) = 22.1 J above its mean, more than the 15.8 J of kinetic energy there was, at
// q = 20 degrees only 9.9 J. The mechanism stalls at position 3; a crank of Jz 100 in the same
// run's context runs through.
TEST(Energy, ACrankTooLightToPassTheStrokeStallsAtTheFirstPositionItCannotReach) {
  SolveContext ctx;
  for (const double j : {0.8, 100.0}) {
    Cycle c;
    c.linkInertia = j;
    c.inertia = [j](double) { return j; };
    c.rate = [](int) { return kTwoPi; };
    c.load = [](double q) { return 50.0 + 165.0 * std::sin(q); };
    (void)c.Run(ctx);
    EXPECT_EQ(ctx.State().Energy.stallPosition, j < 1 ? 3 : -1) << j;
  }
}
