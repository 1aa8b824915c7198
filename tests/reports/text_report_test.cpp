// The text report in its file form (Windows-1251, CR LF, '.' decimals) and its screen form,
// on copies of the example models.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/solve_position.h"
#include "model/c_format.h"
#include "model/pi.h"
#include "model/series.h"
#include "model/units.h"
#include "reports/text/report_format.h"
#include "reports/text/text_report.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/cylinder_from_rod.h"
#include "tests/support/spatial_rssr.h"
#include "tests/support/stephenson_six_bar.h"
#include "tests/support/watt_six_bar.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

using report_test::AllSectionsOff;
using report_test::FileLines;
using report_test::FindLine;
using report_test::FindStart;
using report_test::FourBarWithEveryTableFilled;
using report_test::OpenExample;
using report_test::Split;

namespace {

// How many lines hold `piece`.
int CountHolding(const std::vector<std::string>& lines, const std::string& piece) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                        [&](const std::string& l) { return l.find(piece) != std::string::npos; }));
}

// One hinge of a reaction table: its name ("R4-1") and its force's size and angle.
struct HingeCell {
  std::string hinge;
  double size, angle;
};
// The hinges of the table rows in lines [from, to).
std::vector<HingeCell> HingeCells(const std::vector<std::string>& lines, int from, int to) {
  std::vector<HingeCell> cells;
  for (int i = from; i < to && i < static_cast<int>(lines.size()); ++i) {
    // A row holds "| R<a>-<b> | <size> | <angle> |" somewhere in it.
    const std::string& l = lines[i];
    for (std::size_t at = l.find("| R"); at != std::string::npos; at = l.find("| R", at + 1)) {
      std::istringstream row(l.substr(at + 2));
      std::string hinge, bar1, size, bar2, angle, bar3;
      if (!(row >> hinge >> bar1 >> size >> bar2 >> angle >> bar3)) continue;
      const std::size_t dash = hinge.find('-');
      const auto digits = [](const std::string& t) {
        return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
      };
      if (bar1 != "|" || bar2 != "|" || bar3 != "|" || dash == std::string::npos ||
          !digits(hinge.substr(1, dash - 1)) || !digits(hinge.substr(dash + 1)))
        continue;
      cells.push_back({hinge, std::stod(size), std::stod(angle)});
      break;
    }
  }
  return cells;
}

// A character of a position label in the first column: a digit or a space.
bool PositionChar(char c) { return c == ' ' || std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The four-bar cut to five positions, 90 degrees of crank apart, with a coupler so short
// that the linkage cannot close with the crank pointing away from the rocker (position 2).
struct BrokenFourBar : OpenExample {
  BrokenFourBar() {
    Resample(5);
    Doc().VectorTable()[2].Value[0] = 0.14;
  }
};

}  // namespace

TEST(TextReportFile, EverySwitchOffGivesTheTitleOnly) {
  OpenExample ex;
  EXPECT_EQ(ex.FileReport(), "\r\n           kinem.rep \r\n");
}

TEST(TextReportFile, HeaderBytesInWindows1251) {
  OpenExample ex;
  ex.Doc().Config.CfgModelAuthor = "Иванов";
  ex.Doc().Config.CfgModelTitle = "Тест";
  ex.Doc().Model.PrintOptions.SecModel = 1;
  const int vectors = ex.Doc().Model.ActiveVectorCount;
  const std::string expected =
      "\r\n           kinem.rep \r\n"
      "\r\n  Файл : four_bar "
      "\r\n  Автор: Иванов Тема: Тест "
      "\r\n  Число компонентов  векторной модели:"
      "\r\n   контуров            - 1    аргументов     - 3  "
      "\r\n   векторов            - " +
      std::to_string(vectors) +
      "    активных сил:  - 0  "
      "\r\n   расчетных положений - 37       моментов:  - 0  ";
  EXPECT_EQ(ex.FileReport(), Utf8ToCp1251(expected));
}

TEST(TextReportFile, BreakLinesOnlyAtThePositionThatDoesNotClose) {
  BrokenFourBar ex;
  ex.Doc().Model.PrintOptions.SecVectorParams = 1;
  const auto lines = FileLines(ex.FileReport());
  ASSERT_EQ(CountHolding(lines, "Размыкание"), 1);
  const int at = FindLine(lines, "Размыкание");
  const int block2 = FindStart(lines, "|   2 |");
  const int block3 = FindStart(lines, "|   3 |");
  ASSERT_GE(block2, 0);
  EXPECT_GT(at, block2);
  EXPECT_LT(at, block3);
  EXPECT_EQ(lines[at], " Размыкание   1-ого контура!!! ");
  EXPECT_NE(lines[at + 1].find(" Необходимо увеличить длину "), std::string::npos);
  // Every position has its block, and the report goes on after the break.
  for (int p = 0; p < 5; ++p) EXPECT_GE(FindStart(lines, "|   " + std::to_string(p) + " |"), 0) << p;
}

// A contour not computed because nothing places its start (the four-bar started at the end
// of its own crank) is said so at every position, with the reason, in place of a change of
// length, in the file report and on the screen.
TEST(TextReportFile, AContourNotComputedForItsStartIsSaidSoAtEveryPosition) {
  OpenExample ex;
  ex.Resample(3);
  MODEL& m = ex.Doc().Model;
  m.PrintOptions.SecVectorParams = 1;
  const int c = m.ContourOrder[0];
  m.Contours[c].StartMode = 1;
  m.Contours[c].StartVector = m.Contours[c].Vectors[0];
  const std::string reason = " " + LangText(0, ProgramMessage::ContourStartNotPlaced,
                                            {std::to_string(c), std::to_string(m.Contours[c].Vectors[0])});
  const auto file = FileLines(ex.FileReport());
  EXPECT_EQ(CountHolding(file, "Размыкание"), 0);
  EXPECT_EQ(std::count(file.begin(), file.end(), reason), 3);
  const auto screen = ex.ScreenReport();
  EXPECT_EQ(CountHolding(screen, "Размыкание"), 0);
  EXPECT_EQ(std::count(screen.begin(), screen.end(), reason), 3);
}

TEST(TextReportFile, IntermediatePositionsLabelEveryPair) {
  OpenExample ex;
  ex.Resample(2);
  ex.Doc().Config.CfgUseIntermediateArgs = 1;
  ex.Doc().Model_dop.PositionCount = 3;
  ex.Doc().Model.PrintOptions.SecVectorParams = 1;
  const auto lines = FileLines(ex.FileReport());
  std::vector<std::string> labels;
  for (const std::string& l : lines)
    if (l.size() >= 6 && l[0] == '|' && l[3] == '-' && PositionChar(l[1]) && PositionChar(l[2]) && PositionChar(l[4]) &&
        PositionChar(l[5]))
      labels.push_back(l.substr(0, 6));
  EXPECT_EQ(labels, (std::vector<std::string>{"| 0- 0", "| 0- 1", "| 0- 2", "| 1- 0", "| 1- 1", "| 1- 2"}));
}

