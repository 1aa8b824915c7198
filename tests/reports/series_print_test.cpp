// Value tables of series in the report file and on screen, and the chart point of a series.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "model/cp1251.h"
#include "model/loads.h"
#include "model/series.h"
#include "model/units.h"
#include "reports/text/series_print.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own temporary report file, working folder and series store. A test writes a
// binary record file, points the FileName of an Arg or Moment at it, runs the printing code and
// compares the exact text.
class SeriesPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = std::tmpfile();
    ASSERT_NE(file_, nullptr);
  }
  void TearDown() override {
    // gtest calls TearDown even after a fatal failure in SetUp, so file_ may still be null here.
    if (file_) std::fclose(file_);
    file_ = nullptr;
  }

  // Returns everything written so far as raw bytes. The flush and rewind are required when a
  // stream switches from writing to reading. Reading leaves the position at the end of the file.
  std::string Report() {
    std::fflush(file_);
    std::rewind(file_);
    std::string s;
    // Must be an int: byte FF is a valid Windows-1251 letter and could be taken for EOF if stored
    // in a char.
    int ch;
    while ((ch = std::fgetc(file_)) != EOF) s += static_cast<char>(ch);
    return s;
  }

  // The report file the tables are appended to.
  std::FILE* file_ = nullptr;

  // Writes each record as 12 packed bytes, a 4-byte flag and then an 8-byte double. The fields go
  // out one by one because writing a whole struct could add alignment padding. An existing file of
  // that name is replaced.
  static void WriteRecords(const std::string& name, const std::vector<std::pair<int32_t, double>>& recs) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    for (const auto& [flag, value] : recs) {
      out.write(reinterpret_cast<const char*>(&flag), 4);
      out.write(reinterpret_cast<const char*>(&value), 8);
    }
  }

  velt_test::WorkingTempFolder folder_{"velt_sprint"};  // the working folder of each test
  // Has to stay declared after folder_, whose path it takes; members are also destroyed in reverse
  // order, so the store goes before the folder.
  SeriesStore store_{folder_.path()};
};

// For n positions, rows is the rounded-up and result the rounded-down quotient of n by groups: 37
// positions in 3 groups give 13 rows and result 12.
struct LayoutCase {
  int n, rows, groups, result;
};

TEST(ReportColumnLayoutTest, GroupsAndRows) {
  // The pairs 4/5 and 14/15 sit on both sides of the steps to two and three groups. Zero positions
  // still give one group, with no rows.
  const LayoutCase cases[] = {
      {1, 1, 1, 1},  {4, 4, 1, 4},    {5, 3, 2, 2},       {14, 7, 2, 7},
      {15, 5, 3, 5}, {37, 13, 3, 12}, {721, 241, 3, 240}, {0, 0, 1, 0},
  };
  // The outputs start at -1, which no case expects, so a value left unset fails the check.
  for (const auto& c : cases) {
    int rows = -1, groups = -1;
    EXPECT_EQ(ReportColumnLayout(c.n, rows, groups), c.result) << c.n;
    EXPECT_EQ(rows, c.rows) << c.n;
    EXPECT_EQ(groups, c.groups) << c.n;
  }
}

TEST(SeriesValueTextTest, FixedWithFiveDecimalsAndScientificBeyondThirteenDigits) {
  EXPECT_EQ(SeriesValueText(0.00001234), "0.00001");
  EXPECT_EQ(SeriesValueText(-500), "-500.00000");
  // 1e15 has sixteen integer digits. Only the exponent letter is checked, not the mantissa.
  const std::string big = SeriesValueText(1e15);
  EXPECT_NE(big.find('E'), std::string::npos) << big;
}

// Repeats a string rather than a char because the em dash is one byte in Windows-1251 but three in
// UTF-8. A count of zero gives an empty string.
std::string Rep(const std::string& s, int k) {
  std::string r;
  for (int i = 0; i < k; ++i) r += s;
  return r;
}

