// Reading ';'-separated files for the value tables: line ends, the last line, blank lines,
// and the two chosen columns landing as positions and values.
#include <gtest/gtest.h>

#include "input/csv_import.h"
#include "series_fixture.h"

using velt_test::Key;
using velt_test::SeriesFixture;

namespace {

// Lengths in millimetres are shown and typed x 1000; the file holds display values.
ValueScale Millimetres() {
  ValueScale s;
  s.factor = 1000;
  s.quantity = 0;
  return s;
}

// Reads `bytes` as a CSV file and imports columns (first, second) into a series of 37 positions.
std::vector<Key> Import(const std::string& bytes, int first, int second) {
  SeriesFixture f(37, {{0, 0}, {36, 0}});
  const auto file = f.Folder() / "law.csv";
  velt_test::WriteFileBytes(file, bytes);
  CsvTable table;
  EXPECT_TRUE(ReadCsvFile(file, table));
  WriteLog log;
  StoreRows(f.Series(), 37, CsvColumnsToRows(table, first, second), Millimetres(), PositionRule::Lenient, log);
  EXPECT_TRUE(log.Ok());
  std::vector<Key> keys = f.Keys();
  for (Key& k : keys) k.value *= 1000;  // back to the display values of the file
  return keys;
}

}  // namespace

TEST(CsvImport, TheChosenColumnsBecomePositionsAndValues) {
  struct Case {
    const char* name;
    std::string bytes;
    int first, second;
    std::vector<Key> want;
  };
  const std::vector<Key> law = {{0, 1.5}, {18, 2}, {36, 1.5}};
  const Case cases[] = {
      {"LF", "pos;value\n0;1,5\n18;2\n36;1,5\n", 1, 2, law},
      {"CR LF", "pos;value\r\n0;1,5\r\n18;2\r\n36;1,5\r\n", 1, 2, law},
      {"no line end after the last line", "pos;value\n0;1,5\n18;2\n36;1,5", 1, 2, law},
      {"blank lines are no rows", "pos;value\n\n0;1,5\r\n\r\n18;2\n36;1,5\n\n", 1, 2, law},
      {"the value from column 3", "pos;a;b\n0;9;1,5\n18;9;2\n36;9;1,5\n", 1, 3, law},
      {"the position from column 2", "a;pos;value\nx;0;1,5\ny;18;2\nz;36;1,5\n", 2, 3, law},
      {"the import replaces every data row", "pos;value\n10;4\n", 1, 2, {{10, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Key> got = Import(c.bytes, c.first, c.second);
    ASSERT_EQ(got.size(), c.want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].position, c.want[i].position);
      EXPECT_NEAR(got[i].value, c.want[i].value, 1e-12);
    }
  }
}

TEST(CsvImport, CellsAreTakenAsTheyStand) {
  EXPECT_EQ(SplitCsvLine("12;5"), (std::vector<std::string>{"12", "5"}));
  EXPECT_EQ(SplitCsvLine("12;"), (std::vector<std::string>{"12", ""}));
  EXPECT_EQ(SplitCsvLine("12"), (std::vector<std::string>{"12"}));
  EXPECT_EQ(SplitCsvLine(" a ;;b"), (std::vector<std::string>{" a ", "", "b"}));

  velt_test::TempFolder dir;
  // A line without ';' is a row of its own; the heading in Windows-1251 reads as UTF-8.
  velt_test::WriteFileBytes(dir.path() / "t.csv", std::string("\xB9;\xF3\xE3\xEE\xEB\n12\n3;4;5\n"));
  CsvTable table;
  ASSERT_TRUE(ReadCsvFile(dir.path() / "t.csv", table));
  ASSERT_EQ(table.rows.size(), 3u);
  EXPECT_EQ(table.rows[0], (std::vector<std::string>{"№", "угол"}));
  EXPECT_EQ(table.rows[1], (std::vector<std::string>{"12"}));
  EXPECT_EQ(table.columns, 3);
  const auto rows = CsvColumnsToRows(table, 1, 3);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].position, "12");
  EXPECT_EQ(rows[0].value, "");
  EXPECT_EQ(rows[1].value, "5");

  std::string error;
  EXPECT_FALSE(ReadCsvFile(dir.path() / "missing.csv", table, &error));
  EXPECT_NE(error.find("missing.csv"), std::string::npos);
  EXPECT_EQ(table.rows.size(), 3u);  // unchanged
}
