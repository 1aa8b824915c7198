// The compressor's gas force on a centred crank-slider: its two levels in newtons whatever
// the model's force unit, its phases, and the diagrams it refuses.
#include <gtest/gtest.h>

#include <cmath>

#include "model/pi.h"
#include "modules/calc/compressor.h"
#include "tests/modules/module_fixtures.h"

namespace {

using modfix::CrankSlider;

COMPR Compressor(int forceNo) {
  COMPR c;
  c.ForceNo = forceNo;
  c.CrankVector = 1;
  c.PistonVector = 4;
  c.PistonDiameter = 0.1;
  c.InitialPressure = 101000;
  c.CompressionRatio = 8;
  return c;
}

TEST(CompressorForce, OfTheBoreRatioAndPressure) {
  EXPECT_NEAR(CompressorForce(101000, 8, 0.1), 6346.0, 0.05);
  double ratio = 0;
  ASSERT_TRUE(CompressorRatioForForce(6346.017, 101000, 0.1, ratio));
  EXPECT_NEAR(ratio, 8, 1e-5);
  ratio = 3;
  EXPECT_FALSE(CompressorRatioForForce(6346, 101000, 0.0, ratio)) << "no bore: no ratio gives a force";
  EXPECT_EQ(ratio, 3);
}

TEST(CompressorGasForce, DeliversAtFullForceTowardsTopDeadCentreInNewtons) {
  // Both phases 0: every position moving towards top dead centre gets p eps A, every
  // position moving away p A; the series holds newtons whatever unit the model shows.
  for (int forceUnit : {2, 1}) {  // newton, kilogram-force
    CrankSlider cs(0.05, 0.2, 37, 0.0, kTwoPi);
    cs.model.Units.ForceUnit = forceUnit;
    cs.model.CurrentPosition = 11;
    ASSERT_TRUE(CompressorGasForce(*cs.doc, cs.ctx, Compressor(3)).ok());
    EXPECT_EQ(cs.model.CurrentPosition, 11);
    EXPECT_EQ(cs.model.Loads.ForceCount, 3);
    EXPECT_EQ(cs.model.Loads.Forces[2].ApplVector, 4);
    const auto f = cs.Force(3);
    ASSERT_EQ(f.size(), 37u);
    int towards = 0, away = 0;
    for (int i = 0; i < 37; ++i) {
      EXPECT_EQ(f[i].KeyFlag, 1) << i;
      const double a = kTwoPi * i / 36;
      const double rate =
          -0.05 * std::sin(a) * (1 + 0.05 * std::cos(a) / std::sqrt(0.04 - 0.0025 * std::sin(a) * std::sin(a)));
      if (rate > 1e-6) {
        EXPECT_NEAR(f[i].Value, 6346.0, 0.05) << "position " << i << ", force unit " << forceUnit;
        ++towards;
      } else if (rate < -1e-6) {
        EXPECT_NEAR(f[i].Value, 793.25, 0.005) << "position " << i << ", force unit " << forceUnit;
        ++away;
      }
    }
    EXPECT_EQ(towards, 17);
    EXPECT_EQ(away, 17);
  }
}

TEST(CompressorGasForce, CompressionAndReexpansionRampsBetweenTheLevels) {
  CrankSlider cs(0.05, 0.2, 73, 0.0, kTwoPi);
  COMPR c = Compressor(1);
  c.CompressionPhase = 66;
  c.RarefactionPhase = 25;
  ASSERT_TRUE(CompressorGasForce(*cs.doc, cs.ctx, c).ok());
  const auto f = cs.Force(1);
  const double sMin = 0.15, sMax = 0.25, fMin = 793.25, fMax = 6346.0;
  const double s1 = sMin + 0.66 * (sMax - sMin), s2 = sMax - 0.25 * (sMax - sMin);
  for (int i = 1; i < 72; ++i) {
    const double a = kTwoPi * i / 72, s = cs.Slider(a);
    if (i == 36) continue;  // bottom dead centre: no motion
    if (i > 36 && s < s1)   // compression
      EXPECT_NEAR(f[i].Value, fMin + (fMax - fMin) * (s - sMin) / (s1 - sMin), 0.05) << i;
    else if (i > 36)  // delivery
      EXPECT_NEAR(f[i].Value, fMax, 0.05) << i;
    else if (s >= s2)  // re-expansion
      EXPECT_NEAR(f[i].Value, fMin + (fMax - fMin) * (s - s2) / (sMax - s2), 0.05) << i;
    else  // suction
      EXPECT_NEAR(f[i].Value, fMin, 0.005) << i;
  }
}

TEST(CompressorGasForce, ACrankAngleWhereTheMechanismCannotCloseIsAProblemOfTheRun) {
  // A crank twice the rod: the slider is reached only while |sin a| <= 1/2. The cycle stays
  // within 0-0.4 rad, but the stroke scan turns the crank a whole revolution.
  CrankSlider cs(0.2, 0.1, 11, 0.0, 0.4);
  ASSERT_TRUE(CompressorGasForce(*cs.doc, cs.ctx, Compressor(1)).ok());
  ASSERT_EQ(cs.ctx.Problems.Items().size(), 1u) << cs.ctx.Problems.Summary(1);
  const RunProblem& p = cs.ctx.Problems.Items().front();
  EXPECT_EQ(p.kind, ProblemKind::ContourNotClosed);
  EXPECT_EQ(p.subject, "1");
  EXPECT_EQ(p.positions, std::vector<int>{0});
  EXPECT_TRUE(cs.ctx.Problems.NotComputed().empty());
}

TEST(CompressorGasForce, RefusesAForceNumberOutsideTheRecords) {
  for (int forceNo : {0, 5}) {
    CrankSlider cs(0.05, 0.2, 37, 0.0, kTwoPi);
    const auto before = velt_test::ReadFolderFiles(cs.folder.path());
    const ModuleOutcome r = CompressorGasForce(*cs.doc, cs.ctx, Compressor(forceNo));
    EXPECT_EQ(r.kind, ModuleOutcome::Refused) << forceNo;
    EXPECT_EQ(cs.model.Loads.ForceCount, 0);
    EXPECT_EQ(velt_test::ReadFolderFiles(cs.folder.path()), before);
  }
}

}  // namespace