// With the arguments chosen for the model and for the intermediate model, the report names
// the intermediate model's arguments and cycle time as its own, after the model's, and leaves
// them out when the intermediate model has no positions or the intermediate arguments are off:
// it computed nothing, and its values would all be zeros.
TEST(TextReport, TheIntermediateModelsArgumentsAreNamedAsItsOwn) {
  struct Case {
    int positions, on;
  };
  for (const Case c : {Case{0, 1}, Case{3, 1}, Case{3, 0}}) {
    SCOPED_TRACE(testing::Message() << c.positions << " positions, on " << c.on);
    OpenExample ex;
    ex.Resample(3);
    ex.Doc().Model.PrintOptions.SecArguments = 1;
    ex.Doc().Model_dop.PrintOptions.SecArguments = 1;
    ex.Doc().Model_dop.PositionCount = c.positions;
    ex.Doc().Config.CfgUseIntermediateArgs = c.on;
    const int intermediate = c.positions > 0 && c.on ? 1 : 0;
    const auto file = FileLines(ex.FileReport());
    EXPECT_EQ(CountHolding(file, "АРГУМЕНТЫ МОДЕЛИ"), 1);
    EXPECT_EQ(CountHolding(file, "ВРЕМЯ ЦИКЛА РАБОТЫ МОДЕЛИ"), 1);
    EXPECT_EQ(CountHolding(file, "АРГУМЕНТЫ ПРОМЕЖУТОЧНОЙ МОДЕЛИ"), intermediate);
    EXPECT_EQ(CountHolding(file, "ВРЕМЯ ЦИКЛА ПРОМЕЖУТОЧНОЙ МОДЕЛИ"), intermediate);
    if (intermediate) {
      EXPECT_GT(FindLine(file, "АРГУМЕНТЫ ПРОМЕЖУТОЧНОЙ МОДЕЛИ"), FindLine(file, "ВРЕМЯ ЦИКЛА РАБОТЫ МОДЕЛИ"));
    }
    for (const int language : {0, 1}) {
      SolveContext ctx(ex.Doc());
      std::vector<std::string> screen;
      ReportToPanel(ex.Doc(), ctx, "|", language, screen, false);
      EXPECT_EQ(CountHolding(screen, LangText(language, 21)), 1) << language;
      EXPECT_EQ(CountHolding(screen, "ВРЕМЯ ЦИКЛА РАБОТЫ МОДЕЛИ"), 1) << language;
      EXPECT_EQ(CountHolding(screen, LangText(language, ProgramMessage::IntermediateArgumentsHeading)), intermediate)
          << language;
      EXPECT_EQ(CountHolding(screen, LangText(language, ProgramMessage::IntermediateCycleTimeHeading)), intermediate)
          << language;
    }
  }
}

TEST(TextReportFile, SemicolonSeparatorGivesFieldsPerRow) {
  OpenExample ex;
  ex.Resample(3);
  Prn_op& po = ex.Doc().Model.PrintOptions;
  po.SecVectorParams = po.SecVelocities = 1;
  po.SecCoordinates = 111;
  const auto lines = FileLines(ex.FileReport(";"));
  int vectorRows = 0, coordinateRows = 0;
  const int coordinates = FindLine(lines, "Координаты векторов");
  ASSERT_GT(coordinates, 0);
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const std::string& l = lines[i];
    // The further vectors of a position: its position and contour cells empty.
    if (l.rfind(";     ;      ;", 0) != 0) continue;
    const auto fields = Split(l, ';');
    // frame, position, contour, vector, a field a value, end of row
    const std::size_t values = i < coordinates ? 4 : 6;  // r, a, V, Q; X, Y, Vx, Vy, Wx, Wy
    EXPECT_EQ(fields.size(), 4 + values + 1) << l;
    for (std::size_t f = 4; f < 4 + values && f < fields.size(); ++f) {
      std::istringstream cell(fields[f]);
      double a;
      std::string more;
      EXPECT_TRUE(static_cast<bool>(cell >> a)) << "cell " << f << " of " << l;
      EXPECT_FALSE(static_cast<bool>(cell >> more)) << "cell " << f << " of " << l;
    }
    ++(i < coordinates ? vectorRows : coordinateRows);
  }
  EXPECT_EQ(vectorRows, 3 * 3);      // vectors 2-4 of each position
  EXPECT_EQ(coordinateRows, 3 * 4);  // every vector of each position
}

TEST(TextReportFile, RockerAngleAndRateMatchTheClosedForm) {
  OpenExample ex;
  ex.Doc().Model.PrintOptions.SecVectorParams = ex.Doc().Model.PrintOptions.SecVelocities = 1;
  const ED_IZM& u = ex.Doc().Model.Units;
  const auto lines = FileLines(ex.FileReport());
  const double a = 0.1, b = 0.3, c = 0.25, d = 0.3, w = kTwoPi;
  int checked = 0;
  for (int p = 0; p < 37; ++p) {
    const double th = w * p / 36.0;
    const double ax = a * std::cos(th), ay = a * std::sin(th);
    const double ex_ = d - ax, ey = -ay, e = std::hypot(ex_, ey);
    const double along = (b * b - c * c + e * e) / (2 * e);
    const double across = std::sqrt(b * b - along * along);
    const double bx = ax + (along * ex_ - across * ey) / e, by = ay + (along * ey + across * ex_) / e;
    const double p2 = std::atan2(by - ay, bx - ax), p3 = std::atan2(-by, d - bx);
    const double w3 = -a * w * std::sin(p2 - th) / (c * std::sin(p2 - p3));
    const int block = FindStart(lines, CFormat("| %3d |", p));
    ASSERT_GE(block, 0) << p;
    const int row = FindLine(lines, "|  3|", block);
    ASSERT_GT(row, block);
    std::istringstream cells(lines[row].substr(lines[row].find("|  3|") + 5));
    double r3, alpha3, v3, omega3;
    ASSERT_TRUE(static_cast<bool>(cells >> r3 >> alpha3 >> v3 >> omega3)) << lines[row];
    // Shown in the model's units with their digits after the point.
    EXPECT_NEAR(r3, c * LengthUnitFactor(u), 0.6 * std::pow(10.0, -u.LengthDigits));
    const double turn = kTwoPi * AngleUnitFactor(u);
    EXPECT_NEAR(std::remainder(alpha3 - p3 * AngleUnitFactor(u), turn), 0.0, 0.6 * std::pow(10.0, -u.AngleDigits))
        << "position " << p;
    EXPECT_NEAR(omega3, w3 * AngularVelocityUnitFactor(u), 0.6 * std::pow(10.0, -u.VelocityDigits)) << "position " << p;
    ++checked;
  }
  EXPECT_EQ(checked, 37);
}

