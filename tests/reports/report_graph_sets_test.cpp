// The tables of the graph sets in the text report (kinematic diagram, dynamic indicators,
// dependencies, angle differences), file and screen form, on the four-bar; and the graph
// sets of the model as they were after a report that computes into them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "model/pi.h"
#include "model/series.h"
#include "model/units.h"
#include "reports/text/report_format.h"
#include "tests/reports/report_fixture.h"
#include "texts/program_text.h"

using report_test::FileLines;
using report_test::FindLine;
using report_test::FourBarAngles;
using report_test::FourBarClosedForm;
using report_test::OpenExample;
using report_test::Split;

namespace {

// The angle between the crank (vector 1) and the rocker (vector 3) at position p of n, 0..pi.
double CrankRockerAngle(int p, int n) {
  const FourBarAngles angles = FourBarClosedForm(p, n);
  return std::fabs(std::remainder(angles.rocker - angles.crank, kTwoPi));
}

struct FourBarSets : OpenExample {
  FourBarSets() {
    Resample(5);
    MODEL& m = Doc().Model;
    m.AngleSet.CurveCount = 1;
    m.AngleSet.Curves[0].XVector = 1;
    m.AngleSet.Curves[0].YVector = 3;
    m.DependencySet.CurveCount = 1;
    Graf& g = m.DependencySet.Curves[0];
    g.XVector = 1, g.XCode = CurveCodePosition, g.XComponent = 0;
    g.YVector = 3, g.YCode = CurveCodeParameter, g.YComponent = 1;
    m.KinDiagramSet.ParamVector = 3;
    m.KinDiagramSet.ParamComponent = 1;
    m.KinDiagramSet.StartPosition = 0;
    m.KinDiagramSet.TableScale = 0;
  }
};

// The four-bar's crank, of Jz `crankInertia`, turning once a second against a moment that
// swings by 330 J (M = -(50 + 165 sin q)), no gravity; the dynamic indicators reduced to the
// crank's angle are the report's one section. With Jz 0.8 (2T = 31.6 J) the moment has taken
// more than that by position 3 (30 degrees): the mechanism stalls there.
struct CrankAgainstASwingingMoment : OpenExample {
  explicit CrankAgainstASwingingMoment(double crankInertia) {
    MODEL& m = Doc().Model;
    Doc().Config.CfgGravityAxis = 0;
    m.Loads.ForceCount = 0;
    m.Loads.MomentCount = 1;
    Moment& mo = m.Loads.Moments[0];
    mo.ApplVector = 1;
    SetFixedText(mo.FileName, sizeof mo.FileName, (Folder() / "m0.ser").string());
    EXPECT_TRUE(ArgRecOpen(Doc().Series(), mo, SeriesCreate));
    for (int i = 0; i < m.PositionCount; ++i) {
      mo.Curve.CurDefined = 1;
      mo.Curve.CurY = -(50.0 + 165.0 * std::sin(kTwoPi * i / (m.PositionCount - 1)));
      EXPECT_TRUE(ArgRecWrite(Doc().Series(), mo, SeriesOpPut, i, m.PositionCount));
    }
    ArgRecOpen(Doc().Series(), mo, SeriesClose);
    Doc().VectorTable()[1].MassProps.Inertia[2] = crankInertia;
    Graf& g = m.Loads.DynParams.Curves[0];
    g.YVector = 1, g.YCode = 0, g.YComponent = 1;
    m.PrintOptions.SecDynParams = 1;
  }
};

}  // namespace

TEST(ReportGraphSets, AngleDifferencesMatchTheClosedFormInFileAndScreen) {
  FourBarSets ex;
  ex.Doc().Model.PrintOptions.SecAngleDiff = 1;
  const ED_IZM u = ex.Doc().Model.Units;
  const auto file = FileLines(ex.FileReport());
  const int at = FindLine(file, " РАЗНОСТЬ УГЛОВ ВЕКТОРОВ");
  ASSERT_GE(at, 0);
  ASSERT_GE(file.size(), static_cast<std::size_t>(at + 10));
  EXPECT_EQ(file[at + 9], "L" + Repeat("—", 4 + 12) + "—");
  for (int p = 0; p < 5; ++p) {
    const std::string& row = file[at + 4 + p];
    ASSERT_EQ(row.rfind(CFormat("| %2d ", p), 0), 0u) << row;
    EXPECT_NEAR(std::stod(row.substr(5)), CrankRockerAngle(p, 5) * AngleUnitFactor(u), 1e-3 * AngleUnitFactor(u))
        << row;
  }
  const auto screen = ex.ScreenReport();
  const int head = FindLine(screen, " РАЗНОСТЬ УГЛОВ ВЕКТОРОВ");
  ASSERT_GE(head, 0);
  // The heading, three head lines, five rows and the closing rule.
  ASSERT_EQ(screen.size(), static_cast<std::size_t>(head + 1 + 3 + 5 + 1));
  for (int p = 0; p < 5; ++p) {
    const auto fields = Split(screen[head + 4 + p], '|');
    ASSERT_EQ(fields.size(), 4u) << screen[head + 4 + p];
    EXPECT_NEAR(std::stod(fields[2]), CrankRockerAngle(p, 5) * AngleUnitFactor(u), 1e-3 * AngleUnitFactor(u));
  }
}

