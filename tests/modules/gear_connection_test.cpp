// The toothed-connection calculation on a small model whose vector 3 is carried sideways,
// perpendicular to itself, by a fixed step at each intermediate position: the swept areas,
// their units, the five files and the runs it refuses.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "model/pi.h"
#include "model/units.h"
#include "modules/calc/gear_connection.h"
#include "tests/modules/module_fixtures.h"

namespace {

namespace fs = std::filesystem;

constexpr double kR3 = 0.05;    // length of vector 3, m
constexpr double kStep = 0.01;  // its sideways move per intermediate position, m
constexpr double kX0 = 0.2;

// Contour 1: vector 1 along X (its length x set by the intermediate argument: x0 + s d at
// step s), vector 3 straight up (length r3), vector 2 back to the origin (its length and
// angle unknown). The end of vector 3 is (x, r3): it moves by d a step, across vector 3.
struct GearModel : modfix::FolderDocument {
  MODEL& intermediateModel = doc->Model_dop;

  GearModel(int positions, int steps) : FolderDocument("velt_gear") {
    MODEL& m = model;
    m.Tip_Mod = 0;
    m.DerivMethod = 1;
    m.PositionCount = positions;
    m.ArgCount = 0;
    modfix::SetSingleContour(m, {1, 3, 2}, {2, 0}, {2, 1});
    SetVector(1, kX0, 0.0);
    SetVector(3, kR3, kHalfPi);
    SetVector(2, std::hypot(kX0, kR3), std::atan2(-kR3, -kX0));

    MODEL& d = intermediateModel;
    d.PositionCount = steps;
    d.ArgCount = 1;
    d.Args[0].VectorNo = 1;
    d.Args[0].ParamKind = 0;
    std::vector<double> x(steps), t(steps);
    for (int s = 0; s < steps; ++s) x[s] = kX0 + s * kStep, t[s] = 0.1 * s;
    modfix::WriteKeySeries(Series(), d.Args[0], "gear.a0", x);
    modfix::WriteKeySeries(Series(), d.TimeArg, "gear.twr", t);

    // Every position is run once per intermediate position, the intermediate arguments
    // applied over the model's own.
    doc->Config.CfgUseIntermediateArgs = 1;
    doc->Config.CfgIntermediateOverMain = 0;
  }

  ModuleOutcome Run() {
    SolveContext ctx(*doc);
    const ModuleOutcome r = Gear_calc(*doc, ctx, "Расчет соединения");
    problems = ctx.Problems;
    return r;
  }
  std::vector<std::string> Lines(const std::string& name) const {
    const std::string text = Cp1251ToUtf8(velt_test::ReadFileText(File(name)));
    std::vector<std::string> lines;
    std::size_t start = 0, end;
    while ((end = text.find("\r\n", start)) != std::string::npos) {
      lines.push_back(text.substr(start, end - start));
      start = end + 2;
    }
    lines.push_back(text.substr(start));
    return lines;
  }