TEST(TextReportFile, NumbersTakeAPointUnderADecimalCommaLocale) {
  OpenExample ex;
  ex.Resample(3);
  ex.Doc().Model.PrintOptions.SecVectorParams = 1;
  const std::string old = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "ru_RU.UTF-8")) GTEST_SKIP() << "no Russian locale";
  const auto lines = FileLines(ex.FileReport());
  std::setlocale(LC_ALL, old.c_str());
  const int row = FindLine(lines, "|  3|");
  ASSERT_GT(row, 0);
  EXPECT_NE(lines[row].find("0.250"), std::string::npos) << lines[row];
  EXPECT_EQ(lines[row].find(','), std::string::npos) << lines[row];
}

TEST(TextReportFile, ReactionRowsNameTheContourNeighbours) {
  OpenExample ex;
  ex.Resample(2);
  MODEL& m = ex.Doc().Model;
  // Renumber the four-bar's vectors 1, 2, 3, 4 as 4, 7, 9, 11 in the contour.
  CONTUR& c = m.Contours[m.ContourOrder[0]];
  const int numbers[] = {4, 7, 9, 11};
  Vector* t = ex.Doc().VectorTable();
  Vector old[5];
  for (int i = 1; i <= 4; ++i) old[i] = t[i];
  for (int i = 0; i < 4; ++i) {
    t[numbers[i]] = old[c.Vectors[i]];
    c.Vectors[i] = numbers[i];
  }
  for (int i = 0; i < 3; ++i)
    c.UnknownVector[i] =
        c.UnknownVector[i] >= 1 && c.UnknownVector[i] <= 4 ? numbers[c.UnknownVector[i] - 1] : c.UnknownVector[i];
  m.Args[0].VectorNo = 4;
  m.PrintOptions.SecReactions = 1;
  const auto lines = FileLines(ex.FileReport());
  const int first = FindLine(lines, "DVS  0");
  ASSERT_GE(first, 0);
  EXPECT_NE(lines[first].find("| R11-4 |"), std::string::npos) << lines[first];
  EXPECT_NE(lines[first + 1].find("| R7-4 |"), std::string::npos) << lines[first + 1];
  EXPECT_NE(lines[first + 2].find("| R4-7 |"), std::string::npos) << lines[first + 2];
  EXPECT_NE(lines[first + 3].find("| R9-7 |"), std::string::npos) << lines[first + 3];
  EXPECT_GE(FindLine(lines, "| R9-11 |"), 0);
  EXPECT_GE(FindLine(lines, "| R4-11 |"), 0);
  // The second method's table follows with the same hinges.
  const int second = FindStart(lines, "v3  0 ");
  ASSERT_EQ(second, first + 8);
  EXPECT_NE(lines[second].find("| R11-4 |"), std::string::npos) << lines[second];
  EXPECT_NE(lines[second + 2].find("| R4-7 |"), std::string::npos) << lines[second + 2];
}

TEST(TextReportFile, SecondMethodTableFollowsTheGroupTableOfEachPosition) {
  OpenExample ex;
  ex.Resample(7);
  MODEL& m = ex.Doc().Model;
  Vector* t = ex.Doc().VectorTable();
  const double masses[] = {2.0, 3.0, 2.5};
  for (int v = 1; v <= 3; ++v) {
    Mass& mp = t[v].MassProps;
    mp.CentreCount = 1;
    mp.Masses[0] = masses[v - 1];
    mp.Radius[0] = 0.05 * v;
    mp.Angle1[0] = 0.1;
    mp.Inertia[2] = 0.01 * v;
  }
  m.PrintOptions.SecReactions = 1;
  const auto lines = FileLines(ex.FileReport());
  const double sizeStep = std::pow(10.0, -m.Units.ForceDigits), angleStep = std::pow(10.0, -m.Units.AngleDigits);
  for (int p = 0; p < 7; ++p) {
    const int group = FindStart(lines, CFormat("DVS%3d|", p));
    ASSERT_GE(group, 0) << p;
    // Right after the group method's rows: its label, the same hinges, the same forces to
    // the digits shown; then the rule of the next position.
    const int second = FindStart(lines, CFormat("v3%3d |", p));
    ASSERT_EQ(second, group + 8) << p;
    const auto a = HingeCells(lines, group, second), b = HingeCells(lines, second, second + 8);
    ASSERT_EQ(a.size(), 8u) << p;
    ASSERT_EQ(b.size(), 8u) << p;
    for (std::size_t k = 0; k < a.size(); ++k) {
      EXPECT_EQ(a[k].hinge, b[k].hinge) << p;
      EXPECT_GT(a[k].size, 0.5) << a[k].hinge << " position " << p;
      EXPECT_NEAR(a[k].size, b[k].size, 1.01 * sizeStep) << a[k].hinge << " position " << p;
      EXPECT_NEAR(a[k].angle, b[k].angle, 1.01 * angleStep) << a[k].hinge << " position " << p;
    }
    EXPECT_EQ(lines[second + 8].rfind("+", 0), 0u) << lines[second + 8];
  }
}

// The pin of the Watt six-bar's rocker pivot, whose shares are R4-3 and R8-5: each position's
// table of either method has a row of the pin's force after the rows of the contours, named
// by its shares, and it is the vector sum of the two shares the rows above it give.
TEST(TextReportFile, APinOfOneBodyHasARowOfItsForceAfterTheContours) {
  OpenExample ex;
  std::string error;
  ASSERT_TRUE(velt_test::MakeWattSixBar(ex.Doc(), &error)) << error;
  ex.Resample(5);
  MODEL& m = ex.Doc().Model;
  m.PrintOptions.SecReactions = 1;
  const auto lines = FileLines(ex.FileReport());
  const ED_IZM& u = m.Units;
  const double sizeStep = std::pow(10.0, -u.ForceDigits), angleStep = std::pow(10.0, -u.AngleDigits);
  const double af = AngleUnitFactor(u);
  // The force of a row as a vector in display units.
  const auto force = [&](double size, double angle) {
    return std::pair{size * std::cos(angle / af), size * std::sin(angle / af)};
  };
  for (int p = 0; p < 5; ++p) {
    const int group = FindStart(lines, CFormat("DVS%3d|", p)), second = FindStart(lines, CFormat("v3%3d |", p));
    ASSERT_GE(group, 0) << p;
    ASSERT_GT(second, group) << p;
    for (const auto& [from, to] : {std::pair{group, second}, std::pair{second, second + (second - group)}}) {
      const std::vector<HingeCell> cells = HingeCells(lines, from, to);
      ASSERT_EQ(cells.size(), 16u) << p;
      double x = 0, y = 0, shares = 0;
      for (const HingeCell& c : cells)
        if (c.hinge == "R4-3" || c.hinge == "R8-5") {
          x += force(c.size, c.angle).first;
          y += force(c.size, c.angle).second;
          shares += c.size;
        }
      // The pin's row is the last of the table, the position's and contour's cells blank.
      const std::string& row = lines[to - 1];
      ASSERT_EQ(row.rfind(std::string(13, ' ') + "| R4-3+R8-5 | ", 0), 0u) << row;
      std::istringstream cells_(row.substr(row.find("+R8-5 |") + 7));
      double size = 0, angle = 0;
      std::string bar;
      ASSERT_TRUE(cells_ >> size >> bar >> angle) << row;
      const auto [px, py] = force(size, angle);
      const double tol = 2 * sizeStep + (shares + size) * angleStep / af;
      EXPECT_NEAR(px, x, tol) << row;
      EXPECT_NEAR(py, y, tol) << row;
      EXPECT_GT(size, 1.0) << row;
    }
  }
}

