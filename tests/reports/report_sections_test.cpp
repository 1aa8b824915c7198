// The model formula, the active forces and the reduced loads in the text report, file and
// screen form, on a copy of the four-bar with its contour and vectors set to known values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "model/pi.h"
#include "model/units.h"
#include "reports/text/report_format.h"
#include "tests/reports/report_fixture.h"

using report_test::FileLines;
using report_test::OpenExample;

namespace {

// The four-bar with round values: units mm and degrees, its one contour (number 1) solved
// for the angles of vectors 2 and 3 in variant 1, starting at the origin, and one link:
// r of vector 4 is three times r of vector 1.
struct KnownFourBar : OpenExample {
  KnownFourBar() {
    MODEL& m = Doc().Model;
    m.Units = ED_IZM{};
    EXPECT_EQ(m.ContourCount, 1);
    EXPECT_EQ(m.ContourOrder[0], 1);
    CONTUR& c = m.Contours[1];
    c.VectorCount = 4;
    for (int j = 0; j < 4; ++j) c.Vectors[j] = j + 1;
    c.TypeCode = 2;
    c.VariantCode = 1;
    c.UnknownVector[0] = 2, c.UnknownKind[0] = 1;
    c.UnknownVector[1] = 3, c.UnknownKind[1] = 1;
    c.UnknownVector[2] = 0, c.UnknownKind[2] = 3;
    c.StartMode = 0;
    c.Start[0] = c.Start[1] = c.Start[2] = 0;
    Vector* t = Doc().VectorTable();
    const double values[5][2] = {{0, 0}, {0.1, 0}, {0.3, kHalfPi}, {0.25, kPi}, {0.3, -kHalfPi}};
    for (int v = 1; v <= 4; ++v) {
      t[v].Value[0] = values[v][0];
      t[v].Value[1] = values[v][1];
      for (int p = 0; p < 3; ++p) t[v].LinkSourceParam[p] = 3;
    }
    t[4].LinkSourceParam[0] = 0;
    t[4].LinkSource[0] = 1;
    t[4].LinkType[0] = 2;
    t[4].LinkCoef[0] = 3.0;
  }
};

const std::string kDash33 = Repeat("—", 33);

// The boxes of the contour, without the line break that precedes each line.
const char* const kBox[] = {
    "|           M1 = 4              |    ",
    "|         ( 1, 2, 3, 4)         |    ",
    "|         Пл2  ( A2  A3 )       |    ",
    "|            V = 1              |    ",
};

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& l : lines) text += "\r\n" + Utf8ToCp1251(l);
  return text;
}

const std::string kTitle = "\r\n           kinem.rep \r\n";

}  // namespace

TEST(ReportFormula, ParametricFormulaBytes) {
  KnownFourBar ex;
  ex.Doc().Model.PrintOptions.SecParamFormula = 1;
  const std::string expected =
      kTitle + Lines({"      ПAPAMETPИЧECKAЯ ФOPMУЛA MOДEЛИ ", kDash33 + "    ", kBox[0], kBox[1], kBox[2], kBox[3],
                      kDash33 + "    ", "  Связи векторов ", " A1   —   1 аргумент модели ",
                      " A2   — функция   1 контура ", " A3   — функция   1 контура ", "", ""});
  EXPECT_EQ(ex.FileReport(), expected);
}

TEST(ReportFormula, CalculationFormulaBytes) {
  KnownFourBar ex;
  ex.Doc().Model.PrintOptions.SecCalcFormula = 1;
  const std::string blanks11(11, ' ');
  const std::string expected =
      kTitle + Lines({"        PACЧETHAЯ  ФOPMУЛA  MOДEЛИ   ", kDash33 + "    ", kBox[0], kBox[1], kBox[2], kBox[3],
                      kDash33 + "    ", " Начало контура ", std::string(21, ' ') + "Xv=     0.000 мм ",
                      std::string(20, ' ') + "Yv=     0.000 мм ", Repeat("—", 26) + blanks11,
                      "|N |   L,мм   |  A,гpад   |" + blanks11, "+——+——————————+——————————+" + blanks11,
                      "| 1|  100.000 |     0.00 |" + blanks11, "| 2|  300.000 |    90.00 |" + blanks11,
                      "| 3|  250.000 |   180.00 |" + blanks11, "| 4|  300.000 |   -90.00 |" + blanks11,
                      "———+——————————+———————————" + blanks11, std::string(37, ' '), "", "  Связи векторов ",
                      " A1   —   1 аргумент модели ", " A2   — функция   1 контура ", " A3   — функция   1 контура ",
                      // r of vector 4 = r of vector 1 times 3, the coefficient shown as a length
                      " L4   = L1   * 3000.000 ", "", ""});
  EXPECT_EQ(ex.FileReport(), expected);
}

