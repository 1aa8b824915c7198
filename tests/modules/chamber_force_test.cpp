// The gas force of an engine working chamber on a centred crank-slider: the textbook Otto
// cycle and a two-stroke cycle, each force the chamber pressure over the initial pressure on
// the piston's other side, the force records it sets up, the second force of a moving
// cylinder, and the diagrams it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "model/pi.h"
#include "modules/calc/chamber_force.h"
#include "tests/modules/module_fixtures.h"

namespace {

using modfix::CrankSlider;

constexpr double kCrank = 0.05, kRod = 0.2;  // stroke 0.1 m: the piston runs from 0.15 to 0.25 m

// The textbook Otto cycle: atmospheric intake closing at bottom dead centre, adiabatic
// compression (n = 1.4) to 1/10 of the volume, combustion at constant volume raising the
// pressure 3.5 times at top dead centre, adiabatic expansion (n = 1.33).
DVS OttoDiagram(int forceNo) {
  DVS d;
  d.EngineType = 1;
  d.ForceNo = forceNo;
  d.CrankVector = 1;
  d.PistonVector = 4;
  d.DiagramBasis = 0;
  d.PistonDiameter = 0.08;
  d.CompressionRatio = 10;
  d.PressureGrowth = 3.5;
  d.InitialPressure = 101000;
  d.CompressionExponent = 1.4;
  d.ExpansionExponent = 1.33;
  d.IntakeAfter = 0;
  d.ExhaustBefore = 0;
  d.IgnitionAdvance = 0;
  d.CombustionPhase = 0;
  return d;
}

TEST(ChamberGasForce, FourStrokeOttoCycleGivesTheTextbookForces) {
  // Two crank turns from the top dead centre where the intake begins, 10 degrees a step:
  // intake to position 18, compression to 36, expansion to 54.
  CrankSlider cs(kCrank, kRod, 73, 0.0, 4 * kPi);
  ASSERT_TRUE(ChamberGasForce(*cs.doc, cs.ctx, OttoDiagram(2)).ok());
  const auto f = cs.Force(2);
  ASSERT_EQ(f.size(), 73u);

  const double area = kPi * 0.08 * 0.08 / 4;
  const double sHi = kRod + kCrank, sLo = kRod - kCrank;
  const double clearance = (sHi - sLo) / 9;  // 1/10 of the cylinder volume
  auto height = [&](int i) { return sHi + clearance - cs.Slider(i * kPi / 18); };

  // The atmosphere behind the piston: p0 A = 507.68 N, no force during the intake.
  const double p0A = 101000 * area;
  EXPECT_NEAR(p0A, 507.68, 0.005);
  for (int i = 0; i <= 18; ++i) EXPECT_EQ(f[i].Value, 0.0) << "intake, position " << i;
  for (int i = 19; i <= 36; ++i)
    EXPECT_NEAR(f[i].Value, 101000 * std::pow((sHi - sLo + clearance) / height(i), 1.4) * area - p0A, 1e-6)
        << "compression, position " << i;
  EXPECT_NEAR(f[36].Value, 12752 - 507.68, 0.5) << "end of compression";
  // The expansion starts from the peak 3.5 p_c A = 44,633 N at top dead centre.
  const double peak = 3.5 * 101000 * std::pow(10.0, 1.4) * area;
  EXPECT_NEAR(peak, 44633, 0.5);
  for (int i = 37; i <= 54; ++i)
    EXPECT_NEAR(f[i].Value, peak * std::pow(clearance / height(i), 1.33) - p0A, 1e-6) << "expansion, position " << i;
  EXPECT_NEAR(f[54].Value, 2087.7 - 507.68, 0.05) << "end of expansion";
  for (int i = 0; i < 73; ++i) EXPECT_TRUE(std::isfinite(f[i].Value)) << i;
}

TEST(ChamberGasForce, FourStrokeExhaustHoldsTheInitialPressure) {
  // From bottom dead centre, compression first; the exhaust opens 30 degrees before the
  // bottom dead centre that ends the expansion (position 36) and holds p0 from there: no
  // force on the piston.
  CrankSlider cs(kCrank, kRod, 73, kPi, 5 * kPi);
  DVS d = OttoDiagram(1);
  d.ExhaustBefore = kPi / 6;
  ASSERT_TRUE(ChamberGasForce(*cs.doc, cs.ctx, d).ok());
  const auto f = cs.Force(1);
  EXPECT_NEAR(f[18].Value, 12752 - 507.68, 0.5) << "end of compression";
  EXPECT_GT(f[33].Value, 2087.7 - 507.68) << "still expanding when the exhaust opens";
  for (int i = 34; i <= 36; ++i) EXPECT_EQ(f[i].Value, 0.0) << "exhaust, position " << i;
}

// One turn of a two-stroke from bottom dead centre, 10 degrees a step: scavenging at the
// initial pressure until the port closes 55 degrees after bottom dead centre (between
// positions 5 and 6), compression (n = 1.4, epsilon 8) to top dead centre (position 18),
// combustion there raising the pressure 3 times, expansion (n = 1.33) until the exhaust
// opens 55 degrees before bottom dead centre (between positions 30 and 31), exhaust at the
// initial pressure. The force on the piston is (p - p0) A at every position: none while the
// chamber is at p0.
TEST(ChamberGasForce, TwoStrokeForceIsThePressureOverTheInitialOneTimesTheArea) {
  constexpr int kPositions = 37;
  CrankSlider cs(kCrank, kRod, kPositions, kPi, 3 * kPi);
  DVS d = OttoDiagram(1);
  d.EngineType = 0;
  d.CompressionRatio = 8;
  d.PressureGrowth = 3;
  d.BoostRatio = 1;
  d.IntakeAfter = 55 * kPi / 180;
  d.ExhaustBefore = 55 * kPi / 180;
  ASSERT_TRUE(ChamberGasForce(*cs.doc, cs.ctx, d).ok());
  const auto f = cs.Force(1);
  ASSERT_EQ(f.size(), std::size_t{kPositions});

  const double p0 = 101000, area = kPi * 0.08 * 0.08 / 4;
  auto alpha = [](int i) { return kPi + kTwoPi * i / (kPositions - 1); };
  auto s = [&](int i) { return cs.Slider(alpha(i)); };
  const double sLo = kRod - kCrank, sHi = kRod + kCrank;
  const double clearance = (sHi - sLo) / 7;
  auto height = [&](double x) { return sHi + clearance - x; };
  // The port closes where the crank passes its angle, the stroke taken between positions.
  const double a2 = kPi + d.IntakeAfter;
  const double s2 = s(5) + (s(6) - s(5)) * (a2 - alpha(5)) / (alpha(6) - alpha(5));
  const double pc = p0 * std::pow(height(s2) / clearance, 1.4);
  const double pz = 3 * pc;
  std::vector<double> p(kPositions);
  for (int i = 0; i < kPositions; ++i) {
    if (i <= 5 || i >= 31)
      p[i] = p0;
    else if (i <= 18)
      p[i] = p0 * std::pow(height(s2) / height(s(i)), 1.4);
    else
      p[i] = pz * std::pow(clearance / height(s(i)), 1.33);
  }
  for (int i = 0; i < kPositions; ++i) {
    EXPECT_NEAR(f[i].Value, (p[i] - p0) * area, 1e-9 * std::max(1.0, p[i] * area)) << "position " << i;
    EXPECT_EQ(f[i].KeyFlag, 1) << "position " << i;
  }
  for (int i : {0, 5, 31, 36}) EXPECT_EQ(f[i].Value, 0.0) << "the chamber at p0, position " << i;
  EXPECT_GT(f[18].Value, 0.0) << "compressed at top dead centre";
}

TEST(ChamberGasForce, RaisesTheForceCountToItsRecordAndNeverLowersIt) {
  CrankSlider cs(kCrank, kRod, 37, 0.0, kTwoPi);
  const velt_test::FileBytes force1 = velt_test::ReadFileBytes(cs.File("cs.f0"));
  ASSERT_TRUE(ChamberGasForce(*cs.doc, cs.ctx, OttoDiagram(2)).ok());
  EXPECT_EQ(cs.model.Loads.ForceCount, 2);
  EXPECT_EQ(velt_test::ReadFileBytes(cs.File("cs.f0")), force1) << "force record 1 was touched";
  const Force_1& f2 = cs.model.Loads.Forces[1];
  EXPECT_EQ(f2.ApplVector, 4);
  EXPECT_EQ(f2.DirVector, 4);
  EXPECT_EQ(double(f2.AngleA), 0.0);

  cs.model.Loads.ForceCount = 4;
  ASSERT_TRUE(ChamberGasForce(*cs.doc, cs.ctx, OttoDiagram(1)).ok());
  EXPECT_EQ(cs.model.Loads.ForceCount, 4);
}

TEST(ChamberGasForce, MovingCylinderGivesTwoEqualForcesTheSecondReversed) {
  // The chamber lies between the piston and a cylinder head 0.4 m from the crank axis
  // (vector 5), so its height is 0.4 - x; the cylinder moves too (two forces).
  CrankSlider cs(kCrank, kRod, 37, 0.0, kTwoPi);
  cs.SetVector(5, 0.4, 0.0);
  DVS d = OttoDiagram(1);
  d.EngineType = 0;
  d.DiagramBasis = 1;
  d.OpposedVector = 5;
  d.TwoForces = 1;
  cs.model.CurrentPosition = 7;
  ASSERT_TRUE(ChamberGasForce(*cs.doc, cs.ctx, d).ok());

  EXPECT_EQ(cs.model.CurrentPosition, 7);
  EXPECT_EQ(cs.model.Loads.ForceCount, 2);
  const auto f1 = cs.Force(1), f2 = cs.Force(2);
  ASSERT_EQ(f1.size(), 37u);
  double largest = 0;
  for (int i = 0; i < 37; ++i) {
    EXPECT_EQ(f1[i].Value, f2[i].Value) << i;
    EXPECT_EQ(f1[i].KeyFlag, f2[i].KeyFlag) << i;
    largest = std::max(largest, f1[i].Value);
  }
  EXPECT_GT(largest, 0.0) << "no pressure above the initial one";
  const Force_1& first = cs.model.Loads.Forces[0];
  const Force_1& second = cs.model.Loads.Forces[1];
  EXPECT_EQ(first.ApplVector, 4);
  EXPECT_EQ(double(first.AngleA), 0.0);
  EXPECT_EQ(second.ApplVector, 5);
  EXPECT_EQ(second.DirVector, 4);
  EXPECT_EQ(double(second.AngleA), kPi);
  EXPECT_EQ(double(second.AngleB), 0.0);
}

TEST(ChamberGasForce, EngineTypeWithoutPhasesLeavesZeroForce) {
  CrankSlider cs(kCrank, kRod, 37, 0.0, kTwoPi);
  DVS d = OttoDiagram(1);
  d.EngineType = 2;
  ASSERT_TRUE(ChamberGasForce(*cs.doc, cs.ctx, d).ok());
  for (const modfix::Record& r : cs.Force(1)) EXPECT_EQ(r.Value, 0.0);
}

struct Refusal {
  const char* what;
  int forceNo, basis, twoForces, piston;
};

class ChamberGasForceRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(ChamberGasForceRefuses, AndLeavesTheModelAsItWas) {
  const Refusal& c = GetParam();
  CrankSlider cs(kCrank, kRod, 37, 0.0, kTwoPi);
  cs.SetVector(5, 0.4, 0.0);
  DVS d = OttoDiagram(c.forceNo);
  d.DiagramBasis = c.basis;
  d.OpposedVector = 5;
  d.TwoForces = c.twoForces;
  d.PistonVector = c.piston;
  const auto before = velt_test::ReadFolderFiles(cs.folder.path());
  const ModuleOutcome r = ChamberGasForce(*cs.doc, cs.ctx, d);
  EXPECT_EQ(r.kind, ModuleOutcome::Refused);
  EXPECT_FALSE(r.message.empty());
  EXPECT_EQ(cs.model.Loads.ForceCount, 0);
  EXPECT_EQ(velt_test::ReadFolderFiles(cs.folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Diagrams, ChamberGasForceRefuses,
                         ::testing::Values(Refusal{"force 0", 0, 0, 0, 4}, Refusal{"force 5", 5, 0, 0, 4},
                                           Refusal{"force -1", -1, 0, 0, 4},
                                           Refusal{"force 4 with a second force", 4, 1, 1, 4},
                                           Refusal{"piston vector 501", 1, 0, 0, 501},
                                           Refusal{"piston vector -1", 1, 0, 0, -1}),
                         [](const auto& info) {
                           std::string s = info.param.what;
                           for (char& ch : s)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return s;
                         });

TEST(ChamberGasForce, AForceSeriesThatCannotBeOpenedIsReportedAndNothingChanges) {
  CrankSlider cs(kCrank, kRod, 37, 0.0, kTwoPi);
  std::filesystem::remove(cs.File("cs.f1"));
  const ModuleOutcome r = ChamberGasForce(*cs.doc, cs.ctx, OttoDiagram(2));
  EXPECT_EQ(r.kind, ModuleOutcome::Failed);
  EXPECT_NE(r.message.find("cs.f1"), std::string::npos) << r.message;
  EXPECT_EQ(cs.model.Loads.ForceCount, 0);
  EXPECT_EQ(cs.model.Loads.Forces[1].ApplVector, Force_1().ApplVector);
  EXPECT_FALSE(std::filesystem::exists(cs.File("cs.f1")));
}

TEST(ApplyChamberForces, RunsTheDocumentsDiagramsInUseAndNamesTheOneRefused) {
  CrankSlider cs(kCrank, kRod, 37, 0.0, kTwoPi);
  ModelDocument& doc = *cs.doc;
  EXPECT_EQ(doc.ChamberCount, 0) << "a new document has no diagram in use";
  doc.Chambers[0] = OttoDiagram(7);
  doc.Chambers[1] = OttoDiagram(3);
  doc.Chambers[2] = OttoDiagram(4);
  const auto before = velt_test::ReadFolderFiles(cs.folder.path());
  ASSERT_TRUE(ApplyChamberForces(doc, cs.ctx).ok());
  EXPECT_EQ(velt_test::ReadFolderFiles(cs.folder.path()), before) << "no diagram in use, nothing to write";

  doc.ChamberCount = 2;
  const ModuleOutcome r = ApplyChamberForces(doc, cs.ctx);
  EXPECT_EQ(r.kind, ModuleOutcome::Refused);
  EXPECT_EQ(r.message.rfind("Диаграмма 1: ", 0), 0u) << r.message;
  EXPECT_EQ(cs.model.Loads.ForceCount, 3) << "the second diagram was run, the third is not in use";
  EXPECT_EQ(velt_test::ReadFileBytes(cs.File("cs.f3")), before.at("cs.f3")) << "force 4 was written";
  EXPECT_TRUE(cs.ctx.Problems.Empty()) << cs.ctx.Problems.Summary(1);
}

}  // namespace