// A model whose contours give more balances than joint forces (the frame of the four-bar a
// moving link of a second contour over the same vectors: its unknowns the rocker's angle and
// the frame's): the second method's table says so at every position, in place of its rows.
TEST(TextReportFile, SingularSecondMethodGivesItsLineInPlaceOfTheRows) {
  OpenExample ex;
  ex.Resample(3);
  MODEL& m = ex.Doc().Model;
  const int first = m.ContourOrder[0];
  CONTUR& again = m.Contours[first + 1];
  again = m.Contours[first];
  for (int j = 0; j < 4; ++j) again.Vectors[j] = m.Contours[first].Vectors[(j + 1) % 4];
  again.UnknownVector[0] = again.Vectors[1];
  again.UnknownVector[1] = again.Vectors[2];
  again.StartMode = 1;
  again.StartVector = m.Contours[first].Vectors[0];
  m.ContourOrder[m.ContourCount++] = first + 1;
  m.PrintOptions.SecReactions = 1;
  const auto lines = FileLines(ex.FileReport());
  for (int p = 0; p < 3; ++p) {
    const int group = FindStart(lines, CFormat("DVS%3d|", p));
    ASSERT_GE(group, 0) << p;
    const int second = FindStart(lines, CFormat("v3%3d ", p));
    // The group method's rows of the first contour, then for each vector of the second, all
    // of them the first's, the line that says its rows stand under the first.
    ASSERT_EQ(second, group + 12) << p;
    EXPECT_EQ(CountHolding(std::vector<std::string>(lines.begin() + group, lines.begin() + second),
                           CFormat(": реакции см. в контуре %d", first)),
              4)
        << p;
    EXPECT_EQ(lines[second], CFormat("v3%3d ", p) + kSingularReactionsLine);
    EXPECT_EQ(lines[second + 1].rfind("+", 0), 0u) << lines[second + 1];
  }
}

TEST(TextReportFile, MassesOfVectorsWithGapsInTheirNumbers) {
  OpenExample ex;
  ex.Resample(2);
  MODEL& m = ex.Doc().Model;
  CONTUR& c = m.Contours[m.ContourOrder[0]];
  // Vectors 1, 2, 5 and 4: vector 3 becomes 5.
  Vector* t = ex.Doc().VectorTable();
  t[5] = t[3];
  t[3] = Vector();
  for (int i = 0; i < c.VectorCount; ++i)
    if (c.Vectors[i] == 3) c.Vectors[i] = 5;
  for (int i = 0; i < 3; ++i)
    if (c.UnknownVector[i] == 3) c.UnknownVector[i] = 5;
  const int withMass[] = {1, 2, 5};
  for (int v : withMass) {
    Mass& mp = t[v].MassProps;
    mp.CentreCount = 1;
    mp.Masses[0] = v;         // kg
    mp.Radius[0] = 0.01 * v;  // m
    mp.Angle1[0] = 0;
  }
  // The user's selection of vectors in the document stays as it was.
  ex.Doc().ActiveVectors[0] = 2;
  m.ActiveVectorCount = 1;
  m.PrintOptions.SecMasses = 1;
  const auto lines = FileLines(ex.FileReport());
  EXPECT_EQ(ex.Doc().ActiveVectors[0], 2);
  EXPECT_EQ(m.ActiveVectorCount, 1);
  const double mf = MassUnitFactor(m.Units), lf = LengthUnitFactor(m.Units);
  for (int v : withMass) {
    const int at = FindLine(lines, CFormat("  %2d-ый  вектор ", v));
    ASSERT_GE(at, 0) << v;
    EXPECT_EQ(lines[at + 8], CFormat("|  0 | %12.8g | %12.8g | %12.8g |", mf * v, lf * 0.01 * v, 0.0)) << v;
  }
  EXPECT_EQ(FindLine(lines, "   3-ый  вектор "), -1);
}

TEST(TextReportFile, CurrentPositionIsGivenBack) {
  OpenExample ex;
  ex.Resample(5);
  Prn_op& po = ex.Doc().Model.PrintOptions;
  po.SecVectorParams = po.SecReactions = po.SecMassCentres = 1;
  po.SecCoordinates = 1;
  ex.Doc().Model.CurrentPosition = 3;
  ex.Doc().Model_dop.CurrentPosition = 1;
  {
    SolveContext ctx(ex.Doc());
    (void)SolvePosition(ctx, ex.Doc().Model, ex.Doc().VectorTable());
  }
  const double rocker = ex.Doc().VectorTable()[3].Value[1];
  (void)ex.FileReport();
  EXPECT_EQ(ex.Doc().Model.CurrentPosition, 3);
  EXPECT_EQ(ex.Doc().Model_dop.CurrentPosition, 1);
  // The vectors are those of position 3 again, not of the last position the report solved.
  EXPECT_DOUBLE_EQ(ex.Doc().VectorTable()[3].Value[1], rocker);
  (void)ex.ScreenReport();
  EXPECT_EQ(ex.Doc().Model.CurrentPosition, 3);
  EXPECT_DOUBLE_EQ(ex.Doc().VectorTable()[3].Value[1], rocker);
}

TEST(TextReportFile, AFileThatCannotBeWrittenIsAFailure) {
  OpenExample ex;
  ex.Doc().Model.PrintOptions.SecModel = 1;
  SolveContext ctx(ex.Doc());
  std::FILE* full = std::fopen("/dev/full", "wb");
  if (!full) GTEST_SKIP() << "no /dev/full";
  std::setvbuf(full, nullptr, _IONBF, 0);
  EXPECT_FALSE(WriteTextReport(ex.Doc(), ctx, full, "|"));
  std::fclose(full);
  EXPECT_FALSE(WriteTextReport(ex.Doc(), ctx, nullptr, "|"));
}