TEST(ReportFormula, NoLinkedParameterSaysSo) {
  KnownFourBar ex;
  ex.Doc().VectorTable()[4].LinkSourceParam[0] = 3;
  ex.Doc().Model.PrintOptions.SecParamFormula = 1;
  const auto lines = FileLines(ex.FileReport());
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 3], " A3   — функция   1 контура  отсутствуют ");
}

// Three contours in the solve order: boxes two side by side, then one; a contour of twelve
// vectors has no blanks before its list.
TEST(ReportFormula, ThreeContoursMakeTwoPairs) {
  KnownFourBar ex;
  MODEL& m = ex.Doc().Model;
  m.ContourCount = 3;
  m.ContourOrder[1] = 2;
  m.ContourOrder[2] = 3;
  m.Contours[2] = m.Contours[1];
  m.Contours[2].VariantCode = 0;
  CONTUR& big = m.Contours[3];
  big = m.Contours[1];
  big.VectorCount = 12;
  for (int j = 0; j < 12; ++j) big.Vectors[j] = 5 + j;
  big.StartMode = 1;
  big.StartVector = 4;
  m.PrintOptions.SecCalcFormula = 1;
  const auto lines = FileLines(ex.FileReport());
  const std::string pairName = std::string(kBox[0]) + "|           M2 = 4              |    ";
  const int at = static_cast<int>(std::find(lines.begin(), lines.end(), pairName) - lines.begin());
  ASSERT_LT(at, static_cast<int>(lines.size())) << "first pair's name line";
  // Second box of the first pair: no variant.
  EXPECT_EQ(lines[at + 3], kBox[3] + std::string("|") + std::string(31, ' ') + "|    ");
  // The second pair: one box per line, its vector list without leading blanks.
  const auto name3 = std::find(lines.begin() + at + 1, lines.end(), "|           M3 = 12             |    ");
  ASSERT_NE(name3, lines.end());
  EXPECT_EQ(*(name3 + 1), "|( 5, 6, 7, 8, 9,10,11,12,13,14,15,16)|    ");
  EXPECT_EQ(*(name3 - 1), kDash33 + "    ");
  // The start of the third contour is given from the end of vector 4.
  const auto start3 = std::find(name3, lines.end(), " Начало контура ");
  ASSERT_NE(start3, lines.end());
  EXPECT_EQ(*(start3 + 1), " от   4-о вектора на Xv=     0.000 мм ");
  // Its table has twelve rows and a closing rule.
  EXPECT_EQ(*(start3 + 6 + 12), "———+——————————+———————————" + std::string(11, ' '));
}

TEST(ReportFormula, ScreenFormHasGreekNamesAndNoUnitsInTheStartLines) {
  KnownFourBar ex;
  ex.Doc().Model.PrintOptions.SecCalcFormula = 1;
  const auto lines = ex.ScreenReport();
  const auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
  EXPECT_TRUE(has("        PACЧETHAЯ  ФOPMУЛA  MOДEЛИ   "));
  EXPECT_TRUE(has("|         PL2  (α2 , α3 )       |    "));
  EXPECT_TRUE(has("|           (1,2,3,4)           |    "));
  EXPECT_TRUE(has(std::string(15, ' ') + "Xv=     0.000 "));
  EXPECT_TRUE(has("α2 — функция 1 контура "));
  EXPECT_TRUE(has("r4 = r1 * 3000.000"));
  const ED_IZM& u = ex.Doc().Model.Units;
  EXPECT_TRUE(
      has("|N |    r," + LengthUnitName(u, 0) + "   |  α," + AngleUnitName(u, 0) + "  |" + std::string(11, ' ')));
}

