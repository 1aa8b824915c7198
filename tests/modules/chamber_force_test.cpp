// The gas force of an engine working chamber on a centred crank-slider: the four-stroke
// Otto cycle from any start and a two-stroke cycle, each force the chamber pressure times
// the piston area as the compressor writes it, the force records it sets up, the second
// force of a moving cylinder, and the diagrams it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ostream>
#include <vector>

#include "model/pi.h"
#include "modules/calc/chamber_force.h"
#include "modules/calc/compressor.h"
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

// A four-stroke cycle takes two turns wherever it starts: an ideal Otto cycle computed here
// from the crank-slider's own geometry, with the timing angles at the dead centres. The
// chamber height H is the cylinder's clearance plus the piston's way from top dead centre
// (by piston stroke, epsilon 10), or the distance from the piston to a cylinder head 0.4 m
// from the crank axis (by chamber height). Counted from the firing top dead centre, the
// exhaust and intake strokes (pi .. 3 pi) hold p0, the compression (3 pi .. 4 pi) follows
// p0 (H_max / H)^1.4 and ends at the firing top dead centre with p_c, and the expansion
// (0 .. pi) follows 3.5 p_c (H_min / H)^1.33.
struct FourStrokeCase {
  const char* what;
  int basis;
  int forceNo;
  double fromDegrees;    // the crank angle at position 0 (top dead centre at 0)
  double firingDegrees;  // where the chamber fires, as an engine designer reads the timing
};

void PrintTo(const FourStrokeCase& c, std::ostream* os) { *os << c.what; }

class FourStrokeCycle : public ::testing::TestWithParam<FourStrokeCase> {};

TEST_P(FourStrokeCycle, FiresOnceInTwoTurnsAsTheIdealOttoCycle) {
  const FourStrokeCase& c = GetParam();
  constexpr int kPositions = 721;  // two turns, one degree a step
  const double from = c.fromDegrees * kDegree;
  CrankSlider cs(kCrank, kRod, kPositions, from, from + 2 * kTwoPi, 0.1);
  cs.SetVector(5, 0.4, 0.0);
  DVS d = OttoDiagram(c.forceNo);
  d.DiagramBasis = c.basis;
  d.OpposedVector = 5;
  ASSERT_TRUE(ChamberGasForce(*cs.doc, cs.ctx, d).ok());
  const auto f = cs.Force(c.forceNo);
  ASSERT_EQ(f.size(), std::size_t{kPositions});

  const double p0 = 101000, area = kPi * 0.08 * 0.08 / 4;
  const double sLo = kRod - kCrank, sHi = kRod + kCrank;
  const double hMin = c.basis == 0 ? (sHi - sLo) / 9 : 0.4 - sHi;
  const double hMax = c.basis == 0 ? sHi - sLo + hMin : 0.4 - sLo;
  auto height = [&](double a) { return c.basis == 0 ? sHi + hMin - cs.Slider(a) : 0.4 - cs.Slider(a); };
  const double pc = p0 * std::pow(hMax / hMin, 1.4), pz = 3.5 * pc;
  auto pressure = [&](double a) {
    double u = std::fmod(a - c.firingDegrees * kDegree, 2 * kTwoPi);
    if (u < 0) u += 2 * kTwoPi;
    if (u > 2 * kTwoPi - 1e-9) u = 0;
    if (u >= kPi - 1e-9 && u <= 3 * kPi + 1e-9) return p0;                     // exhaust and intake
    if (u < 1e-9 || u > 3 * kPi) return p0 * std::pow(hMax / height(a), 1.4);  // compression
    return pz * std::pow(hMin / height(a), 1.33);                              // expansion
  };
  auto alpha = [&](int i) { return from + 2 * kTwoPi * i / (kPositions - 1); };

  int firings = 0, atP0 = 0;
  for (int i = 0; i < kPositions; ++i) {
    const double expected = pressure(alpha(i)) * area;
    EXPECT_NEAR(f[i].Value, expected, 1e-9 * expected) << "position " << i;
    EXPECT_EQ(f[i].KeyFlag, 1) << "position " << i;
    atP0 += pressure(alpha(i)) == p0;
    if (i > 0 && f[i].Value > 2 * pc * area && f[i - 1].Value <= pc * area * (1 + 1e-12)) ++firings;
  }
  EXPECT_EQ(firings, 1) << "one firing in two turns";
  EXPECT_GE(atP0, 360) << "a whole turn of exhaust and intake";

  // The work of the gas over the cycle, the integral of p A dH, is that of one firing:
  // the expansion's work less the compression's.
  double work = 0;
  for (int i = 0; i + 1 < kPositions; ++i)
    work += (f[i].Value + f[i + 1].Value) / 2 * (height(alpha(i + 1)) - height(alpha(i)));
  const double pEnd = pz * std::pow(hMin / hMax, 1.33);
  const double oneFiring = area * ((pz * hMin - pEnd * hMax) / 0.33 - (pc * hMin - p0 * hMax) / 0.4);
  EXPECT_GT(oneFiring, 0.0);
  EXPECT_NEAR(work, oneFiring, 2e-3 * oneFiring);
}