TEST(SumsValue, Operations) {
  struct Case {
    int op;
    double x, y, expected;
  } cases[] = {{0, 2, 3, 5}, {1, 2, 3, -1}, {2, 2, 3, 6}, {3, 3, 2, 1.5}, {4, 2, -3, 8}, {4, 2, 0, 0}, {7, 2, 3, 3}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(SumsValue(c.op, c.x, c.y), c.expected) << c.op;
  EXPECT_TRUE(std::isinf(SumsValue(3, 1, 0)));
}

TEST(ScreenReport, ModelSectionAloneGivesEightLines) {
  OpenExample ex;
  ex.Doc().Model.PrintOptions.SecModel = 1;
  const auto lines = ex.ScreenReport();
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "   ");
  EXPECT_EQ(lines[1], "   kinem.rep ");
  EXPECT_EQ(lines[2], "  Файл : four_bar ");
  EXPECT_EQ(lines[7], "  расчетных положений - 37   моментов:     - 0  ");
}

TEST(ScreenReport, AppendAddsTheSameReportAgain) {
  OpenExample ex;
  ex.Resample(3);
  Prn_op& po = ex.Doc().Model.PrintOptions;
  po.SecModel = po.SecVectorParams = po.SecReactions = 1;
  const auto once = ex.ScreenReport();
  auto twice = ex.ScreenReport(true, once);
  twice = ex.ScreenReport(true, twice);
  ASSERT_EQ(twice.size(), 3 * once.size());
  EXPECT_TRUE(std::equal(once.begin(), once.end(), twice.begin() + 2 * once.size()));
  EXPECT_EQ(ex.ScreenReport(false, twice), once);
}

TEST(ScreenReport, BreakLinesFollowTheirPosition) {
  BrokenFourBar ex;
  ex.Doc().Model.PrintOptions.SecVectorParams = 1;
  const auto lines = ex.ScreenReport();
  ASSERT_EQ(CountHolding(lines, "Размыкание"), 1);
  EXPECT_GT(FindLine(lines, "Размыкание"), FindStart(lines, "|   2 |"));
  EXPECT_LT(FindLine(lines, "Размыкание"), FindStart(lines, "|   3 |"));
}

// The numbers after the vector's cell "|  v|" on a line of the screen vector table.
std::vector<double> VectorCells(const std::string& line, int v) {
  std::vector<double> numbers;
  const std::string cell = CFormat("|%3d|", v);
  const std::size_t at = line.find(cell);
  if (at == std::string::npos) return numbers;
  std::istringstream in(line.substr(at + cell.size()));
  for (double x = 0; in >> x;) numbers.push_back(x);
  return numbers;
}

// With finite differences the velocity of a step belongs to its middle: the row "0.5" holds
// the difference of the angles of positions 0 and 1 over the time step, as the increments
// window draws it at 0.5, and no row is labelled past the last step ("3.5" of five positions).
// The acceleration of a step belongs to the position before it: position 1's line ends in the
// difference of the velocities of 1.5 and 0.5; positions 0 and 4 have none.
TEST(ScreenReport, FiniteDifferenceRatesStandAtTheMiddleOfTheirStep) {
  OpenExample ex;
  ex.Resample(5);
  MODEL& m = ex.Doc().Model;
  m.DerivMethod = 0;
  m.PrintOptions.SecVectorParams = m.PrintOptions.SecVelocities = m.PrintOptions.SecAccelerations = 1;
  ASSERT_TRUE(ArgRecRead(ex.Doc().Series(), m.TimeArg, 1));
  const double h = m.TimeArg.Curve.CurY;
  ASSERT_TRUE(ArgRecRead(ex.Doc().Series(), m.TimeArg, 0));
  const double step = h - m.TimeArg.Curve.CurY;
  ASSERT_GT(step, 0);
  const auto lines = ex.ScreenReport();
  const int rocker = 3;
  // The rocker's line of each position and of each half step.
  std::vector<std::vector<double>> at, half;
  for (int p = 0; p < 5; ++p) {
    const int block = FindStart(lines, CFormat("| %3d ", p));
    ASSERT_GE(block, 0) << p;
    at.push_back(VectorCells(lines[FindLine(lines, CFormat("|%3d|", rocker), block)], rocker));
    const int middle = FindStart(lines, CFormat(" %3d.5   ", p));
    if (p == 4) {
      EXPECT_EQ(middle, -1) << "a half step past the last position";
      continue;
    }
    ASSERT_GT(middle, block) << p;
    half.push_back(VectorCells(lines[FindLine(lines, CFormat("|%3d|", rocker), middle)], rocker));
  }
  const ED_IZM& u = m.Units;
  // Angles shown in their unit, angular speeds in theirs.
  const double toSpeed = AngularVelocityUnitFactor(u) / AngleUnitFactor(u) / step;
  const double tolerance = 2 * 0.6 * std::pow(10.0, -u.AngleDigits) * toSpeed + std::pow(10.0, -u.VelocityDigits);
  for (int k = 0; k < 4; ++k) {
    ASSERT_GE(at[k].size(), 2u) << k;
    ASSERT_EQ(half[k].size(), 2u) << k;
    // V and ω of the half step k.5: ω3 = (α3(k+1) - α3(k)) / h.
    EXPECT_NEAR(half[k][1], (at[k + 1][1] - at[k][1]) * toSpeed, tolerance) << k << ".5";
  }
  EXPECT_EQ(at[0].size(), 2u) << "position 0 has no acceleration";
  EXPECT_EQ(at[4].size(), 2u) << "the last position has no acceleration";
  for (int k = 1; k < 4; ++k) {
    ASSERT_EQ(at[k].size(), 4u) << k;
    EXPECT_NEAR(at[k][3], (half[k][1] - half[k - 1][1]) / step, 1e-3 * std::fabs(at[k][3]) + 1e-2) << k;
  }
}

TEST(ScreenReport, ReactionsOfOneVectorAndHinge) {
  OpenExample ex;
  ex.Resample(3);
  ex.Doc().Model.PrintOptions.SecReactions = 1;
  ex.Doc().Config.CfgHodographVector = 3;
  ex.Doc().Config.CfgHodographHinge = 1;
  const auto lines = ex.ScreenReport();
  EXPECT_EQ(CountHolding(lines, "|R"), 3);
  EXPECT_EQ(CountHolding(lines, "|R4-3 |"), 3);
  // The closing rule follows the last position, then one empty line.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.back(), "");
  EXPECT_EQ(lines[lines.size() - 2].rfind("+—————+——————+", 0), 0u);
}

// The screen form has the pin's line whenever it shows a share of the pin: at every position
// for all vectors, for the arm 5 at its first pair, none for the coupler 2 alone.
TEST(ScreenReport, APinOfOneBodyHasALineWhereItsSharesShow) {
  OpenExample ex;
  std::string error;
  ASSERT_TRUE(velt_test::MakeWattSixBar(ex.Doc(), &error)) << error;
  ex.Resample(3);
  ex.Doc().Model.PrintOptions.SecReactions = 1;
  struct Case {
    int vector, hinge, lines;
  };
  for (const Case& c : {Case{0, 2, 3}, Case{5, 0, 3}, Case{5, 1, 0}, Case{2, 2, 0}}) {
    ex.Doc().Config.CfgHodographVector = c.vector;
    ex.Doc().Config.CfgHodographHinge = c.hinge;
    const auto lines = ex.ScreenReport();
    EXPECT_EQ(CountHolding(lines, "|R4-3+R8-5 |"), c.lines) << c.vector << " " << c.hinge;
  }
}

