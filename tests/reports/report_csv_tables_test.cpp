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

using report_test::AllSectionsOff;
using report_test::ExampleWithEveryTable;
using report_test::FourBarWithEveryTableFilled;
using report_test::OpenExample;
using report_test::WattSixBarWithEveryTable;

namespace {

namespace fs = std::filesystem;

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