// A link whose term is negative reads with the opposite sign and the term's magnitude: α3 tied
// to α2 by α3 = α2 + (-20°) reads "α3 = α2 − 20" on the screen and "a3 = a2 - 20" in the file,
// never "+ -20"; a difference of a negative term reads as a sum.
TEST(ReportFormula, ANegativeLinkTermReadsWithTheOppositeSign) {
  struct Case {
    int type;
    double degrees;
    const char* screenOp;
    const char* fileOp;
  };
  for (const Case& c : {Case{0, -20, "−", "- "}, Case{1, -20, "+", "+ "}, Case{0, 20, "+", "+ "}}) {
    KnownFourBar ex;
    Vector& rocker = ex.Doc().VectorTable()[3];
    rocker.LinkSourceParam[1] = 1, rocker.LinkSource[1] = 2, rocker.LinkType[1] = c.type;
    rocker.LinkCoef[1] = c.degrees * kPi / 180;
    ex.Doc().Model.PrintOptions.SecCalcFormula = 1;
    const ED_IZM& u = ex.Doc().Model.Units;
    const std::string value = FormatByQuantity(u, 1, 20.0 * AngleUnitFactor(u) * kPi / 180, '.');
    const auto screen = ex.ScreenReport();
    const std::string shown = std::string("α3 = α2 ") + c.screenOp + " " + value;
    EXPECT_NE(std::find(screen.begin(), screen.end(), shown), screen.end()) << shown;
    // The file writes the parameter's letter in its own alphabet: the line is known by its end.
    const std::string written = std::string("2   ") + c.fileOp + value + " ";
    int found = 0;
    for (const std::string& line : FileLines(ex.FileReport()))
      found += line.size() > written.size() && line.find(" = ") == 5 &&
               line.compare(line.size() - written.size(), written.size(), written) == 0;
    EXPECT_EQ(found, 1) << written;
  }
}

TEST(ReportForces, DescriptionBytesAndNumbering) {
  KnownFourBar ex;
  ex.Resample(3);
  Dinam& d = ex.Doc().Model.Loads;
  d.ForceCount = 1;
  Force_1& f = d.Forces[0];
  f.DirVector = 2;
  f.AngleA = kHalfPi;
  f.ApplVector = 3;
  f.PointR = 0.05;
  f.PointA = 0;
  ex.Doc().Model.PrintOptions.SecForces = 1;
  std::string text = ex.FileReport();
  const std::string head =
      kTitle + Lines({"  Активные силы", " Направление силы по вектору 2    с углом  A= 90           ",
                      " Вектор приложения силы 3   ",
                      " Параметры радиус-вектора от начала вектора: r= 50           мм a= 0   "
                      "         гpад  "});
  ASSERT_EQ(text.substr(0, head.size()), head);
  // The value table of the force's series follows.
  EXPECT_EQ(text.substr(head.size(), 9), "\r\n" + Utf8ToCp1251("———————"));
  EXPECT_EQ(text.find(Utf8ToCp1251("-я сила")), std::string::npos);

  d.ForceCount = 2;
  d.Forces[1] = f;
  const auto lines = FileLines(ex.FileReport());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "   1-я сила "), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "   2-я сила "), lines.end());
}

TEST(ReportForces, ScreenLines) {
  KnownFourBar ex;
  ex.Resample(3);
  Dinam& d = ex.Doc().Model.Loads;
  d.ForceCount = 1;
  d.Forces[0].DirVector = 2;
  d.Forces[0].AngleA = kHalfPi;
  d.Forces[0].ApplVector = 3;
  d.Forces[0].PointR = 0.05;
  ex.Doc().Model.PrintOptions.SecForces = 1;
  const auto lines = ex.ScreenReport();
  const ED_IZM& u = ex.Doc().Model.Units;
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[2], "  Активные силы");
  EXPECT_EQ(lines[3], "Направление силы по вектору 2 с углом α=90 " + AngleUnitName(u, 0));
  EXPECT_EQ(lines[4], " Вектор приложения силы 3");
  EXPECT_EQ(lines[6], " r= 50 " + LengthUnitName(u, 0) + " α= 0 " + AngleUnitName(u, 0));
  // No empty line: the table's heading follows at once.
  EXPECT_EQ(lines[7].rfind("———————", 0), 0u) << lines[7];
}

