// The module computations that solve the cycle, within a run of the document: a position
// that could not be computed is a problem of the run, and nothing is built on a cycle with
// holes in it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "model/pi.h"
#include "modules/calc/chamber_file.h"
#include "modules/calc/chamber_force.h"
#include "modules/calc/compressor.h"
#include "tests/modules/module_fixtures.h"

namespace {

using modfix::CrankSlider;

// One computation under test. The two tests below run the same table, first on a cycle with lost
// positions and then on a whole one, so a new module computation is covered in both by adding one
// entry.
struct Case {
  const char* what;
  // Runs the computation; false in `unchanged` when it changed the diagram anyway.
  std::function<ModuleOutcome(CrankSlider&, bool& unchanged)> run;
};

// Vectors 1 and 4 match the crank and slider of CrankSlider. Vector 5 is in no contour there, so a
// test must place it itself. `basis` also switches TwoForces: 1 gives the chamber height diagram
// with two forces.
DVS Chamber(int engineType, int basis) {
  DVS d;
  d.EngineType = engineType;
  d.DiagramBasis = basis;
  d.ForceNo = 1;
  d.CrankVector = 1;
  d.PistonVector = 4;
  d.OpposedVector = 5;
  d.TwoForces = basis;
  d.PistonDiameter = 0.08;
  d.CompressionRatio = 10;
  d.PressureGrowth = 3.5;
  return d;
}

ModuleOutcome Gas(CrankSlider& cs, const DVS& d) { return ChamberGasForce(*cs.doc, cs.ctx, d); }

// "->V" or "->d" on a diagram of 250 cm^3 and a bore of 0.08 m; `unchanged` when both stay.
ModuleOutcome FromStroke(CrankSlider& cs, bool& unchanged, ModuleOutcome (*set)(ModelDocument&, SolveContext&, DVS&)) {
  // The slider runs between 0.25 and 0.15 m, a stroke of 0.1 m. With the 0.08 m bore that is about
  // 503 cm^3, and 250 cm^3 would need a bore of about 0.056 m. Either result differs from the
  // starting values, so an unwanted write cannot go unnoticed.
  DVS d = Chamber(1, 0);
  d.Displacement = 250;
  const ModuleOutcome r = set(*cs.doc, cs.ctx, d);
  unchanged = double(d.Displacement) == 250.0 && double(d.PistonDiameter) == 0.08;
  return r;
}

// Entries that ignore the flag leave it at the true set by the test; only the two stroke entries,
// whose setters write into the diagram, report through it.
const Case kCases[] = {
    {"four-stroke chamber", [](CrankSlider& cs, bool&) { return Gas(cs, Chamber(1, 0)); }},
    {"two-stroke chamber", [](CrankSlider& cs, bool&) { return Gas(cs, Chamber(0, 0)); }},
    {"chamber height, two forces", [](CrankSlider& cs, bool&) { return Gas(cs, Chamber(0, 1)); }},
    {"compressor",
     [](CrankSlider& cs, bool&) {
       COMPR c;
       c.CrankVector = 1;
       c.PistonVector = 4;
       c.PistonDiameter = 0.1;
       c.CompressionRatio = 8;
       return CompressorGasForce(*cs.doc, cs.ctx, c);
     }},
    {"working volume from the stroke",
     [](CrankSlider& cs, bool& unchanged) { return FromStroke(cs, unchanged, &SetDisplacementFromModel); }},
    {"bore from the stroke",
     [](CrankSlider& cs, bool& unchanged) { return FromStroke(cs, unchanged, &SetDiameterFromModel); }},
};

TEST(ModuleRuns, PositionsNotComputedAreNamedAndNothingIsBuiltOnTheRest) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // 37 positions over a full turn are 10 degrees apart, so losing the angle from position 30
    // cuts the cycle at 300 degrees.
    CrankSlider cs(0.05, 0.2, 37, 0.0, kTwoPi);
    cs.SetVector(5, 0.4, 0.0);
    // Neither the first position nor the last, so a computation that does not put the position
    // back shows up below.
    cs.model.CurrentPosition = 3;
    cs.LoseCrankAngleFrom(30);
    // Taken after the fixture has closed its series, so the bytes are those of the blank force
    // files.
    const auto before = velt_test::ReadFolderFiles(cs.folder.path());
    const Dinam loads = cs.model.Loads;

    bool unchanged = true;
    const ModuleOutcome r = c.run(cs, unchanged);
    EXPECT_EQ(r.kind, ModuleOutcome::Failed);
    EXPECT_NE(r.message.find("30-36"), std::string::npos) << r.message;
    EXPECT_EQ(cs.ctx.Problems.NotComputed(), (std::vector<int>{30, 31, 32, 33, 34, 35, 36}));
    ASSERT_FALSE(cs.ctx.Problems.Items().empty());
    const RunProblem& first = cs.ctx.Problems.Items().front();
    // The cause comes first in the list and carries the file name of the argument whose reading
    // failed.
    EXPECT_EQ(first.kind, ProblemKind::SeriesNotRead);
    EXPECT_EQ(first.subject, "cs.a0");
    EXPECT_TRUE(unchanged);
    EXPECT_EQ(cs.model.CurrentPosition, 3);
    EXPECT_EQ(std::memcmp(&cs.model.Loads, &loads, sizeof loads), 0) << "a force record was set up";
    for (int k = 0; k < kLoadRecordCount; ++k) {
      const std::string name = "cs.f" + std::to_string(k);
      EXPECT_EQ(velt_test::ReadFileBytes(cs.File(name)), before.at(name)) << name;
    }
  }
}

// The counterpart of the test above: without it, a computation that failed on every cycle would
// pass there.
TEST(ModuleRuns, AWholeCycleComputedLeavesNoProblem) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    CrankSlider cs(0.05, 0.2, 37, 0.0, kTwoPi);
    cs.SetVector(5, 0.4, 0.0);
    bool unchanged = true;
    EXPECT_TRUE(c.run(cs, unchanged).ok());
    EXPECT_TRUE(cs.ctx.Problems.Empty()) << cs.ctx.Problems.Summary(1);
  }
}

}  // namespace