// Golden bytes of a 5-position table with the key-flag column, written out by hand from
// the table format: Windows-1251 ("Значение" C7 ED E0 F7 E5 ED E8 E5, "№" B9, em dash 97,
// unit "мм" EC EC), CR LF line breaks, two groups of three rows with one empty cell.
TEST_F(SeriesPrintTest, PrintWritesTheGoldenTable) {
  // With the factor 1000 used below, these print as 1, 2.5, -500, 0 and 12345.678.
  WriteRecords("g.a0", {{1, 0.001}, {0, 0.0025}, {0, -0.5}, {0, 0.0}, {1, 12.345678}});
  Arg a;
  SetFixedText(a.FileName, "g.a0");
  ASSERT_TRUE(ArgRecPrint(file_, store_, a, true, 5, "мм", 1000.0, '|'));
  ArgRecOpen(store_, a, SeriesClose);

  const std::string D = "\x97";
  // A group is 20 characters wide, and the flag column adds 5 more.
  const std::string head = Rep(D, 7) + " \xC7\xED\xE0\xF7\xE5\xED\xE8\xE5, " + Rep(D, 2) + Rep(D, 5);
  const std::string units = " \xB9pos    \xEC\xEC        " + std::string(5, ' ');
  const std::string rule = Rep(D, 20) + Rep(D, 5);
  std::string golden;
  golden += "\r\n" + head + head;
  golden += "\r\n" + units + units;
  golden += "\r\n" + rule + rule;
  // Positions run down the groups, so row 0 pairs position 0 with position 3.
  golden += "\r\n  0         1.00000  1     3         0.00000  0   ";
  golden += "\r\n  1         2.50000  0     4     12345.67800  1   ";
  // Position 5 does not exist. Its blank cell is 20 characters, without the 5 of the flag column.
  golden += "\r\n  2      -500.00000  0   " + std::string(20, ' ');
  golden += "\r\n" + rule + rule;
  EXPECT_EQ(Report(), golden);
}

TEST_F(SeriesPrintTest, PrintWithoutFlagColumnAndWithoutReportFile) {
  WriteRecords("p.a0", {{1, 1.0}, {1, 2.0}});
  Arg a;
  SetFixedText(a.FileName, "p.a0");
  ASSERT_TRUE(ArgRecPrint(file_, store_, a, false, 2, "м ", 1.0, '|'));
  const std::string text = Report();
  const std::string rule = Rep("\x97", 20);
  EXPECT_EQ(text, "\r\n" + Rep("\x97", 7) + " \xC7\xED\xE0\xF7\xE5\xED\xE8\xE5, " + Rep("\x97", 2) +
                      "\r\n \xB9pos    \xEC         " + "\r\n" + rule + "\r\n  0         1.00000 " +
                      "\r\n  1         2.00000 " + "\r\n" + rule);
  // Without a report file the call returns false, even though the series itself was printable a
  // moment before.
  EXPECT_FALSE(ArgRecPrint(nullptr, store_, a, false, 2, "м ", 1.0, '|'));
  ArgRecOpen(store_, a, SeriesClose);
}

TEST_F(SeriesPrintTest, ScreenTableOfOneGroupHasNPlusFourLines) {
  WriteRecords("s.a0", {{1, 0.5}, {0, 1.0}, {0, 1.5}, {1, 2.0}});
  Arg a;
  SetFixedText(a.FileName, "s.a0");
  std::vector<std::string> lines;
  ArgRecFormatLines(store_, a, true, 4, "м ", 1.0, lines);
  ArgRecOpen(store_, a, SeriesClose);
  // Three heading lines, four rows and the closing rule make n + 4 = 8.
  ASSERT_EQ(lines.size(), 8u);
  // Screen lines are expected in UTF-8, unlike the Windows-1251 bytes of the report file.
  EXPECT_EQ(lines[0], Rep("—", 7) + " Значение, " + Rep("—", 2) + Rep("—", 5));
  EXPECT_EQ(lines[1], "  №pos  м       " + std::string(5, ' '));
  EXPECT_EQ(lines[2], Rep("—", 25));
  // The value is left-aligned in a field of 14 on screen.
  EXPECT_EQ(lines[3], "  0   0.50000        1   ");
  EXPECT_EQ(lines[6], "  3   2.00000        1   ");
  // The closing rule starts with a space that the rule under the heading does not have.
  EXPECT_EQ(lines[7], " " + Rep("—", 25));
}

