// The text report written with ";" between the cells is semicolon-separated values: every
// table read by an independent CSV reader (Python's csv module, tests/support/csv_tables.py)
// has rows of its header's width and numbers that read as numbers. With any other separator
// the report keeps its printed layout, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/reports/report_fixture.h"
#include "tests/support/csv_tables.h"
#include "tests/support/temp_folder.h"
#include "tests/support/watt_six_bar.h"

using report_test::AllSectionsOff;
using report_test::OpenExample;

namespace {

namespace fs = std::filesystem;

// Every table the report settings window offers.
void EveryTableOn(Prn_op& po) {
  AllSectionsOff(po);
  po.SecModel = po.SecArguments = po.SecParamFormula = po.SecCalcFormula = 1;
  po.SecVectorParams = po.SecVelocities = po.SecAccelerations = 1;
  po.SecCoordinates = 111;
  po.SecMasses = po.SecForces = po.SecMoments = 1;
  po.SecReducedLoads = 3;
  po.SecReactions = po.SecIncrements = po.SecDynParams = po.SecMassCentres = 1;
  po.SecDependencies = po.SecSums = po.SecAngleDiff = 1;
}

// Copies curve 0 of a graph set into curve 1, on vector 2 and the given component.
template <class Set>
void SecondCurve(Set& set, int component) {
  set.CurveCount = 2;
  set.Curves[1] = set.Curves[0];
  set.Curves[1].YVector = 2;
  set.Curves[1].YComponent = component;
}

// An example with every table of the report switched on, as shipped.
struct ExampleWithEveryTable : OpenExample {
  explicit ExampleWithEveryTable(const std::string& name) : OpenExample(name) {
    EveryTableOn(Doc().Model.PrintOptions);
  }
};

// The four-bar cut to five positions (the value tables then have two column groups and an
// empty cell) with something in every table: masses on three links, two centres on the
// coupler, a force, a moment, two curves in each graph set, the kinematic diagram to a scale;
// planar, or read as a spatial model (every beta 0).
struct FourBarWithEveryTableFilled : OpenExample {
  explicit FourBarWithEveryTableFilled(bool spatial) {
    Resample(5);
    MODEL& m = Doc().Model;
    if (spatial) m.Tip_Mod = 1;
    EveryTableOn(m.PrintOptions);
    Vector* t = Doc().VectorTable();
    for (int v = 1; v <= 3; ++v) {
      Mass& mass = t[v].MassProps;
      mass.CentreCount = v == 2 ? 2 : 1;
      mass.Masses[0] = 1.0 + v;
      mass.Masses[1] = 0.5;
      mass.Radius[0] = 0.05 * v;
      mass.Radius[1] = 0.02;
      mass.Angle1[0] = 0.1;
      mass.Inertia[2] = 0.01 * v;
    }
    m.Loads.ForceCount = 1;
    Force_1& f = m.Loads.Forces[0];
    f.DirVector = 2;
    f.AngleA = 1.5;
    f.ApplVector = 3;
    f.PointR = 0.05;
    m.Loads.MomentCount = 1;
    m.Loads.Moments[0].ApplVector = 1;
    SecondCurve(m.Loads.ReducedLoads, 1);
    SecondCurve(m.SumSet, 1);
    SecondCurve(m.DependencySet, 0);
    SecondCurve(m.AngleSet, 1);
    m.KinDiagramSet.TableScale = 2;
  }
};

// The formulas of a model of two contours of four and three vectors, side by side: the
// shorter contour's closing rule and blank cells stand in rows of the longer one's vectors.
struct TwoContourFormula : OpenExample {
  TwoContourFormula() {
    MODEL& m = Doc().Model;
    const int first = m.ContourOrder[0];
    CONTUR& second = m.Contours[first + 1];
    second = m.Contours[first];
    second.VectorCount = 3;
    for (int j = 0; j < 3; ++j) second.Vectors[j] = m.Contours[first].Vectors[j + 1];
    m.ContourOrder[m.ContourCount++] = first + 1;
    m.PrintOptions.SecParamFormula = m.PrintOptions.SecCalcFormula = 1;
  }
};

// The Watt six-bar (two contours, a pin that two vectors of one body share) cut to four
// positions, with every table switched on: its reaction tables have the pin's rows.
struct WattSixBarWithEveryTable : OpenExample {
  WattSixBarWithEveryTable() {
    std::string error;
    EXPECT_TRUE(velt_test::MakeWattSixBar(Doc(), &error)) << error;
    Resample(4);
    EveryTableOn(Doc().Model.PrintOptions);
  }
};

struct CsvCase {
  const char* name;
  std::function<std::unique_ptr<OpenExample>()> make;
  std::size_t tables;  // the tables the report holds
};

}  // namespace