// ---- reactions the force analysis does not compute ------------------------------------------

// A spatial RSSR with masses on its links: the force analysis has no spatial groups, so the
// report says its reactions are not computed, once, and prints no table of zero forces; the
// screen form says the same. The file report says it in Russian, as all its texts, whatever
// the windows speak; the screen form in the interface language.
TEST(TextReportFile, SpatialContoursSayTheirReactionsAreNotComputed) {
  OpenExample ex;
  ex.Resample(5);
  velt_test::MakeSpatialRssr(ex.Doc());
  MODEL& m = ex.Doc().Model;
  m.PrintOptions.SecReactions = m.PrintOptions.SecVectorParams = 1;
  for (int language : {0, 1}) {
    ex.Ui().SetLanguage(language);
    const auto lines = FileLines(ex.FileReport());
    // The linkage closes at every position: the kinematics are all there.
    EXPECT_EQ(FindLine(lines, "Размыкание"), -1);
    const int heading = FindLine(lines, "Реакции в кинематических парах");
    ASSERT_GE(heading, 0);
    EXPECT_TRUE(HingeCells(lines, heading, static_cast<int>(lines.size())).empty());
    EXPECT_EQ(FindStart(lines, "DVS"), -1);
    EXPECT_EQ(FindStart(lines, "v3"), -1);
    const std::string russian = "Контур 1: реакции не рассчитываются для пространственных контуров";
    const std::string note = language == 0 ? russian : "Contour 1: reactions are not computed for spatial contours";
    ASSERT_LT(heading + 1, static_cast<int>(lines.size()));
    EXPECT_EQ(lines[heading + 1], " " + russian);
    EXPECT_EQ(CountHolding(lines, russian), 1);
    const auto screen = ex.ScreenReport();
    const int shown = FindLine(screen, "Реакции в кинематических парах");
    ASSERT_GE(shown, 0);
    ASSERT_LT(shown + 1, static_cast<int>(screen.size()));
    EXPECT_EQ(screen[shown + 1], " " + note);
    EXPECT_EQ(CountHolding(screen, "|R"), 0);
  }
}

// A planar model one of whose contours is no structural group: the four-bar's rows keep
// their numbers, byte for byte, and the other contour has one row that says its reactions
// are not computed, in both tables of every position and in the screen form.
TEST(TextReportFile, AContourWithoutReactionsHasItsNoteBesideTheComputedOnes) {
  OpenExample ex;
  ex.Resample(4);
  Vector* t = ex.Doc().VectorTable();
  for (int v = 1; v <= 3; ++v) {
    Mass& mp = t[v].MassProps;
    mp.CentreCount = 1;
    mp.Masses[0] = 1.0 + v;
    mp.Radius[0] = 0.05 * v;
    mp.Inertia[2] = 0.01 * v;
  }
  ex.Doc().Model.PrintOptions.SecReactions = 1;
  const auto plain = FileLines(ex.FileReport());
  const auto plainScreen = ex.ScreenReport();
  const int second = velt_test::AddContourWithoutGroup(ex.Doc());
  const auto lines = FileLines(ex.FileReport());
  const std::string note =
      CFormat("|   %d  | реакции не рассчитываются для контуров, не образующих структурную группу", second);
  for (int p = 0; p < 4; ++p) {
    for (const std::string& label : {CFormat("DVS%3d|", p), CFormat("v3%3d |", p)}) {
      const int was = FindStart(plain, label), now = FindStart(lines, label);
      ASSERT_GE(was, 0) << label;
      ASSERT_GE(now, 0) << label;
      // The four-bar's eight rows, then the other contour's note.
      for (int k = 0; k < 8; ++k) EXPECT_EQ(lines[now + k], plain[was + k]) << label << " row " << k;
      EXPECT_EQ(lines[now + 8], "      " + note) << label;
      EXPECT_EQ(HingeCells(lines, now, now + 9).size(), 8u) << label;
    }
  }
  const auto screen = ex.ScreenReport();
  EXPECT_EQ(CountHolding(screen, "|R"), CountHolding(plainScreen, "|R"));
  EXPECT_EQ(CountHolding(screen, note), 4);
}

// ---- a vector in two contours, an entry no computation fills --------------------------------

namespace {

// The lines [from, to) of the two reaction tables of position p of a file report: the group
// method's and the second method's, as long as the first. None, failing the test, where the
// position has no tables.
std::vector<std::pair<int, int>> ReactionTablesAt(const std::vector<std::string>& lines, int p) {
  const int group = FindStart(lines, CFormat("DVS%3d|", p)), second = FindStart(lines, CFormat("v3%3d |", p));
  EXPECT_GE(group, 0) << p;
  EXPECT_GT(second, group) << p;
  if (group < 0 || second <= group) return {};
  return {{group, second}, {second, second + (second - group)}};
}

// The Stephenson six-bar whose second loop runs 5 6 7 8 1 from the crank's end: the crank is a
// vector of both loops, and the frame 8's end at the crank's pivot is an entry that neither
// method computes (the crank's start takes the pivot's whole force).
struct StephensonFromTheCrankEnd : OpenExample {
  StephensonFromTheCrankEnd() {
    std::string error;
    EXPECT_TRUE(velt_test::MakeStephensonSixBar(Doc(), velt_test::StephensonListing::FromTheCrankEnd, &error)) << error;
    Resample(3);
    Doc().Model.PrintOptions.SecReactions = 1;
  }
};

}  // namespace