TEST_F(SeriesPrintTest, ScreenTableOfFivePositionsHasAnEmptyCell) {
  WriteRecords("e.a0", {{1, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 5}});
  Arg a;
  SetFixedText(a.FileName, "e.a0");
  std::vector<std::string> lines;
  ArgRecFormatLines(store_, a, false, 5, "м ", 1.0, lines);
  ArgRecOpen(store_, a, SeriesClose);
  // Five positions fold into two groups of three rows, so the count follows the rows and not n: 3
  // + 4 = 7.
  ASSERT_EQ(lines.size(), 3u + 4);
  EXPECT_EQ(lines[5], "  2   3.00000       " + std::string(20, ' '));
}

TEST_F(SeriesPrintTest, ReadScaledSetsThePositionAndWidensTheRanges) {
  WriteRecords("c.a0", {{1, 2.0}, {0, -1.0}, {1, 3.0}});
  Arg a;
  SetFixedText(a.FileName, "c.a0");
  a.Curve.YMin = -100;  // stale ranges restart at position 0
  // The positions must start at 0, where the ranges restart. The factor 10 turns the values into
  // 20, -10 and 30.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(ArgRecReadScaled(store_, a, i, 10.0));
  EXPECT_EQ(double(a.Curve.CurX), 2.0);
  EXPECT_EQ(double(a.Curve.CurY), 30.0);
  // Would still be -100 if the stale minimum had survived the read of position 0.
  EXPECT_EQ(double(a.Curve.YMin), -10.0);
  EXPECT_EQ(double(a.Curve.YMax), 30.0);
  EXPECT_EQ(double(a.Curve.XMin), 0.0);
  EXPECT_EQ(double(a.Curve.XMax), 2.0);
  // Position 3 is past the last record: the read fails and leaves the current point as it was.
  // Scaling it again would give 300.
  EXPECT_FALSE(ArgRecReadScaled(store_, a, 3, 10.0));
  EXPECT_EQ(double(a.Curve.CurY), 30.0);  // not scaled a second time
  ArgRecOpen(store_, a, SeriesClose);
}

TEST_F(SeriesPrintTest, MomentInPlaneOneIsPrintedWithZY) {
  WriteRecords("m.m0", {{1, 2.0}, {1, 4.0}});
  auto m = std::make_unique<Moment>();
  SetFixedText(m->FileName, "m.m0");
  m->ApplVector = 3;
  m->Plane = 1;
  ED_IZM units;
  units.MomentUnit = 2;  // N*m, factor 1
  ASSERT_TRUE(PrintMomentRec(file_, store_, *m, 2, units, '|'));
  const std::string text = Report();
  const std::string expectHead =
      Utf8ToCp1251("\r\n Вектор приложения момента: 3   \r\n Плоскость действия момента: ZY ");
  // Compares only the beginning, since the value table follows these two lines.
  EXPECT_EQ(text.substr(0, expectHead.size()), expectHead);
  EXPECT_NE(text.find(Utf8ToCp1251(" №pos    Н•м           ")), std::string::npos);
  EXPECT_NE(text.find("  1         4.00000 "), std::string::npos);

  std::vector<std::string> lines;
  FormatMomentRec(store_, *m, false, 2, units, 0, lines);
  ArgRecOpen(store_, *m, SeriesClose);
  // Two moment lines come before the table of two rows and its four fixed lines, which puts the
  // rule under the table heading at index 4.
  ASSERT_EQ(lines.size(), 2u + 2 + 4);
  EXPECT_EQ(lines[0], " Вектор приложения момента: 3   ");
  EXPECT_EQ(lines[1], " Плоскость действия момента: ZY ");
  EXPECT_EQ(lines[4], Rep("—", 20));
}

}  // namespace
