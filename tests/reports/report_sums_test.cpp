// The sums of parameters in the text report, file and screen form, on the four-bar: each
// curve's value is its operation between two quantities of the solved position.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "model/pi.h"
#include "model/units.h"
#include "reports/text/report_format.h"
#include "tests/reports/report_fixture.h"

using report_test::FileLines;
using report_test::FourBarAngles;
using report_test::FourBarClosedForm;
using report_test::OpenExample;
using report_test::Split;

namespace {

// Two curves: rocker angle minus crank angle, and coupler length times frame length.
struct FourBarSums : OpenExample {
  // Component 1 picks a vector's angle and component 0 its length. The X side is the left operand,
  // so Operation 1 gives X minus Y and Operation 2 gives X times Y.
  explicit FourBarSums(int positions) {
    Resample(positions);
    Sum_Par& set = Doc().Model.SumSet;
    set.CurveCount = 2;
    Graf& diff = set.Curves[0];
    diff.XVector = 3, diff.XCode = CurveCodeParameter, diff.XComponent = 1;
    diff.YVector = 1, diff.YCode = CurveCodeParameter, diff.YComponent = 1;
    diff.Operation = 1;
    Graf& product = set.Curves[1];
    product.XVector = 2, product.XCode = CurveCodeParameter, product.XComponent = 0;
    product.YVector = 4, product.YCode = CurveCodeParameter, product.YComponent = 0;
    product.Operation = 2;
    Doc().Model.PrintOptions.SecSums = 1;
  }
};

// Checks the two values of row p against the closed form, in the model's display units.
void ExpectSumsRow(const ED_IZM& u, int p, int n, double diff, double product) {
  const FourBarAngles angles = FourBarClosedForm(p, n);
  // Angles that differ by whole turns count as equal, so the difference is reduced by a full turn
  // in display units. In degrees, a printed -350 against an expected 10 leaves a remainder of 0.
  // The tolerance is one unit of the last displayed angle digit.
  const double turn = kTwoPi * AngleUnitFactor(u);
  EXPECT_NEAR(std::remainder(diff - (angles.rocker - angles.crank) * AngleUnitFactor(u), turn), 0.0,
              std::pow(10.0, -u.AngleDigits))
      << "position " << p;
  const double lf = LengthUnitFactor(u);
  // Both lengths are 0.3 m and each is converted, so the unit factor enters squared: in
  // millimetres 300 * 300 = 90000. The tolerance is relative to keep pace with that scale, here
  // 0.09.
  EXPECT_NEAR(product, 0.3 * lf * 0.3 * lf, 1e-6 * product) << "position " << p;
}

}  // namespace

TEST(ReportSums, FileTableHoldsTheOperationOfEachCurveAtEveryPosition) {
  FourBarSums ex(5);
  const ED_IZM u = ex.Doc().Model.Units;
  const auto lines = FileLines(ex.FileReport());
  int at = -1;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i)
    if (lines[i] == " СЛОЖЕНИЕ ПАРАМЕТРОВ ВЕКТОРОВ") at = i;
  ASSERT_GE(at, 0);
  // Lines up to the title, then rule, heading and rule, five rows and the closing rule. More lines
  // may follow in the file form.
  ASSERT_GE(lines.size(), static_cast<std::size_t>(at + 1 + 3 + 5 + 1));
  // Two curves: five dashes and fifteen per curve in every rule; the heading names each
  // curve's X vector, operation and Y vector in fifteen characters.
  EXPECT_EQ(lines[at + 1], Repeat("—", 35) + "¬");
  const std::string& head = lines[at + 2];
  // The length is counted in characters, because Cyrillic letters take more than one byte in
  // UTF-8.
  EXPECT_EQ(Utf8Length(head), 5 + 30 + 1) << head;
  EXPECT_EQ(head.rfind("|Nпол", 0), 0u) << head;
  EXPECT_NE(head.find("3 -"), std::string::npos) << head;
  EXPECT_NE(head.find("2 *"), std::string::npos) << head;
  EXPECT_EQ(lines[at + 3], "+" + Repeat("—", 34) + "+");
  for (int p = 0; p < 5; ++p) {
    const std::string& row = lines[at + 4 + p];
    ASSERT_EQ(row.rfind(CFormat("| %2d ", p), 0), 0u) << row;
    EXPECT_EQ(row.back(), '|') << row;
    // The "| %2d " prefix is five bytes and the closing bar one. What remains is two numbers
    // parted only by blanks, so a bar between them would stop the extraction.
    std::istringstream cells(row.substr(5, row.size() - 6));
    double diff, product;
    ASSERT_TRUE(static_cast<bool>(cells >> diff >> product)) << row;
    ExpectSumsRow(u, p, 5, diff, product);
  }
  EXPECT_EQ(lines[at + 9], "L" + Repeat("—", 34) + "—");
}

TEST(ReportSums, ScreenTableHasTheSameValuesInSeparatedCells) {
  FourBarSums ex(5);
  const ED_IZM u = ex.Doc().Model.Units;
  const auto lines = ex.ScreenReport();
  int at = -1;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i)
    if (lines[i] == " СЛОЖЕНИЕ ПАРАМЕТРОВ ВЕКТОРОВ") at = i;
  ASSERT_GE(at, 0);
  // The count is exact here: the table must end the screen report, which lets lines.back() stand
  // for its closing rule.
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(at + 1 + 3 + 5 + 1));
  const std::string rule = "+" + Repeat("—", 4) + Repeat("+" + Repeat("—", 15), 2) + "+";
  EXPECT_EQ(lines[at + 1], rule);
  EXPECT_EQ(lines[at + 3], rule);
  EXPECT_EQ(lines.back(), rule);
  // The outer bars yield an empty field at each end, so the position is field 1 and the values are
  // fields 2 and 3.
  EXPECT_EQ(Split(lines[at + 2], '|').size(), 5u) << lines[at + 2];
  for (int p = 0; p < 5; ++p) {
    const auto fields = Split(lines[at + 4 + p], '|');
    ASSERT_EQ(fields.size(), 5u) << lines[at + 4 + p];
    EXPECT_EQ(std::stoi(fields[1]), p);
    ExpectSumsRow(u, p, 5, std::stod(fields[2]), std::stod(fields[3]));
  }
}

TEST(ReportSums, IntermediatePositionsGetATableEach) {
  FourBarSums ex(2);
  ex.Doc().Config.CfgUseIntermediateArgs = 1;
  ex.Doc().Model_dop.PositionCount = 3;
  for (const auto& lines : {FileLines(ex.FileReport()), ex.ScreenReport()}) {
    std::vector<std::string> positionLines;
    int heads = 0, rows = 0;
    for (const std::string& l : lines) {
      if (l.rfind(" Npol=", 0) == 0) positionLines.push_back(l);
      if (l.find("Nпол") != std::string::npos) ++heads;
      // A heading may also begin with "| ", so it is excluded by its text. Two tables of three
      // intermediate positions give the six rows expected below.
      if (l.rfind("| ", 0) == 0 && l.find("Nпол") == std::string::npos) ++rows;
    }
    EXPECT_EQ(positionLines, (std::vector<std::string>{" Npol= 0", " Npol= 1"}));
    EXPECT_EQ(heads, 2);
    EXPECT_EQ(rows, 6);
  }
}