// Each table of either method prints the crank's two rows once, under the first contour, and
// where the second lists it again one line that says so, not rows named after that contour's
// neighbours (R8-1, R5-1) that would read as shares of the pins. The frame's end at the pivot
// reads "не рассчитана", never 0.00, across the cells of the force; in the csv form in the
// size cell, the row keeping its fields. The file report is Russian whatever the windows speak.
TEST(TextReportFile, AVectorOfTwoContoursHasItsRowsOnceAndAnEntryNotComputedSaysSo) {
  StephensonFromTheCrankEnd ex;
  const std::string notComputed = "             | R1-8 | не рассчитана" + std::string(16, ' ') + "|";
  const std::string elsewhere = "             | Вектор 1: реакции см. в контуре 1";
  for (int language : {0, 1}) {
    ex.Ui().SetLanguage(language);
    const auto lines = FileLines(ex.FileReport());
    for (int p = 0; p < 3; ++p) {
      for (const auto& [from, to] : ReactionTablesAt(lines, p)) {
        const std::vector<std::string> table(lines.begin() + from, lines.begin() + to);
        std::vector<std::string> hinges;
        for (const HingeCell& c : HingeCells(lines, from, to)) hinges.push_back(c.hinge);
        const std::vector<std::string> expected = {"R4-1", "R2-1", "R1-2", "R3-2", "R2-3", "R4-3", "R3-4", "R1-4",
                                                   "R1-5", "R6-5", "R5-6", "R7-6", "R6-7", "R8-7", "R7-8"};
        EXPECT_EQ(hinges, expected) << "position " << p << ", line " << from;
        EXPECT_EQ(std::count(table.begin(), table.end(), notComputed), 1) << "position " << p << ", line " << from;
        EXPECT_EQ(std::count(table.begin(), table.end(), elsewhere), 1) << "position " << p << ", line " << from;
        EXPECT_EQ(CountHolding(table, "R8-1"), 0);
        EXPECT_EQ(CountHolding(table, "R5-1"), 0);
        EXPECT_EQ(CountHolding(table, "| R1-2+R1-5 |"), 1);
      }
    }
  }
  const auto fields = FileLines(ex.FileReport(";"));
  const int row = FindLine(fields, "; R1-8 ;");
  ASSERT_GE(row, 0);
  EXPECT_EQ(fields[row], ";     ;      ; R1-8 ; не рассчитана ;               ;");
  const int computed = FindLine(fields, "; R7-8 ;");
  ASSERT_GE(computed, 0);
  EXPECT_EQ(Split(fields[row], ';').size(), Split(fields[computed], ';').size());
  const int line = FindLine(fields, "Вектор 1:");
  ASSERT_GE(line, 0);
  EXPECT_EQ(Split(fields[line], ';').size(), Split(fields[computed], ';').size());
}

// The screen form follows the language of the windows: the crank's lines once, under the first
// contour, the second contour's line that says so, the frame's end at the pivot not computed;
// with the crank alone chosen, the same two lines and the one that says where they stand.
TEST(ScreenReport, AVectorOfTwoContoursHasItsLinesOnceAndAnEntryNotComputedSaysSo) {
  StephensonFromTheCrankEnd ex;
  ex.Doc().Config.CfgHodographHinge = 2;
  for (int language : {0, 1}) {
    ex.Ui().SetLanguage(language);
    const std::string elsewhere =
        language == 0 ? "| Вектор 1: реакции см. в контуре 1" : "| Vector 1: reactions are given under contour 1";
    const std::string notComputed = language == 0 ? "|R1-8 | не рассчитана" : "|R1-8 | not computed";
    for (int vector : {0, 1}) {
      ex.Doc().Config.CfgHodographVector = vector;
      const auto lines = ex.ScreenReport();
      const std::string what = "language " + std::to_string(language) + ", vector " + std::to_string(vector);
      EXPECT_EQ(CountHolding(lines, "|R4-1 |"), 3) << what;
      EXPECT_EQ(CountHolding(lines, "|R2-1 |"), 3) << what;
      EXPECT_EQ(CountHolding(lines, "|R8-1 |"), 0) << what;
      EXPECT_EQ(CountHolding(lines, "|R5-1 |"), 0) << what;
      EXPECT_EQ(CountHolding(lines, elsewhere), 3) << what;
      EXPECT_EQ(CountHolding(lines, notComputed), vector == 0 ? 3 : 0) << what;
      EXPECT_EQ(CountHolding(lines, "|R1-8 |"), vector == 0 ? 3 : 0) << what;
    }
  }
}

// A slider on a fixed guide: each table of each position has, after the rows of the guide's
// vector, a row of the guide's couple on the slider ("M" and the slider's and the guide's
// vectors), the same by both methods, with its unit; the position it places the guide's force
// at is what a designer of the guide needs.
TEST(TextReportFile, ASliderOnAFixedGuideHasARowOfTheGuidesCouple) {
  OpenExample ex("crank_slider");
  ex.Resample(3);
  MODEL& m = ex.Doc().Model;
  Vector* t = ex.Doc().VectorTable();
  for (int v = 1; v <= 3; ++v) {
    Mass& mp = t[v].MassProps;
    mp.CentreCount = 1;
    mp.Masses[0] = 2.0 * v;
    mp.Radius[0] = 0.04 * v;
    mp.Angle1[0] = 0.3;
    mp.Inertia[2] = 0.01 * v;
  }
  m.PrintOptions.SecReactions = 1;
  const auto lines = FileLines(ex.FileReport());
  for (int p = 0; p < 3; ++p) {
    const int group = FindStart(lines, CFormat("DVS%3d|", p)), second = FindStart(lines, CFormat("v3%3d |", p));
    ASSERT_GE(group, 0) << p;
    ASSERT_GT(second, group) << p;
    std::vector<std::string> rows;
    for (int k = group; k < second + (second - group); ++k)
      if (lines[k].find("| M") != std::string::npos) rows.push_back(lines[k]);
    ASSERT_EQ(rows.size(), 2u) << p;
    EXPECT_EQ(rows[0].substr(rows[0].find("| M")), rows[1].substr(rows[1].find("| M"))) << p;
    EXPECT_NE(rows[0].find("Н•м"), std::string::npos) << rows[0];
  }
}

// The Stephenson six-bar whose second loop is written backwards, O2 -> O6 -> D -> C -> A -> O2
// (frame 9, output 10, link 11, the coupler's arm 12, the crank again as 13), prints the forces
// of the listing from the crank's pivot in both tables: the crank's pivot force (there the pin
// of its two vectors, "R4-1+R9-13"), the frame's total at O2 (its two vectors' entries there)
// and at O6.
TEST(TextReportFile, AStephensonWrittenBackwardsPrintsTheForcesOfItsForwardListing) {
  struct Force {
    double x = 0, y = 0;
  };
  // The size and angle of the row named `name` in the table [from, to), as a force.
  const auto force = [](const std::vector<std::string>& lines, int from, int to, const std::string& name) {
    for (int i = from; i < to; ++i) {
      const std::size_t at = lines[std::size_t(i)].find("| " + name + " |");
      if (at == std::string::npos) continue;
      std::istringstream row(lines[std::size_t(i)].substr(at + name.size() + 4));
      double size = 0, angle = 0;
      std::string bar;
      if (!(row >> size >> bar >> angle)) break;
      return Force{size * std::cos(angle * kPi / 180), size * std::sin(angle * kPi / 180)};
    }
    ADD_FAILURE() << "no row " << name;
    return Force{};
  };
  const auto report = [](velt_test::StephensonListing listing) {
    OpenExample ex;
    std::string error;
    EXPECT_TRUE(velt_test::MakeStephensonSixBar(ex.Doc(), listing, &error)) << error;
    ex.Resample(3);
    ex.Doc().Model.PrintOptions.SecReactions = 1;
    return FileLines(ex.FileReport());
  };
  const auto forward = report(velt_test::StephensonListing::FromThePivot);
  const auto backwards = report(velt_test::StephensonListing::Backwards);
  for (int p = 0; p < 3; ++p) {
    const auto want = ReactionTablesAt(forward, p), got = ReactionTablesAt(backwards, p);
    ASSERT_EQ(want.size(), 2u);
    ASSERT_EQ(got.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
      const auto [wf, wt] = want[k];
      const auto [gf, gt] = got[k];
      const std::string what = "position " + std::to_string(p) + (k ? ", second method" : ", group method");
      const Force crank = force(forward, wf, wt, "R4-1"), pin = force(backwards, gf, gt, "R4-1+R9-13");
      EXPECT_NEAR(pin.x, crank.x, 0.02) << what;
      EXPECT_NEAR(pin.y, crank.y, 0.02) << what;
      const Force frame = force(forward, wf, wt, "R1-4");
      const Force a = force(backwards, gf, gt, "R1-4"), b = force(backwards, gf, gt, "R13-9");
      EXPECT_NEAR(a.x + b.x, frame.x, 0.02) << what;
      EXPECT_NEAR(a.y + b.y, frame.y, 0.02) << what;
      const Force output = force(forward, wf, wt, "R7-8"), there = force(backwards, gf, gt, "R10-9");
      EXPECT_NEAR(there.x, output.x, 0.02) << what;
      EXPECT_NEAR(there.y, output.y, 0.02) << what;
    }
  }
}