  RunProblems problems;  // of the last run
};

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t start = 0, end;
  while ((end = line.find(';', start)) != std::string::npos) {
    cells.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  cells.push_back(line.substr(start));
  return cells;
}

double Number(const std::string& cell) {
  const std::size_t b = cell.find_first_not_of(' ');
  double v = NAN;
  if (b != std::string::npos) std::from_chars(cell.data() + b, cell.data() + cell.size(), v);
  return v;
}

// The nine values of position p's row of "zub.csv".
std::vector<double> Row(const GearModel& g, int p) {
  const std::vector<std::string> lines = g.Lines("zub.csv");
  const std::vector<std::string> cells = Split(lines.at(3 + p));
  EXPECT_EQ(cells.size(), 10u);
  EXPECT_EQ(Number(cells[0]), p);
  std::vector<double> values;
  for (std::size_t i = 1; i < cells.size(); ++i) values.push_back(Number(cells[i]));
  return values;
}

enum Column { Si3, Ssum3, Si6, Si10, Ssum, State6, State10, SDown, SUp };

TEST(GearConnection, VectorMovedAcrossItselfSweepsStepsTimesLengthTimesStep) {
  GearModel g(2, 5);
  g.model.Units.LengthUnit = 2;  // metres
  g.model.Units.LengthPrecision = 12;
  g.model.Units.LengthDigits = 8;
  ASSERT_TRUE(g.Run().ok());
  for (int p = 0; p < 2; ++p) {
    const std::vector<double> row = Row(g, p);
    ASSERT_EQ(row.size(), 9u);
    EXPECT_NEAR(row[Ssum3], (5 - 1) * kR3 * kStep, 1e-9) << "position " << p;
    EXPECT_NEAR(row[Si3], kR3 * kStep, 1e-9) << "the last step";
    EXPECT_EQ(row[Si6], 0.0);
    EXPECT_EQ(row[State6], 12);
    EXPECT_EQ(row[State10], 12);
    EXPECT_EQ(row[SDown], 0.0);
  }
  // The points of vector 3 at every step of the last position, x; y twice.
  const std::vector<std::string> outer = g.Lines("zub_o.csv");
  ASSERT_EQ(outer.size(), 3u * 5 + 1);
  for (int s = 0; s < 5; ++s) {
    const std::vector<std::string> cells = Split(outer[3 * s]);
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_NEAR(Number(cells[0]), kX0 + s * kStep, 1e-8) << s;
    EXPECT_NEAR(Number(cells[1]), kR3, 1e-8) << s;
    EXPECT_EQ(cells[2], cells[0]);
    EXPECT_EQ(cells[3], cells[1]);
  }
  EXPECT_EQ(velt_test::ReadFileBytes(g.File("zub_p.csv")), velt_test::ReadFileBytes(g.File("zub_o.csv")));
  EXPECT_EQ(g.Lines("DifDown.csv").size(), 5u + 1);
  EXPECT_EQ(g.Lines("DifUp.csv").size(), 5u + 1);
}

TEST(GearConnection, MillimetresScaleTheAreasByAMillion) {
  GearModel g(1, 5);
  g.model.Units.LengthUnit = 0;  // millimetres
  g.model.Units.LengthPrecision = 12;
  g.model.Units.LengthDigits = 4;
  ASSERT_TRUE(g.Run().ok());
  const std::vector<double> row = Row(g, 0);
  EXPECT_NEAR(row[Ssum3], (5 - 1) * kR3 * kStep * 1e6, 1e-3);
  EXPECT_NEAR(row[Si3], kR3 * kStep * 1e6, 1e-3);
}

TEST(GearConnection, OneIntermediatePositionSweepsNothing) {
  GearModel g(3, 1);
  ASSERT_TRUE(g.Run().ok());
  for (int p = 0; p < 3; ++p) {
    const std::vector<double> row = Row(g, p);
    for (int c : {Si3, Ssum3, Si6, Si10, Ssum, SDown, SUp}) EXPECT_EQ(row[c], 0.0) << "column " << c;
    EXPECT_EQ(row[State6], 12);
  }
}

TEST(GearConnection, HeaderNamesEveryColumnAndNoLineEndFollowsTheLastRow) {
  GearModel g(2, 3);
  ASSERT_TRUE(g.Run().ok());
  const std::vector<std::string> lines = g.Lines("zub.csv");
  ASSERT_EQ(lines.size(), 3u + 2);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], " Расчет соединения ");
  const std::vector<std::string> names = Split(lines[2]);
  ASSERT_EQ(names.size(), 1u + 9);
  EXPECT_EQ(names[0], " №");
  for (std::size_t i = 1; i < names.size(); ++i) EXPECT_NE(names[i].find_first_not_of(' '), std::string::npos) << i;
  EXPECT_EQ(Split(lines[4]).size(), 1u + 9);
  const std::string raw = velt_test::ReadFileText(g.File("zub.csv"));
  EXPECT_NE(raw.back(), '\n');
}

