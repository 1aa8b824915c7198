// The rates at the intermediate positions stepping the solve: an intermediate argument on the
// crank angle gives the crank the rate and acceleration of its own law, whether or not a main
// argument drives that angle too, and the balancing moment then holds the power balance of the
// closed-form four-bar at every intermediate position.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "engine/dynamics.h"
#include "engine_test_support.h"
#include "linkage_fixtures.h"
#include "model/loads.h"
#include "model/pi.h"

namespace intermediate_rates {

using enginetest::AngleDiff;
using enginetest::Mechanism;
using enginetest::MemorySeriesScope;
using enginetest::SeriesValues;

// The intermediate positions of each position of the cycle, their time step, and the law of
// the intermediate argument on the crank angle: phi(t) = phi0 + w0 t + e0 t^2 / 2.
constexpr int kSteps = 9;
constexpr int kMain = 2;
constexpr double kStep = 0.01;  // s
constexpr double kPhi0 = 0.4, kW0 = 4.0, kE0 = 30.0;
double LawPhi(double t) { return kPhi0 + kW0 * t + 0.5 * kE0 * t * t; }
double LawW(double t) { return kW0 + kE0 * t; }

// What the main model's arguments drive.
enum class MainDrives { CrankAngleRateAndAcceleration, CrankAngle, AnotherVector };

struct CrankCase {
  const char* name;
  MainDrives main;
  int derivMethod;  // 1 exact rates of the unknowns, 0 finite differences
};

class IntermediateCrank : public ::testing::TestWithParam<CrankCase> {};

// The rate of change of the kinetic and potential energy of the closed-form four-bar's three
// moving links (gravity along -Y): the power its drive gives when no other load acts.
double EnergyRate(const fixture::FourBar& fb) {
  double s = 0;
  for (int i = 0; i < 3; ++i) {
    const fixture::Motion c = fb.Centre(i);
    s += fb.mass[i].m * (fixture::Dot(c.v, c.a) + fixture::kGravity * c.v.y) + fb.mass[i].j * fb.w[i] * fb.e[i];
  }
  return s;
}

TEST_P(IntermediateCrank, RatesAreThoseOfTheArgumentsLawAndTheBalancingMomentHoldsThePowerBalance) {
  const CrankCase c = GetParam();
  MemorySeriesScope scope;
  fixture::FourBar fb;
  // The main arguments are read at the intermediate position: their series are as long.
  Mechanism m(kSteps + 1, 1.0);
  m.model->PositionCount = kMain;
  m.model->DerivMethod = c.derivMethod;
  m.SetVector(1, fb.a, kPhi0);
  m.SetVector(2, fb.b, 1.3);
  m.SetVector(3, fb.c, -1.4);
  m.SetVector(4, fb.d, kPi);
  for (int i = 0; i < 3; ++i) {
    Mass& mp = m.table[std::size_t(i + 1)].MassProps;
    mp.CentreCount = 1;
    mp.Masses[0] = fb.mass[i].m;
    mp.Radius[0] = fb.mass[i].radius;
    mp.Angle1[0] = fb.mass[i].offset;
    mp.Inertia[2] = fb.mass[i].j;
  }
  m.AddContour(1, {1, 2, 3, 4}, 2, 1, 3, 1, 4, 1);
  // A main law of the crank quite unlike the intermediate one: a turn a second from 0.3 rad.
  switch (c.main) {
    case MainDrives::CrankAngleRateAndAcceleration:
      m.AddArg(1, 1, [](double t) { return 0.3 + kTwoPi * t; });
      m.AddArg(1, 4, [](double) { return kTwoPi; });
      m.AddArg(1, 7, [](double) { return 0.0; });
      break;
    case MainDrives::CrankAngle:
      m.AddArg(1, 1, [](double t) { return 0.3 + kTwoPi * t; });
      break;
    case MainDrives::AnotherVector:
      m.SetVector(9, 1.0, 0.0);
      m.AddArg(9, 0, [](double t) { return 1.0 + t; });
      break;
  }

  auto intermediate = std::make_unique<MODEL>();
  intermediate->PositionCount = kSteps;
  intermediate->ArgCount = 1;
  Arg& crank = intermediate->Args[0];
  crank.VectorNo = 1;
  crank.ParamKind = 1;
  std::strcpy(crank.FileName, "dopcrank");
  std::strcpy(intermediate->TimeArg.FileName, "doptime");
  for (int k = 0; k <= kSteps; ++k) {
    SeriesValues()["doptime"].push_back(k * kStep);
    SeriesValues()["dopcrank"].push_back(LawPhi(k * kStep));
  }
  m.ctx->Settings.UseIntermediateArgs = 1;
  m.ctx->Settings.IntermediateOverMain = 0;
  m.ctx->Settings.GravityAxis = -2;
  m.ctx->IntermediateModel = intermediate.get();

  auto loads = std::make_unique<Dinam>();
  loads->ForceCount = 0;
  loads->MomentCount = 0;
  loads->ReducedLoads.CurveCount = 0;
  for (int p = 0; p < kMain; ++p)
    for (int s = 0; s < kSteps; ++s) {
      const std::string at = "(" + std::to_string(p) + "," + std::to_string(s) + ")";
      m.model->CurrentPosition = p;
      intermediate->CurrentPosition = s;
      ASSERT_TRUE(SolvePosition(*m.ctx, *m.model, m.table.data())) << at;
      const double t = s * kStep;
      // The backward difference of a quadratic law is its derivative half a step back, and the
      // difference of two such rates its second derivative. The first intermediate position
      // takes the forward difference (that of the second position), and a rate that has not
      // changed yet has no acceleration.
      const double w = LawW(std::max(s, 1) * kStep - kStep / 2);
      const double e = s >= 2 ? kE0 : 0.0;
      const Vector& v1 = m[1];
      EXPECT_NEAR(v1.Value[1], LawPhi(t), 1e-12) << at;
      EXPECT_NEAR(v1.Rate[1], w, 1e-9) << at;
      EXPECT_NEAR(v1.Accel[1], e, 1e-6) << at;

      fb.AtCrank(LawPhi(t), w, e);
      EXPECT_NEAR(AngleDiff(m[2].Value[1], fb.th[1]), 0.0, 1e-9) << at;
      EXPECT_NEAR(AngleDiff(m[3].Value[1], fb.th[2]), 0.0, 1e-9) << at;
      if (c.derivMethod == 0) continue;
      for (int i = 1; i <= 2; ++i) {
        EXPECT_NEAR(m[i + 1].Rate[1], fb.w[i], 1e-9 * (std::fabs(fb.w[i]) + 1)) << at << " link " << i;
        EXPECT_NEAR(m[i + 1].Accel[1], fb.e[i], 1e-7 * (std::fabs(fb.e[i]) + 1)) << at << " link " << i;
      }
      // The balancing moment, what the crank's drive applies: -(S1 + S3) / w, against the
      // power the closed-form linkage takes over the crank's rate.
      ComputeReducedLoads(*m.ctx, *loads, 0, p, m.model->ContourCount, m.model->ContourOrder, m.model->Contours,
                          m.model->Units, m.table.data());
      const double balancing = loads->DynParams.Indicators.Load / v1.Rate[1];
      const double expected = EnergyRate(fb) / w;
      EXPECT_NEAR(balancing, expected, 1e-8 * (std::fabs(expected) + 1)) << at;
    }
  EXPECT_TRUE(m.ctx->Problems.NotComputed().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, IntermediateCrank,
                         ::testing::Values(CrankCase{"MainArgumentsOnTheCrankAngleRateAndAcceleration",
                                                     MainDrives::CrankAngleRateAndAcceleration, 1},
                                           CrankCase{"MainArgumentOnTheCrankAngle", MainDrives::CrankAngle, 1},
                                           CrankCase{"MainArgumentOnAnotherVector", MainDrives::AnotherVector, 1},
                                           CrankCase{"MainArgumentsOnTheCrankFiniteDifferences",
                                                     MainDrives::CrankAngleRateAndAcceleration, 0},
                                           CrankCase{"MainArgumentOnAnotherVectorFiniteDifferences",
                                                     MainDrives::AnotherVector, 0}),
                         [](const ::testing::TestParamInfo<CrankCase>& info) { return std::string(info.param.name); });

}  // namespace intermediate_rates
