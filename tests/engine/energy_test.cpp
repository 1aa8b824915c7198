// Energy characteristics over the cycle: trapezoid works, mean load, speed from the energy
// balance, unevenness and flywheel, against sums formed here from the same load curve and
// against the closed forms of a mechanism whose drive applies its mean load: with a constant
// load and inertia the speed is the driving speed, and without loads a mechanism keeps its
// kinetic energy J w^2 / 2.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/energy.h"
#include "engine/solve_context.h"
#include "model/pi.h"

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

  Graf_Dinam_2 Run() const {
    std::vector<Vector> table(kVectorTableSize);
    SolveContext ctx;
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