// A crank with a point mass m at radius R and nothing else moving with mass: the reduced
// moment of inertia on the crank angle is m R^2 at every position.
TEST(ReportReducedLoads, InertiaOfACrankMassAndTableFrame) {
  OpenExample ex;
  ex.Resample(3);
  MODEL& m = ex.Doc().Model;
  m.Units = ED_IZM{};
  m.Units.InertiaUnit = 2;  // kg*m^2
  Mass& mass = ex.Doc().VectorTable()[1].MassProps;
  mass.CentreCount = 1;
  mass.Masses[0] = 2;
  mass.Radius[0] = 0.1;
  ex.Doc().Config.CfgGravityAxis = 0;
  Pr_n_i& set = m.Loads.ReducedLoads;
  set.PositionsMode = 0;
  set.CurveCount = 2;
  set.Curves[0].YCode = 1, set.Curves[0].YVector = 1, set.Curves[0].YComponent = 1;
  set.Curves[1].YCode = 0, set.Curves[1].YVector = 1, set.Curves[1].YComponent = 1;
  m.PrintOptions.SecReducedLoads = 2;  // energy characteristics only: the same table
  const auto lines = FileLines(ex.FileReport());
  const std::vector<std::string> head = {
      "   Приведенные нагрузки и ",
      "  инерционные характеристики ",
      Repeat("—", 13) + "T" + Repeat("—", 32) + "¬",
      "|Тип и вектор|  J 1  ,кг•м2   Mn1  ,дин•мм |",
      "|    Nпол    |" + std::string(32, ' ') + "|",
      "+" + Repeat("—", 12) + "+" + Repeat("—", 32) + "+",
  };
  ASSERT_GE(lines.size(), 3 + head.size() + 4);
  for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(lines[3 + i], head[i]) << i;
  for (int p = 0; p < 3; ++p) {
    // "|     p      |", J in kg*m^2, the moment (no loads) 0, "|".
    EXPECT_EQ(lines[9 + p], CFormat("|     %-3d    |  %12.6g  ", p, 0.02).substr(0, 30) + CFormat("  %12.6g  |", 0.0))
        << lines[9 + p];
  }
  EXPECT_EQ(lines[12], "+" + Repeat("—", 12) + "+" + Repeat("—", 32) + "—");
}

// The derivative of the reduced mass or inertia is taken along the coordinate in metres or
// radians: its unit is per metre or per radian, whatever units lengths and angles are shown in.
TEST(ReportReducedLoads, TheDerivativesUnitIsPerMetreOrPerRadian) {
  OpenExample ex;
  ex.Resample(3);
  MODEL& m = ex.Doc().Model;
  m.Units.MassUnit = 1;     // kg
  m.Units.InertiaUnit = 2;  // kg*m^2
  m.Units.LengthUnit = 0;   // shown in millimetres
  m.Units.AngleUnit = 0;    // and degrees
  Pr_n_i& set = m.Loads.ReducedLoads;
  set.PositionsMode = 0;
  set.CurveCount = 2;
  set.Curves[0].YCode = 2, set.Curves[0].YVector = 1, set.Curves[0].YComponent = 0;  // dm
  set.Curves[1].YCode = 2, set.Curves[1].YVector = 1, set.Curves[1].YComponent = 1;  // dJ
  m.PrintOptions.SecReducedLoads = 1;
  const auto file = FileLines(ex.FileReport());
  const int title = FindLine(file, "|Тип и вектор|");
  ASSERT_GE(title, 0);
  EXPECT_NE(file[title].find(",кг/м "), std::string::npos) << file[title];
  EXPECT_NE(file[title].find(",кг•м2/pад "), std::string::npos) << file[title];
  struct Case {
    int language;
    const char *dm, *dJ;
  };
  for (const Case& c : {Case{0, ",кг/м ", ",кг•м²/pад "}, Case{1, ",kg/m ", ",kg•m²/rad "}}) {
    ex.Ui().SetLanguage(c.language);
    const auto screen = ex.ScreenReport();
    const int head = FindLine(screen, c.language == 0 ? "№ pol" : "Npos");
    ASSERT_GE(head, 0) << c.language;
    EXPECT_NE(screen[head].find(c.dm), std::string::npos) << screen[head];
    EXPECT_NE(screen[head].find(c.dJ), std::string::npos) << screen[head];
  }
}

TEST(ReportReducedLoads, IntermediatePositionsGetATableEach) {
  OpenExample ex;
  ex.Resample(2);
  ex.Doc().Config.CfgUseIntermediateArgs = 1;
  ex.Doc().Model_dop.PositionCount = 3;
  Pr_n_i& set = ex.Doc().Model.Loads.ReducedLoads;
  set.PositionsMode = 0;
  set.CurveCount = 1;
  ex.Doc().Model.PrintOptions.SecReducedLoads = 1;
  for (const auto& lines : {FileLines(ex.FileReport()), ex.ScreenReport()}) {
    std::vector<std::string> positionLines;
    int heads = 0, rows = 0;
    for (const std::string& l : lines) {
      if (l.rfind(" Npol=", 0) == 0) positionLines.push_back(l);
      if (l.find("Приведенные нагрузки") != std::string::npos) ++heads;
      if (l.rfind("|     ", 0) == 0 && l.find("Nпол") == std::string::npos) ++rows;
    }
    EXPECT_EQ(positionLines, (std::vector<std::string>{" Npol= 0", " Npol= 1"}));
    EXPECT_EQ(heads, 2);
    EXPECT_EQ(rows, 6);
  }
}