INSTANTIATE_TEST_SUITE_P(Starts, FourStrokeCycle,
                         ::testing::Values(FourStrokeCase{"stroke_from_top_dead_centre", 0, 1, 0, 0},
                                           FourStrokeCase{"stroke_from_bottom_dead_centre", 0, 1, 180, 360},
                                           FourStrokeCase{"stroke_from_70_degrees", 0, 1, 70, 360},
                                           FourStrokeCase{"stroke_from_250_degrees", 0, 1, 250, 360},
                                           FourStrokeCase{"stroke_force_2_a_turn_later", 0, 2, 0, 360},
                                           FourStrokeCase{"stroke_force_4_from_bottom_a_turn_later", 0, 4, 180, 720},
                                           FourStrokeCase{"height_from_top_dead_centre", 1, 1, 0, 0},
                                           FourStrokeCase{"height_from_bottom_dead_centre", 1, 1, 180, 360},
                                           FourStrokeCase{"height_from_70_degrees", 1, 3, 70, 360}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(ChamberGasForce, FourStrokeTimingIsKeptWhereTheCrankPassesItBeforeTheCycle) {
  // From the firing top dead centre, ten degrees a step: the exhaust opens 30 degrees before
  // bottom dead centre, the intake closes 40 degrees after it, the ignition comes 20
  // degrees before top dead centre and the combustion takes 40 degrees. The ignition and the
  // end of the intake lie before the cycle's start, a turn from the dead centres the cycle
  // starts from; the chamber follows them all the same, each at the piston's stroke at its
  // crank angle.
  constexpr int kPositions = 73;
  CrankSlider cs(kCrank, kRod, kPositions, 0.0, 2 * kTwoPi);
  DVS d = OttoDiagram(1);
  d.ExhaustBefore = 30 * kDegree;
  d.IntakeAfter = 40 * kDegree;
  d.IgnitionAdvance = 20 * kDegree;
  d.CombustionPhase = 40 * kDegree;
  ASSERT_TRUE(ChamberGasForce(*cs.doc, cs.ctx, d).ok());
  const auto f = cs.Force(1);

  const double p0 = 101000, area = kPi * 0.08 * 0.08 / 4;
  auto s = [&](int degrees) { return cs.Slider(degrees * kDegree); };
  const double sLo = kRod - kCrank, sHi = kRod + kCrank, clearance = (sHi - sLo) / 9;
  auto height = [&](double x) { return sHi + clearance - x; };
  const double s2 = s(220), s3 = s(700), s4 = s(20);  // intake closed, ignition, burnt
  const double pc = p0 * std::pow(height(s2) / height(s3), 1.4), pz = 3.5 * pc;
  auto expect = [&](int i, double p, const char* what) {
    EXPECT_NEAR(f[i].Value, p * area, 1e-9 * p * area) << what << ", position " << i;
  };
  // Burning at full pressure to 20 degrees, expanding until the exhaust opens at 150.
  for (int i : {0, 1, 2}) expect(i, pz, "full pressure");
  for (int i = 3; i <= 15; ++i) expect(i, pz * std::pow(height(s4) / height(s(10 * i)), 1.33), "expansion");
  for (int i = 16; i <= 58; ++i) expect(i, p0, "exhaust and intake");
  for (int i = 59; i <= 70; ++i) expect(i, p0 * std::pow(height(s2) / height(s(10 * i)), 1.4), "compression");
  expect(71, pc + (pz - pc) * (s(710) - s3) / (sHi - s3), "combustion after the ignition");
  expect(72, pz, "full pressure at the firing top dead centre");
}

// One turn of a two-stroke from bottom dead centre, 10 degrees a step: scavenging at the
// initial pressure until the port closes 55 degrees after bottom dead centre (between
// positions 5 and 6), compression (n = 1.4, epsilon 8) to top dead centre (position 18),
// combustion there raising the pressure 3 times, expansion (n = 1.33) until the exhaust
// opens 55 degrees before bottom dead centre (between positions 30 and 31), exhaust at the
// initial pressure. The force on the piston is p A at every position.
TEST(ChamberGasForce, TwoStrokeForceIsThePressureTimesTheArea) {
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
    EXPECT_NEAR(f[i].Value, p[i] * area, 1e-9 * p[i] * area) << "position " << i;
    EXPECT_EQ(f[i].KeyFlag, 1) << "position " << i;
  }
  for (int i : {0, 5, 31, 36}) EXPECT_EQ(f[i].Value, p0 * area) << "the chamber at p0, position " << i;
}

// An engine chamber and a compressor on one piston write its gas force alike, the chamber's
// pressure times the piston's area: at the initial pressure (the engine's exhaust and
// intake strokes, the compressor's suction) both give p0 pi D^2 / 4.
TEST(ChamberGasForce, IsWrittenAsTheCompressorWritesItsForce) {
  CrankSlider cs(kCrank, kRod, 73, 0.0, 2 * kTwoPi);
  ASSERT_TRUE(ChamberGasForce(*cs.doc, cs.ctx, OttoDiagram(1)).ok());
  COMPR compressor;
  compressor.ForceNo = 2;
  compressor.CrankVector = 1;
  compressor.PistonVector = 4;
  compressor.PistonDiameter = 0.08;
  compressor.InitialPressure = 101000;
  compressor.CompressionRatio = 6;
  ASSERT_TRUE(CompressorGasForce(*cs.doc, cs.ctx, compressor).ok());
  const auto engine = cs.Force(1), pump = cs.Force(2);

  const double atP0 = 101000 * 0.08 * 0.08 * kPi / 4;  // 507.68 N
  // The engine fires at position 0: the exhaust stroke runs from 180 to 360 degrees, the
  // intake stroke on to 540. The compressor sucks while the piston moves away from top dead
  // centre (its bore fills from 360 to 540 degrees) and delivers p0 eps A on the way back.
  for (int i = 37; i < 54; ++i) {
    EXPECT_NEAR(engine[i].Value, atP0, 1e-9) << "engine's intake, position " << i;
    EXPECT_NEAR(pump[i].Value, atP0, 1e-9) << "compressor's suction, position " << i;
  }
  for (int i = 18; i <= 36; ++i) EXPECT_NEAR(engine[i].Value, atP0, 1e-9) << "engine's exhaust, position " << i;
  EXPECT_NEAR(pump[27].Value, 6 * atP0, 1e-9) << "compressor's delivery";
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
  EXPECT_GT(largest, 101000 * kPi * 0.08 * 0.08 / 4) << "no pressure above the initial one";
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
