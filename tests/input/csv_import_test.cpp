// Reading ';'-separated files for the value tables: line ends, the last line, which lines are
// rows, the cells as they stand, the heading's code page and a file that cannot be opened.
#include <gtest/gtest.h>

#include "input/calc/csv_import.h"
#include "tests/support/temp_folder.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The folder lives only for this call, so the table is returned by value. A failed read is
// recorded without ending the test, and the caller then compares whatever the table holds.
Rows Read(const std::string& bytes, int* columns = nullptr) {
  velt_test::TempFolder dir;
  velt_test::WriteFileBytes(dir.path() / "t.csv", bytes);
  CsvTable table;
  EXPECT_TRUE(ReadCsvFile(dir.path() / "t.csv", table, 0));
  if (columns) *columns = table.columns;
  return table.rows;
}

}  // namespace

// Only the place of the separator decides: in "12;" and ";" it is the last character, so neither
// is a row, while ";5" is a row whose first cell is empty.
TEST(CsvImport, ALineIsARowWhenASeparatorStandsBeforeItsLastCharacter) {
  struct Case {
    const char* name;
    std::string bytes;
    Rows want;
    int columns;
  };
  const Rows law = {{"pos", "value"}, {"0", "1,5"}, {"18", "2"}, {"36", "1,5"}};
  const Case cases[] = {
      {"LF", "pos;value\n0;1,5\n18;2\n36;1,5\n", law, 2},
      {"CR LF", "pos;value\r\n0;1,5\r\n18;2\r\n36;1,5\r\n", law, 2},
      {"no line end after the last line", "pos;value\n0;1,5\n18;2\n36;1,5", law, 2},
      {"blank lines are no rows", "pos;value\n\n0;1,5\r\n\r\n18;2\n \n36;1,5\n\n", law, 2},
      {"one cell, or a cell and a trailing ';', is no row", "pos;value\n12;\n12\n;\n0;1,5\n18;2\n36;1,5\n", law, 2},
      {"a trailing ';' opens no cell", "a;b;\n1;2;\n", {{"a", "b"}, {"1", "2"}}, 2},
      {"cells as they stand", " a ;;b\n;5\n", {{" a ", "", "b"}, {"", "5"}}, 3},
      {"an empty file", "", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No case expects -1, so a count that Read left unset would fail the comparison.
    int columns = -1;
    EXPECT_EQ(Read(c.bytes, &columns), c.want);
    EXPECT_EQ(columns, c.columns);
  }
}

TEST(CsvImport, HeadingInWindows1251AndAFileThatCannotBeOpened) {
  // The cells come back in the encoding of the literals here, not as the file's single bytes. A
  // hex escape takes in every hex digit after it, so the ';' or backslash that follows each one
  // matters.
  EXPECT_EQ(Read(std::string("\xB9;\xF3\xE3\xEE\xEB\n12;5\n")), (Rows{{"№", "угол"}, {"12", "5"}}));

  velt_test::TempFolder dir;
  CsvTable table;
  // Filled beforehand, so that a failed open that cleared the table would show.
  table.rows = {{"kept", "rows"}};
  std::string error;
  EXPECT_FALSE(ReadCsvFile(dir.path() / "missing.csv", table, 0, &error));
  EXPECT_NE(error.find("missing.csv"), std::string::npos);
  EXPECT_EQ(table.rows, (Rows{{"kept", "rows"}}));  // unchanged
}