TEST(ReportCsvTables, EveryTableReadsAsSemicolonSeparatedValues) {
  const CsvCase cases[] = {
      // Arguments (3) and time, the vectors of the calculation formula, four links' masses,
      // vector parameters, coordinates, reduced loads, reactions, kinematic diagram, the
      // centres of mass of the links and of the mechanism, dependencies, sums, angles.
      {"four-bar as shipped", [] { return std::make_unique<ExampleWithEveryTable>("four_bar"); }, 19},
      {"crank-slider as shipped", [] { return std::make_unique<ExampleWithEveryTable>("crank_slider"); }, 19},
      // The same and a force's and a moment's values.
      {"four-bar, every table filled", [] { return std::make_unique<FourBarWithEveryTableFilled>(false); }, 21},
      {"four-bar read as spatial", [] { return std::make_unique<FourBarWithEveryTableFilled>(true); }, 21},
      {"two contours side by side", [] { return std::make_unique<TwoContourFormula>(); }, 1},
      // The shipped four-bar's tables with the masses of its eight vectors, the reactions with
      // the pin's rows.
      {"Watt six-bar", [] { return std::make_unique<WattSixBarWithEveryTable>(); }, 23},
  };
  if (!velt_test::CsvReaderThere()) GTEST_SKIP() << "no python3 to read the report with";
  velt_test::TempFolder out("velt_csv_tables");
  for (const CsvCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = out.path() / "report.txt";
    { std::ofstream(file, std::ios::binary) << c.make()->FileReport(";"); }
    const velt_test::CsvTablesRead read = velt_test::ReadReportTables(file);
    ASSERT_TRUE(read.ran) << read.output;
    EXPECT_TRUE(read.bad.empty()) << read.output;
    EXPECT_EQ(read.tables.size(), c.tables) << read.output;
    EXPECT_GT(read.Rows(), 0) << read.output;
  }
}

// The printed layout of every table, with the bar and with a separator of the user's, stays
// as it is: the reports are compared byte for byte with the ones kept in tests/reports/data.
TEST(ReportCsvTables, OtherSeparatorsKeepThePrintedLayout) {
  struct Case {
    const char* fixture;
    std::function<std::unique_ptr<OpenExample>()> make;
  } cases[] = {
      {"every_table_planar.txt", [] { return std::make_unique<FourBarWithEveryTableFilled>(false); }},
      {"every_table_spatial.txt", [] { return std::make_unique<FourBarWithEveryTableFilled>(true); }},
      {"two_contour_formula.txt", [] { return std::make_unique<TwoContourFormula>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    // Written with "#" between the cells; the report holds no other "#".
    const std::string hash = velt_test::ReadFileText(fs::path(VELT_SOURCE_DIR) / "tests/reports/data" / c.fixture);
    ASSERT_FALSE(hash.empty());
    std::string bar = hash;
    for (char& ch : bar)
      if (ch == '#') ch = '|';
    EXPECT_EQ(c.make()->FileReport("#"), hash);
    EXPECT_EQ(c.make()->FileReport("|"), bar);
  }
}