TEST(ReportGraphSets, DependencyAndKinematicDiagramHaveARowPerPosition) {
  FourBarSets ex;
  Prn_op& po = ex.Doc().Model.PrintOptions;
  po.SecDependencies = po.SecIncrements = 1;
  const auto lines = FileLines(ex.FileReport(";"));
  const int dep = FindLine(lines, " ЗАВИСИМОСТИ ПАРАМЕТРОВ ВЕКТОРОВ");
  const int kin = FindLine(lines, "  Изменение угла ");
  ASSERT_GE(kin, 0);
  ASSERT_GT(dep, kin);  // the kinematic diagram comes first
  EXPECT_NE(lines[kin].find("  3-о вектора"), std::string::npos) << lines[kin];
  // Dependency rows: separator, position, then X and Y of the curve, each after a separator.
  int rows = 0;
  for (int i = dep; i < static_cast<int>(lines.size()); ++i)
    if (lines[i].rfind("; ", 0) == 0 && lines[i].find("Nпол") == std::string::npos) {
      const auto fields = Split(lines[i], ';');
      ASSERT_EQ(fields.size(), 5u) << lines[i];
      EXPECT_EQ(std::stoi(fields[1]), rows) << lines[i];
      ++rows;
    }
  EXPECT_EQ(rows, 5);
  // Kinematic diagram rows: the displacement from the start position is 0 at the start.
  int first = -1;
  for (int i = kin; i < dep; ++i)
    if (lines[i].rfind(" ; 0 ;", 0) == 0) first = i;
  ASSERT_GT(first, kin);
  EXPECT_EQ(std::stod(Split(lines[first], ';')[2]), 0.0) << lines[first];
  EXPECT_EQ(Split(lines[first + 4], ';')[1], " 4 ") << lines[first + 4];
}

TEST(ReportGraphSets, ScreenKinematicDiagramAndIndicatorsShowTheirLines) {
  FourBarSets ex;
  Prn_op& po = ex.Doc().Model.PrintOptions;
  po.SecIncrements = po.SecDynParams = 1;
  ex.Doc().Model.KinDiagramSet.TableScale = 2;
  const auto lines = ex.ScreenReport();
  const int kin = FindLine(lines, "  Изменение угла ");
  ASSERT_GE(kin, 0);
  EXPECT_EQ(lines[kin + 1], " и 1-я,2-я производные ");
  EXPECT_EQ(lines[kin + 2].rfind(" αo = ", 0), 0u) << lines[kin + 2];
  EXPECT_EQ(lines[kin + 3].rfind("   M_α=2 ", 0), 0u) << lines[kin + 3];
  // Head lines, five rows and the closing border, no empty line among them.
  const int indicators = FindLine(lines, "<< Динамические показатели >>");
  ASSERT_GT(indicators, kin);
  for (int i = kin; i < indicators; ++i) EXPECT_FALSE(lines[i].empty()) << i;
  EXPECT_EQ(FindLine(lines, " | 4", kin), kin + 11);
}

TEST(ReportGraphSets, TheModelsGraphSetsAreAsTheyWereAfterTheReport) {
  FourBarSets ex;
  MODEL& m = ex.Doc().Model;
  Prn_op& po = m.PrintOptions;
  po.SecReducedLoads = po.SecIncrements = po.SecDynParams = po.SecSums = po.SecDependencies = po.SecAngleDiff = 1;
  m.Loads.ReducedLoads.CurveCount = 1;
  m.SumSet.CurveCount = 1;
  const Pr_n_i reduced = m.Loads.ReducedLoads;
  const Dinam_2 dyn = m.Loads.DynParams;
  const Sum_Par sums = m.SumSet;
  const Z_v kin = m.KinDiagramSet;
  (void)ex.FileReport();
  (void)ex.ScreenReport();
  EXPECT_EQ(std::memcmp(&reduced, &m.Loads.ReducedLoads, sizeof reduced), 0);
  EXPECT_EQ(std::memcmp(&dyn, &m.Loads.DynParams, sizeof dyn), 0);
  EXPECT_EQ(std::memcmp(&sums, &m.SumSet, sizeof sums), 0);
  EXPECT_EQ(std::memcmp(&kin, &m.KinDiagramSet, sizeof kin), 0);
}

// The dynamic indicators of a mechanism that stalls say where, on the screen in the user's
// language and in the file report in its own Russian, and give no steady speed, power or
// flywheel; those of one that runs through give them all.
TEST(ReportGraphSets, AMechanismThatStallsIsSaidToInPlaceOfItsSpeedPowersAndFlywheel) {
  for (int language : {0, 1})
    for (double jz : {0.8, 100.0}) {
      CrankAgainstASwingingMoment ex(jz);
      ASSERT_EQ(ex.Doc().Model.PositionCount, 37);
      ex.Ui().SetLanguage(language);
      const bool stalls = jz < 1;
      const std::vector<std::string> reports[] = {FileLines(ex.FileReport()), ex.ScreenReport()};
      for (const std::vector<std::string>& lines : reports) {
        const bool file = &lines == &reports[0];
        const std::string stall = LangText(file ? 0 : language, ProgramMessage::DynMechanismStalls, {"3"});
        const std::string when =
            "language " + std::to_string(language) + ", Jz " + std::to_string(jz) + ", " + (file ? "file" : "screen");
        const int at = FindLine(lines, "<< Динамические показатели >>");
        ASSERT_GE(at, 0) << when;
        EXPECT_GT(FindLine(lines, "Момент полезн.сопротивления", at), at) << when;
        EXPECT_EQ(FindLine(lines, stall, at) > at, stalls) << when;
        for (const char* figure : {"Скорость установ", "Мощность", "Момент инерции маховика"})
          EXPECT_EQ(FindLine(lines, figure) >= 0, !stalls) << when << ": " << figure;
      }
    }
}