TEST(GearConnection, PutsBothCurrentPositionsBack) {
  GearModel g(4, 3);
  g.model.CurrentPosition = 2;
  g.intermediateModel.CurrentPosition = 1;
  ASSERT_TRUE(g.Run().ok());
  EXPECT_EQ(g.model.CurrentPosition, 2);
  EXPECT_EQ(g.intermediateModel.CurrentPosition, 1);
}

TEST(GearConnection, SpatialModelTakesTheSpatialProjection) {
  // Vector 3 tilted out of the plane by 60 degrees: in a spatial model its end lies at
  // x + r3 cos(a) cos(b), whatever the report's coordinate switch says.
  GearModel g(1, 2);
  g.SetVector(3, kR3, kPi / 4, kPi / 3);
  g.model.Tip_Mod = 1;
  g.model.PrintOptions.SecCoordinates = 0;
  g.model.Units.LengthUnit = 2;
  g.model.Units.LengthDigits = 8;
  ASSERT_TRUE(g.Run().ok());
  const std::vector<std::string> cells = Split(g.Lines("zub_o.csv").at(0));
  EXPECT_NEAR(Number(cells[0]), kX0 + kR3 * std::cos(kPi / 4) * 0.5, 1e-8);
}

TEST(GearConnection, RefusesToRunWithoutIntermediatePositionsOrAFolder) {
  const struct {
    const char* what;
    void (*set)(GearModel&);
  } cases[] = {
      {"intermediate arguments off", [](GearModel& g) { g.doc->Config.CfgUseIntermediateArgs = 0; }},
      {"no intermediate position", [](GearModel& g) { g.intermediateModel.PositionCount = 0; }},
      {"no model folder", [](GearModel& g) { g.doc->SetFolder({}); }},
  };
  for (const auto& c : cases) {
    GearModel g(2, 3);
    c.set(g);
    const ModuleOutcome r = g.Run();
    EXPECT_EQ(r.kind, ModuleOutcome::Refused) << c.what;
    EXPECT_FALSE(r.message.empty()) << c.what;
    EXPECT_FALSE(fs::exists(g.File("zub.csv"))) << c.what;
    EXPECT_FALSE(fs::exists("zub.csv")) << c.what << ": written into the working folder";
  }
}

TEST(GearConnection, FilesThatCannotBeWrittenAreReported) {
  GearModel g(1, 2);
  // A folder in the way of two of the files.
  fs::create_directory(g.File("zub.csv"));
  fs::create_directory(g.File("DifUp.csv"));
  const ModuleOutcome r = g.Run();
  EXPECT_EQ(r.kind, ModuleOutcome::Failed);
  EXPECT_NE(r.message.find("zub.csv"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("DifUp.csv"), std::string::npos) << r.message;
  EXPECT_TRUE(fs::exists(g.File("zub_o.csv"))) << "the files that could be written are";
}

TEST(GearConnection, AStepNotComputedIsAProblemAndNoFileIsWritten) {
  GearModel g(3, 4);
  // The intermediate argument holds three of the four steps.
  g.doc->CloseAllSeries();
  fs::resize_file(g.File("gear.a0"), 3 * kSeriesRecordSize);
  const ModuleOutcome r = g.Run();
  EXPECT_EQ(r.kind, ModuleOutcome::Failed);
  EXPECT_NE(r.message.find("0-2"), std::string::npos) << r.message;
  EXPECT_EQ(g.problems.NotComputed(), (std::vector<int>{0, 1, 2}));
  for (const char* name : {"zub.csv", "zub_o.csv", "zub_p.csv", "DifDown.csv", "DifUp.csv"})
    EXPECT_FALSE(fs::exists(g.File(name))) << name;
}

}  // namespace