// A cylinder written from its rod: the rod 2 and the barrel's vector 3 are one body, which
// meets nothing at the rod's end G. Their rows there say that no pair stands there, in both
// tables and on the screen in the language of the windows, where a number would read as the
// slide's force; the pin in the slot at the barrel's pivot and the crank's pins have theirs.
TEST(TextReportFile, TwoVectorsOfOneLinkMeetingAtNoJointHaveNoReactionThere) {
  OpenExample ex;
  std::string error;
  ASSERT_TRUE(velt_test::MakeCylinderFromTheRod(ex.Doc(), &error)) << error;
  ex.Resample(3);
  ex.Doc().Model.PrintOptions.SecReactions = 1;
  const std::string weld = LangText(0, 3814);
  const auto lines = FileLines(ex.FileReport());
  for (int p = 0; p < 3; ++p) {
    for (const auto& [from, to] : ReactionTablesAt(lines, p)) {
      const std::vector<std::string> table(lines.begin() + from, lines.begin() + to);
      for (const char* atG : {"| R2-3 | ", "| R3-2 | "}) EXPECT_EQ(CountHolding(table, atG + weld), 1) << p;
      EXPECT_EQ(CountHolding(table, weld), 2) << p;
      EXPECT_EQ(CountHolding(table, LangText(0, 3809)), 0) << p;
      std::vector<std::string> numbered;
      for (const HingeCell& c : HingeCells(lines, from, to)) numbered.push_back(c.hinge);
      EXPECT_EQ(numbered.size(), 6u) << p;
      EXPECT_EQ(std::count(numbered.begin(), numbered.end(), "R4-3"), 1) << p;
    }
  }
  ex.Doc().Config.CfgHodographHinge = 2;
  for (int language : {0, 1}) {
    ex.Ui().SetLanguage(language);
    const auto screen = ex.ScreenReport();
    EXPECT_EQ(CountHolding(screen, "|R3-2 | " + LangText(language, 3814)), 3) << language;
    EXPECT_EQ(CountHolding(screen, "|R2-3 | " + LangText(language, 3814)), 3) << language;
    EXPECT_EQ(CountHolding(screen, "|R3-4 | " + LangText(language, 3814)), 0) << language;
  }
}

// A contour that nothing places (the loaded four-bar started at the end of its own crank)
// leaves the reduced loads without its loads: every cell of the reduced-loads table says they
// are not computed, and a note under the table names the contour, in the file report and on
// the screen. Placed, the table has its numbers and no note.
TEST(TextReportFile, ReducedLoadsAreNotComputedWhileAContourWithLoadsIsNotPlaced) {
  for (const bool unplaced : {true, false}) {
    SCOPED_TRACE(unplaced ? "start not placed" : "placed");
    FourBarWithEveryTableFilled ex(false);
    MODEL& m = ex.Doc().Model;
    AllSectionsOff(m.PrintOptions);
    m.PrintOptions.SecReducedLoads = 1;
    const int c = m.ContourOrder[0];
    if (unplaced) m.Contours[c].StartMode = 1, m.Contours[c].StartVector = m.Contours[c].Vectors[0];
    const std::string note = " " + LangText(0, 3804) + " " + std::to_string(c) + ": " + LangText(0, 3813);
    for (const auto& lines : {FileLines(ex.FileReport()), ex.ScreenReport()}) {
      EXPECT_EQ(std::count(lines.begin(), lines.end(), note), unplaced ? 1 : 0);
      // Five positions, two curves.
      EXPECT_EQ(CountHolding(lines, LangText(0, 3809)), unplaced ? 5 : 0);
      int rows = 0;
      for (const std::string& l : lines)
        if (l.find(LangText(0, 3809)) != std::string::npos)
          rows += int(l.find(LangText(0, 3809), l.find(LangText(0, 3809)) + 1) != std::string::npos);
      EXPECT_EQ(rows, unplaced ? 5 : 0);
    }
  }
}

// The dynamic indicators come from the reduced loads: while the loaded four-bar's contour is
// not placed they have no figures, and the note under their heading names the contour and
// why, in the file and on the screen. Placed, they have their figures and no note.
TEST(TextReportFile, DynamicIndicatorsOfReducedLoadsNotComputedSaySoInPlaceOfTheirFigures) {
  for (const bool unplaced : {true, false}) {
    SCOPED_TRACE(unplaced ? "start not placed" : "placed");
    FourBarWithEveryTableFilled ex(false);
    MODEL& m = ex.Doc().Model;
    AllSectionsOff(m.PrintOptions);
    m.PrintOptions.SecDynParams = 1;
    Graf& driven = m.Loads.DynParams.Curves[0];
    driven.YVector = 1, driven.YComponent = 1;  // the crank's angle
    const int c = m.ContourOrder[0];
    if (unplaced) m.Contours[c].StartMode = 1, m.Contours[c].StartVector = m.Contours[c].Vectors[0];
    const std::string note = " " + LangText(0, 3804) + " " + std::to_string(c) + ": " + LangText(0, 3813);
    for (const auto& lines : {FileLines(ex.FileReport()), ex.ScreenReport()}) {
      EXPECT_EQ(CountHolding(lines, "Динамические показатели"), 1);
      EXPECT_EQ(std::count(lines.begin(), lines.end(), note), unplaced ? 1 : 0);
      // No flywheel where they are not computed (placed, a crank that stalls has none either).
      if (unplaced) {
        EXPECT_EQ(CountHolding(lines, "аховик"), 0);
      }
      EXPECT_EQ(CountHolding(lines, "Момент полезн.сопротивления"), unplaced ? 0 : 1);
    }
  }
}
