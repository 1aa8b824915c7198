// The section writers of the RTF report's data file on copies of the four-bar: exact lines of
// each section, the report switches, and the shipped template merged with what they write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>

#include "model/param_codes.h"
#include "model/pi.h"
#include "model/program_settings.h"
#include "model/units.h"
#include "modules/calc/chamber_force.h"
#include "reports/RTF/report_sections.h"
#include "reports/RTF/template_merge.h"
#include "reports/text/report_format.h"
#include "reports/text/series_print.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/bmp_bytes.h"
#include "tests/support/spatial_rssr.h"
#include "tests/support/stephenson_six_bar.h"
#include "tests/support/temp_folder.h"
#include "tests/support/watt_six_bar.h"
#include "texts/lang_text.h"

namespace fs = std::filesystem;

using report_test::FileLines;
using report_test::FourBarClosedForm;
using report_test::FourBarWithEveryTableFilled;
using report_test::OpenExample;
using report_test::Split;

namespace {

using Writer = std::function<void(ReportDataRun&)>;

// The data a writer appends, as UTF-8 lines (the text must end with a line end).
std::vector<std::string> DataLines(ModelDocument& doc, const Writer& write, int graphs = 1, int tables = 1) {
  ProgramSettings program;
  program.ReportWithGraphs = graphs;
  program.ReportWithTables = tables;
  std::string out;
  SolveContext ctx(doc);
  ReportDataRun run{doc, ctx, program, out};
  write(run);
  std::vector<std::string> lines = FileLines(out);
  EXPECT_EQ(lines.back(), "") << "the text ends without a line end";
  lines.pop_back();
  return lines;
}

// Every writer of the data file, in the run's order, with every section on.
void AllSections(ReportDataRun& run) {
  WriteModelFormulaData(run, 0);
  WriteModelFormulaData(run, 1);
  WriteMassData(run);
  WriteForceData(run);
  WriteMomentData(run);
  for (int m = 0; m < 3; ++m) WriteVectorParamData(run, m);
  for (int m = 0; m < 3; ++m) WriteVectorEndData(run, m);
  WriteDependencyData(run);
  WriteKinDiagramData(run);
  WriteSumData(run);
  WriteAngleDiffData(run);
  WriteReactionData(run);
  WriteReducedLoadData(run);
  WriteEnergySection(run);
  WriteDynParamGraphData(run);
  WriteMassCentreData(run);
  WritePointData(run);
}

// Lines of `lines` that start with `prefix`.
std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

// The four-bar cut to three positions, in metres and degrees as the example keeps them.
struct ThreePositions : OpenExample {
  ThreePositions() { Resample(3); }
  MODEL& M() { return Doc().Model; }
};

TEST(RtfSections, UserTextsAreEscapedForTheDataFile) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"C:\\Users\\x", "C:\\'5cUsers\\'5cx"},
      {"{a}|EOL:b", "\\'7ba\\'7d\\'7cEOL:b"},
      {"tab\there\r\n", "tabhere"},
      {"Привет", Utf8ToCp1251("Привет")},
  };
  for (const auto& c : cases) EXPECT_EQ(ReportUserText(c.in), c.out) << c.in;
}

TEST(RtfSections, FormulaSwitchesPickTheStructureLines) {
  ThreePositions ex;
  const struct {
    int graphs, tables;
    std::vector<std::string> lines;
  } cases[] = {{1, 1, {"|94:VM_VELT1:VM_VELT.bmp"}}, {0, 1, {"|6:p5: "}}, {0, 0, {}}};
  for (const auto& c : cases)
    EXPECT_EQ(DataLines(
                  ex.Doc(), [](ReportDataRun& r) { WriteModelFormulaData(r, 0); }, c.graphs, c.tables),
              c.lines);
  // Without tables the calculation formula keeps the start point and the vectors of each
  // contour, with one structure picture per contour.
  const auto lines = DataLines(
      ex.Doc(), [](ReportDataRun& r) { WriteModelFormulaData(r, 1); }, 1, 0);
  EXPECT_EQ(lines.front(), "|94:VM_VELT1:VM_VELT.bmp");
  EXPECT_TRUE(Starting(lines, "|8:").empty());
  EXPECT_EQ(Starting(lines, "|15:").size(), 4u);
}

TEST(RtfSections, CalculationFormulaWritesContourLinksAndVectors) {
  ThreePositions ex;
  MODEL& m = ex.M();
  m.Units = ED_IZM{};
  CONTUR& c = m.Contours[1];
  c.TypeCode = 2;
  c.VariantCode = 0;
  c.StartMode = 1;
  c.StartVector = 4;
  Vector* t = ex.Doc().VectorTable();
  for (int v = 1; v <= 4; ++v)
    for (int p = 0; p < 3; ++p) t[v].LinkSourceParam[p] = 3;
  t[4].LinkSourceParam[0] = 0, t[4].LinkSource[0] = 1, t[4].LinkType[0] = 2, t[4].LinkCoef[0] = 3.0;
  t[2].LinkSourceParam[1] = 1, t[2].LinkSource[1] = 3, t[2].LinkType[1] = 5, t[2].LinkCoef[1] = 2.0;
  const auto lines = DataLines(ex.Doc(), [](ReportDataRun& r) { WriteModelFormulaData(r, 1); });
  const std::string u = LengthUnitText(m.Units);
  const std::vector<std::string> head(lines.begin(), lines.begin() + 4);
  EXPECT_EQ(head, (std::vector<std::string>{
                      "|7:p6: ", "|0:DelimiterOfLevels:   ",
                      "|8:NumbContur:1 |8:NumbVectContur:4 |8:ListVectContur:( 1, 2, 3, 4)|8:Modul:Пл2 "
                      "|8:TipFunction1:\\f3 a|8:VectorFunction1:2 |8:TipFunction2:, \\f3 a|8:VectorFunction2:3 "
                      "|8:VariantContur:0",
                      "|0:DelimiterOfLevels:   "}));
  const auto links = Starting(lines, "|9:");
  EXPECT_EQ(links, (std::vector<std::string>{
                       "|9:TipVectSv:\\f3 a|9:NumbVectSv:1  |9:TipVectSv0:  1-й аргумент модели ",
                       "|9:TipVectSv:\\f3 a|9:NumbVectSv:2  |9:TipVectSv0:\\f3 a|9:NumbVectSv0:3  "
                       "|9:TipSv:(i=" +
                           FormatByQuantity(m.Units, 1, 2.0, '.') + ")|9:DeltaSv: ",
                       "|9:TipVectSv:L|9:NumbVectSv:4  |9:TipVectSv0:L|9:NumbVectSv0:1  |9:TipSv:* |9:DeltaSv:" +
                           FormatByQuantity(m.Units, 0, 3.0 * LengthUnitFactor(m.Units), '.') + " "}));
  EXPECT_EQ(Starting(lines, "|10:"), std::vector<std::string>{"|10:Vect000: от   4-го вектора "});
  EXPECT_EQ(Starting(lines, "|13:"),
            std::vector<std::string>{"|13:LEdIzm:" + u + "|13:AEdIzm:" + AngleUnitText(m.Units)});
  const auto vectors = Starting(lines, "|15:");
  ASSERT_EQ(vectors.size(), 4u);
  EXPECT_EQ(vectors[0],
            "|15:p1: 1|15:p2:" + FormatByQuantity(m.Units, 0, t[1].Value[0] * LengthUnitFactor(m.Units), '.') +
                "|15:p3:" + FormatByQuantity(m.Units, 1, t[1].Value[1] * AngleUnitFactor(m.Units), '.'));
}

// A sum or a difference whose term is negative is written with the opposite sign and the
// term's magnitude ("α3 – 20.00", not "α3 + -20.00").
TEST(RtfSections, ANegativeLinkTermIsWrittenWithTheOppositeSign) {
  struct Case {
    int type;
    double coef;
    const char* op;
  };
  for (const Case& c : {Case{0, -0.5, "–"}, Case{1, -0.5, "+"}, Case{1, 0.5, "–"}, Case{0, 0.5, "+"}}) {
    ThreePositions ex;
    MODEL& m = ex.M();
    m.Units = ED_IZM{};
    Vector* t = ex.Doc().VectorTable();
    for (int v = 1; v <= 4; ++v)
      for (int p = 0; p < 3; ++p) t[v].LinkSourceParam[p] = 3;
    t[3].LinkSourceParam[1] = 1, t[3].LinkSource[1] = 2, t[3].LinkType[1] = c.type, t[3].LinkCoef[1] = c.coef;
    const auto links = Starting(DataLines(ex.Doc(), [](ReportDataRun& r) { WriteModelFormulaData(r, 1); }), "|9:");
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[1],
              std::string("|9:TipVectSv:\\f3 a|9:NumbVectSv:3  |9:TipVectSv0:\\f3 a|9:NumbVectSv0:2  |9:TipSv:") +
                  c.op + " |9:DeltaSv:" + FormatByQuantity(m.Units, 1, 0.5 * AngleUnitFactor(m.Units), '.') + " ");
  }
}

TEST(RtfSections, ForceTableRunsInTwoColumnsWithBlankCellsAtTheEnd) {
  ThreePositions ex;
  MODEL& m = ex.M();
  m.Loads.ForceCount = 1;
  Force_1& f = m.Loads.Forces[0];
  f.DirVector = 2, f.ApplVector = 3;
  const double values[3] = {10, 20, 30};
  for (int p = 0; p < 3; ++p) {
    f.Curve.CurY = values[p];
    f.Curve.CurDefined = 1;
    ASSERT_TRUE(ArgRecWrite(ex.Doc().Series(), f, SeriesOpPut, p, 3));
  }
  const ED_IZM& u = m.Units;
  auto F = [&](int p) { return FormatByQuantity(u, 6, values[p] * ForceUnitFactor(u), '.'); };
  const std::string fu = ForceUnitText(u);
  const auto lines = DataLines(ex.Doc(), WriteForceData);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "|23:p0: ");
  EXPECT_EQ(lines[1].substr(0, 26), "|24:FNumb:1|24:FvNumb:2|24");
  EXPECT_NE(lines[1].find("|24:FkNumb:3  |24:Lr:"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[2], "|26:ForceI:Force1.bmp|26:FNumb:1|26:FEdIzm:" + fu + "|26:FNumb1:1|26:FEdIzm1:" + fu + " ");
  EXPECT_EQ(lines[3], "|27:p1:0  |27:p2:" + F(0) + "|27:p3:2  |27:p4:" + F(2));
  EXPECT_EQ(lines[4], "|27:p1:1  |27:p2:" + F(1) + "|27:p3: |27:p4: ");
  // With graphs alone the picture item stands on a line of its own and no table follows.
  EXPECT_EQ(DataLines(ex.Doc(), WriteForceData, 1, 0).back(), "|26:ForceI:Force1.bmp");
}

// The units of the force, moment and reaction tables: the short texts in Russian, the
// catalogue's names in English ("N", not the Latin "H"; "N•m", not the Cyrillic "Н•м").
TEST(RtfSections, LoadUnitsAreTheCataloguesNamesInEnglish) {
  const struct {
    int language;
    const char* force;
    const char* moment;
  } cases[] = {{0, "H     ", "Н•м   "}, {1, "N  ", "N•m   "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    ThreePositions ex;
    ex.Ui().SetLanguage(c.language);
    MODEL& m = ex.M();
    m.Units.ForceUnit = m.Units.MomentUnit = 2;
    m.Loads.ForceCount = m.Loads.MomentCount = 1;
    m.Loads.Forces[0].DirVector = 2, m.Loads.Forces[0].ApplVector = 3;
    m.Loads.Moments[0].ApplVector = 1;
    const std::string force = c.force, moment = c.moment;
    const auto forces = Starting(DataLines(ex.Doc(), WriteForceData), "|26:");
    ASSERT_EQ(forces.size(), 1u);
    EXPECT_NE(forces[0].find("|26:FEdIzm:" + force + "|26:FNumb1:1|26:FEdIzm1:" + force + " "), std::string::npos)
        << forces[0];
    const auto moments = Starting(DataLines(ex.Doc(), WriteMomentData), "|30:");
    ASSERT_EQ(moments.size(), 1u);
    EXPECT_NE(moments[0].find("|30:MEdIzm:" + moment + "|30:MNumb1:1|30:MEdIzm1:" + moment + " "), std::string::npos)
        << moments[0];
    const auto reactions = Starting(DataLines(ex.Doc(), WriteReactionData), "|75:REdIzm:");
    ASSERT_EQ(reactions.size(), 1u);
    EXPECT_EQ(reactions[0].rfind("|75:REdIzm:" + force + "|", 0), 0u) << reactions[0];
  }
}

TEST(RtfSections, NumericalVelocitiesBelongToTheMiddleOfTheStep) {
  ThreePositions ex;
  ex.M().DerivMethod = 0;
  const auto lines = DataLines(ex.Doc(), [](ReportDataRun& r) { WriteVectorParamData(r, 1); });
  ASSERT_EQ(lines.size(), 2u + 3 * 5);
  EXPECT_EQ(lines[0], "|32:p0:Скорости параметров векторов(численное дифференцирование)");
  // Position 0: empty line ends and the separator only.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.begin() + 7),
            (std::vector<std::string>{"", "", "", "", "|35:p0: "}));
  EXPECT_EQ(lines[7].rfind("|37:p0:  0.5|37:p1:  1|37:p2:  1|37:p3:", 0), 0u) << lines[7];
  EXPECT_EQ(lines[12].rfind("|37:p0:  1.5|37:p1:  1", 0), 0u) << lines[12];
}

TEST(RtfSections, ParameterRowsFollowTheClosedForm) {
  ThreePositions ex;
  const ED_IZM& u = ex.M().Units;
  const auto lines = DataLines(ex.Doc(), [](ReportDataRun& r) { WriteVectorParamData(r, 0); });
  const auto rows = Starting(lines, "|37:p2:  3|");
  ASSERT_EQ(rows.size(), 3u);
  for (int p = 0; p < 3; ++p) {
    const double rocker = FourBarClosedForm(p, 3).rocker;
    const std::string cell = rows[p].substr(rows[p].rfind("|37:p4:") + 7);
    EXPECT_NEAR(std::stod(cell), rocker * AngleUnitFactor(u), 0.02) << rows[p];
  }
}

TEST(RtfSections, ReactionFilterAndHingesChooseTheRows) {
  ThreePositions ex;
  ex.Doc().Config.CfgHodographVector = 3;
  ex.Doc().Config.CfgHodographHinge = 2;
  const auto lines = DataLines(ex.Doc(), WriteReactionData);
  EXPECT_EQ(lines[0], "|74:p0: ");
  EXPECT_EQ(lines[1].rfind("|75:REdIzm:", 0), 0u);
  // Vector 3 is the third of its contour: no contour item, two rows (hinge 0 then 1).
  ASSERT_EQ(lines.size(), 2u + 3 * 3);
  EXPECT_EQ(lines[2].rfind("|79:p0:  0|79:p2:R2-3|79:p3:", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3].rfind("|79:p2:R4-3|79:p3:", 0), 0u) << lines[3];
  EXPECT_EQ(lines[4], "|77:p0: ");
  EXPECT_TRUE(DataLines(ex.Doc(), WriteReactionData, 0, 0).empty());
}

// The Watt six-bar's pin at the rocker's pivot (shares R4-3 and R8-5): after the rows of the
// second contour a separator and the pin's row, named by its shares, at each position; with one
// vector chosen only when a share of the pin is on it at a hinge the table shows.
TEST(RtfSections, APinOfOneBodyHasARowAfterTheContours) {
  OpenExample ex;
  std::string error;
  ASSERT_TRUE(velt_test::MakeWattSixBar(ex.Doc(), &error)) << error;
  ex.Resample(3);
  struct Case {
    int vector, hinge;
    bool pin;
  };
  for (const Case& c : {Case{0, 2, true}, Case{3, 1, true}, Case{3, 0, false}, Case{6, 2, false}}) {
    ex.Doc().Config.CfgHodographVector = c.vector;
    ex.Doc().Config.CfgHodographHinge = c.hinge;
    const auto lines = DataLines(ex.Doc(), WriteReactionData);
    const auto rows = Starting(lines, "|79:p2:R4-3+R8-5|79:p3:");
    EXPECT_EQ(rows.size(), c.pin ? 3u : 0u) << c.vector << " " << c.hinge;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      if (lines[k].rfind("|79:p2:R4-3+R8-5|", 0) != 0) continue;
      EXPECT_EQ(lines[k - 1], "|78:p0: ");
      EXPECT_EQ(lines[k + 1], "|77:p0: ");
    }
  }
}

// A spatial RSSR has no reactions computed: the plan's heading and the table say so, with
// one row for its contour and no row of zero forces. A planar model one of whose contours is
// no group keeps the four-bar's rows and adds the other contour's note at every position.
TEST(RtfSections, ReactionsNotComputedAreSaidSo) {
  {
    OpenExample ex;
    ex.Resample(3);
    velt_test::MakeSpatialRssr(ex.Doc());
    const auto lines = DataLines(ex.Doc(), WriteReactionData);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "|74:p0: Контур 1: реакции не рассчитываются для пространственных контуров");
    EXPECT_EQ(lines[1].rfind("|76:REdIzm:", 0), 0u) << lines[1];
    EXPECT_EQ(
        lines[2],
        "|82:p0: |82:p1:  1|82:p2: |82:p3:реакции не рассчитываются для пространственных контуров|82:p4: |82:p5: ");
    EXPECT_EQ(lines[3], "|80:p0: ");
    // The merged report shows the note in the table and beside the plan.
    std::string data;
    for (const std::string& l : lines) data += Utf8ToCp1251(l) + "\r\n";
    int32_t count = 0;
    const std::string report = Cp1251ToUtf8(
        MergeTemplateBytes(velt_test::ReadFileText(fs::path(VELT_SOURCE_DIR) / "resources" / "P1.rtf"), data, count));
    EXPECT_NE(report.find("Контур 1: реакции не рассчитываются"), std::string::npos);
  }
  OpenExample ex;
  ex.Resample(3);
  const auto hingeRows = [](const std::vector<std::string>& lines) {
    return std::count_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.find("|79:p2:R") != std::string::npos; });
  };
  const auto plain = DataLines(ex.Doc(), WriteReactionData);
  ASSERT_GT(hingeRows(plain), 0);
  const int second = velt_test::AddContourWithoutGroup(ex.Doc());
  const auto lines = DataLines(ex.Doc(), WriteReactionData);
  EXPECT_EQ(
      lines[0],
      CFormat("|74:p0: Контур %d: реакции не рассчитываются для контуров, не образующих структурную группу", second));
  const auto notes = Starting(lines, CFormat("|79:p0:  |79:p1:%3d|79:p2: |79:p3:реакции не рассчитываются", second));
  EXPECT_EQ(notes.size(), 3u);
  // The four-bar's rows, as without the other contour.
  EXPECT_EQ(hingeRows(lines), hingeRows(plain));
}

// The Stephenson six-bar whose second loop runs 5 6 7 8 1 from the crank's end: the crank's
// rows stand once a position, under the first contour; its place in the second has one row
// that says so in the force's cell. The frame 8's end at the crank's pivot, which neither
// method computes, says so in its size cell. Both in the language of the windows.
TEST(RtfSections, AVectorOfTwoContoursHasItsRowsOnceAndAnEntryNotComputedSaysSo) {
  OpenExample ex;
  std::string error;
  ASSERT_TRUE(velt_test::MakeStephensonSixBar(ex.Doc(), velt_test::StephensonListing::FromTheCrankEnd, &error))
      << error;
  ex.Resample(3);
  ex.Doc().Config.CfgHodographVector = 0;
  ex.Doc().Config.CfgHodographHinge = 2;
  for (int language : {0, 1}) {
    ex.Ui().SetLanguage(language);
    const auto lines = DataLines(ex.Doc(), WriteReactionData);
    const auto count = [&](const std::string& piece) {
      return std::count_if(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(piece) != std::string::npos; });
    };
    EXPECT_EQ(count("|79:p2:R4-1|79:p3:"), 3) << language;
    EXPECT_EQ(count("|79:p2:R2-1|79:p3:"), 3) << language;
    EXPECT_EQ(count("|79:p2:R8-1|"), 0) << language;
    EXPECT_EQ(count("|79:p2:R5-1|"), 0) << language;
    const std::string elsewhere =
        language == 0 ? "Вектор 1: реакции см. в контуре 1" : "Vector 1: reactions are given under contour 1";
    EXPECT_EQ(Starting(lines, "|79:p2: |79:p3:" + elsewhere + "|79:p4: ").size(), 3u) << language;
    const std::string notComputed = language == 0 ? "не рассчитана" : "not computed";
    EXPECT_EQ(
        Starting(lines, "|79:p2:R1-8|79:p3:" + CFormat("%12s", notComputed) + "|79:p4:" + std::string(12, ' ')).size(),
        3u)
        << language;
  }
}

TEST(RtfSections, DependencyOfAnAngleOnThePositionNumber) {
  ThreePositions ex;
  ZAV& set = ex.M().DependencySet;
  set.CurveCount = 1;
  Graf& g = set.Curves[0];
  g.XCode = CurveCodePosition, g.XVector = 1, g.XComponent = 0;
  g.YCode = CurveCodeParameter, g.YVector = 3, g.YComponent = 1;
  const ED_IZM& u = ex.M().Units;
  const auto lines = DataLines(ex.Doc(), WriteDependencyData);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "|48:p0: ");
  EXPECT_EQ(lines[1], "|49:TN11:№|49:N11:пол|49:TN12:\\f3  a|49:N12:3  ");
  for (int p = 0; p < 3; ++p) {
    const auto cells = Split(lines[2 + p], '|');
    ASSERT_EQ(cells.size(), 4u) << lines[2 + p];
    EXPECT_EQ(cells[1], CFormat("50:p0:%-3d", p));
    EXPECT_EQ(cells[2], "50:p1:" + FormatByQuantity(u, -1, p, '.'));
    EXPECT_NEAR(std::stod(cells[3].substr(6)), FourBarClosedForm(p, 3).rocker * AngleUnitFactor(u), 0.02);
  }
  EXPECT_EQ(DataLines(ex.Doc(), WriteDependencyData, 1, 0), std::vector<std::string>{"|48:p0: "});
}

TEST(RtfSections, SumsMultiplyTheTwoValues) {
  ThreePositions ex;
  Sum_Par& set = ex.M().SumSet;
  set.CurveCount = 1;
  Graf& g = set.Curves[0];
  g.XCode = CurveCodeParameter, g.XVector = 2, g.XComponent = 0;
  g.YCode = CurveCodeParameter, g.YVector = 4, g.YComponent = 0;
  g.Operation = 2;
  const ED_IZM& u = ex.M().Units;
  const auto lines = DataLines(ex.Doc(), WriteSumData);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], "|69:TN11: L|69:N11:2|69:znak1: *|69:TN12: L|69:N12:4");
  const double product = 0.3 * LengthUnitFactor(u) * 0.3 * LengthUnitFactor(u);
  EXPECT_EQ(lines[2], "|70:p0:0  |70:p1:" + FormatByQuantity(u, 0, product, '.'));
}

TEST(RtfSections, MassesListInertiaUnitsAndMassPoints) {
  ThreePositions ex;
  MODEL& m = ex.M();
  const ED_IZM& u = m.Units;
  ASSERT_EQ(MassUnitFactor(u), 1.0);
  ASSERT_EQ(InertiaUnitFactor(u), 1.0);
  ASSERT_EQ(LengthUnitFactor(u), 1.0);
  Mass& mass = ex.Doc().VectorTable()[2].MassProps;
  mass = Mass{};
  mass.CentreCount = 2;
  mass.Masses[0] = 2.5, mass.Radius[0] = 0.15;
  mass.Masses[1] = 1.25, mass.Radius[1] = 0.3;
  mass.Inertia[2] = 0.01;
  const auto lines = DataLines(ex.Doc(), WriteMassData);
  EXPECT_EQ(lines[0], "|17:p0: ");
  const auto head = Starting(lines, "|18:Nvect:2|");
  ASSERT_EQ(head.size(), 1u);
  EXPECT_EQ(head[0], CFormat("|18:Nvect:2|18:JEdIzm:%10s", InertiaUnitText(u)) +
                         "|18:JX:0           |18:JY:0           |18:JZ:0.01        |18:JXY:0           "
                         "|18:JYZ:0           |18:JZX:0           ");
  const auto it = std::find(lines.begin(), lines.end(), head[0]);
  ASSERT_LT(it + 3, lines.end());
  EXPECT_EQ(it[1],
            "|19:MEdIzm:" + MassUnitText(u) + "|19:LEdIzm:" + LengthUnitText(u) + "|19:AEdIzm:" + AngleUnitText(u));
  EXPECT_EQ(it[2], "|21:p1: 1|21:p2:         2.5|21:p3:        0.15|21:p4:           0");
  EXPECT_EQ(it[3], "|21:p1: 2|21:p2:        1.25|21:p3:         0.3|21:p4:           0");
}

TEST(RtfSections, MomentNamesItsPlane) {
  ThreePositions ex;
  MODEL& m = ex.M();
  m.Loads.MomentCount = 1;
  m.Loads.Moments[0].ApplVector = 3;
  m.Loads.Moments[0].Plane = 2;
  const auto lines = DataLines(ex.Doc(), WriteMomentData, 1, 0);
  EXPECT_EQ(lines,
            (std::vector<std::string>{"|28:p0: ", "|29:MNumb:1|29:MvNumb:3|29:Mxyz:XZ ", "|30:MomentI:Moment1.bmp"}));
}

TEST(RtfSections, KinematicDiagramInTableUnitsAndInMillimetres) {
  ThreePositions ex;
  Z_v& set = ex.M().KinDiagramSet;
  set.ParamVector = 3, set.ParamComponent = 1, set.StartPosition = 0;
  set.TableScale = 0;
  auto lines = DataLines(ex.Doc(), WriteKinDiagramData, 0, 1);
  ASSERT_EQ(lines.size(), 2u + 3);
  EXPECT_EQ(lines[0].rfind("|64:TN1:\\f3 a|64:P_N0:", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("|64:Nv:3|64:N0:0|64:p2: Масштаб пересчёта таблицы равен нулю "), std::string::npos);
  EXPECT_EQ(lines[1].rfind("|66:Nv:3|66:N0:0|66:TN1:\\f3 a|66:ed_izm_l:", 0), 0u) << lines[1];
  // The increment is 0 at the start position.
  EXPECT_EQ(lines[2].rfind("|67:p0:0  |67:p1:" + FormatByQuantity(ex.M().Units, 1, 0.0, '.') + "|", 0), 0u) << lines[2];
  set.TableScale = 0.5;
  lines = DataLines(ex.Doc(), WriteKinDiagramData);
  EXPECT_EQ(Starting(lines, "|67:").size(), 6u);
  EXPECT_EQ(Starting(lines, "|66:").size(), 2u);
  const auto scales = Starting(lines, "|65:");
  ASSERT_EQ(scales.size(), 1u);
  EXPECT_EQ(scales[0].rfind("|65:p3:0.5 |65:ed_izm_l:", 0), 0u) << scales[0];
  EXPECT_NE(scales[0].find("|65:p9:\\f3 a3|65:p10:\\f3 w3|65:p11:\\f3 e3"), std::string::npos) << scales[0];
  // With graphs the increments graph comes first, with or without the tables.
  EXPECT_EQ(DataLines(ex.Doc(), WriteKinDiagramData).front(), "|102:p0: ");
  EXPECT_EQ(DataLines(ex.Doc(), WriteKinDiagramData, 1, 0), std::vector<std::string>{"|102:p0: "});
  EXPECT_TRUE(DataLines(ex.Doc(), WriteKinDiagramData, 0, 0).empty());
}

TEST(RtfSections, DynamicParametersGraphIsPlacedWithGraphs) {
  ThreePositions ex;
  EXPECT_EQ(DataLines(ex.Doc(), WriteDynParamGraphData, 1, 1), std::vector<std::string>{"|103:p0: "});
  EXPECT_TRUE(DataLines(ex.Doc(), WriteDynParamGraphData, 0, 1).empty());
}

TEST(RtfSections, AngleRowsGiveWayToPositionMarksWithIntermediatePositions) {
  ThreePositions ex;
  Angle& set = ex.M().AngleSet;
  set.CurveCount = 1;
  set.Curves[0].XVector = 1, set.Curves[0].YVector = 3;
  auto lines = DataLines(ex.Doc(), WriteAngleDiffData);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "|71:p1: ");
  EXPECT_EQ(lines[1], "|72:N11:1|72:N12:3|72:ed_izm:" + AngleUnitText(ex.M().Units));
  EXPECT_EQ(lines[2].rfind("|73:p0:0  |73:p1:", 0), 0u);
  ex.Doc().Config.CfgUseIntermediateArgs = 1;
  ex.Doc().Model_dop.PositionCount = 2;
  lines = DataLines(ex.Doc(), WriteAngleDiffData);
  EXPECT_EQ(Starting(lines, "|73:"), (std::vector<std::string>{"|73:p0:Npol= 0", "|73:p0:Npol= 1", "|73:p0:Npol= 2"}));
}

TEST(RtfSections, CentreOfMassAndPoints) {
  ThreePositions ex;
  const ED_IZM& u = ex.M().Units;
  const auto lines = DataLines(ex.Doc(), WriteMassCentreData);
  ASSERT_EQ(lines.size(), 3u + 3);
  EXPECT_EQ(lines[0], "|86:p0:Координаты центров масс векторов ");
  EXPECT_EQ(lines[1],
            CFormat("|87:p1:%12.7g|87:EdIzm_m:%3s", ex.M().Loads.TotalMass * MassUnitFactor(u), MassUnitText(u)));
  EXPECT_EQ(lines[2], "|88:EdIzm:" + LengthUnitText(u) + "|88:EdIzm:" + LengthUnitText(u));
  EXPECT_EQ(lines[5].rfind("|90:p0:2  |90:p1:", 0), 0u);
  ex.Doc().Config.CfgPointCount = 0;
  EXPECT_TRUE(DataLines(ex.Doc(), WritePointData).empty());
}

// A reduced-loads set of two curves: the force reduced to the crank angle (which moves) and
// to the crank length (which never does).
struct ReducedFourBar : ThreePositions {
  ReducedFourBar() {
    Pr_n_i& set = M().Loads.ReducedLoads;
    set.CurveCount = 2;
    set.Curves[0].YCode = 0, set.Curves[0].YVector = 1, set.Curves[0].YComponent = 1;
    set.Curves[1].YCode = 0, set.Curves[1].YVector = 1, set.Curves[1].YComponent = 0;
  }
};

TEST(RtfSections, EnergyDataNeverDivideByAZeroPathOrWork) {
  ReducedFourBar ex;
  const auto lines = DataLines(ex.Doc(), WriteEnergySection);
  const auto rows = Starting(lines, "|85:");
  ASSERT_EQ(rows.size(), 2u);
  for (const std::string& row : rows) {
    EXPECT_EQ(row.find("inf"), std::string::npos) << row;
    EXPECT_EQ(row.find("nan"), std::string::npos) << row;
  }
  // The crank length never moves: no path, so its mean load and its power are 0. No row
  // gives an efficiency: the program computes no friction, and says so.
  EXPECT_NE(rows[1].find("|85:p2:0|"), std::string::npos) << rows[1];
  EXPECT_NE(rows[1].find("|85:p5:0 "), std::string::npos) << rows[1];
  for (const std::string& row : rows) EXPECT_NE(row.find("|85:p7:" + LangText(0, 3714)), std::string::npos) << row;
}

// The whole turn of the four-bar's crank (one turn a second) with a constant moment M on it,
// or with a mass on it under gravity. The balancing moment My is -M, what the drive applies;
// its mean and its power follow, positive for a machine that takes power; the reduced moment
// Mn of the moment is M, its power what the moment gives. Gravity does no work over the
// turn: the mean of its balancing moment and its power are 0, not their round-off.
TEST(RtfSections, EnergyDataOfTheBalancingMomentAreThoseOfTheDrive) {
  struct Case {
    double moment, mass;
  } cases[] = {{40, 0}, {-40, 0}, {0, 2.5}};
  for (const Case& c : cases) {
    OpenExample ex;
    MODEL& m = ex.Doc().Model;
    ex.Doc().Config.CfgGravityAxis = -2;
    m.Loads.ForceCount = 0;
    m.Loads.MomentCount = c.moment != 0 ? 1 : 0;
    if (c.moment != 0) {
      Moment& mo = m.Loads.Moments[0];
      mo.ApplVector = 1;
      SetFixedText(mo.FileName, sizeof mo.FileName, (ex.Folder() / "m0.ser").string());
      ASSERT_TRUE(ArgRecOpen(ex.Doc().Series(), mo, SeriesCreate));
      for (int i = 0; i < m.PositionCount; ++i) {
        mo.Curve.CurDefined = 1;
        mo.Curve.CurY = c.moment;
        ASSERT_TRUE(ArgRecWrite(ex.Doc().Series(), mo, SeriesOpPut, i, m.PositionCount));
      }
      ArgRecOpen(ex.Doc().Series(), mo, SeriesClose);
    }
    Vector& crank = ex.Doc().VectorTable()[1];
    crank.MassProps.CentreCount = c.mass > 0 ? 1 : 0;
    crank.MassProps.Masses[0] = c.mass;
    crank.MassProps.Radius[0] = 0.05;
    Pr_n_i& set = m.Loads.ReducedLoads;
    set.CurveCount = 2;
    set.Curves[0].YCode = 3, set.Curves[0].YVector = 1, set.Curves[0].YComponent = 1;
    set.Curves[1].YCode = 0, set.Curves[1].YVector = 1, set.Curves[1].YComponent = 1;
    const auto rows = Starting(DataLines(ex.Doc(), WriteEnergySection), "|85:");
    ASSERT_EQ(rows.size(), 2u);
    const ED_IZM& u = m.Units;
    const ED_IZM_E& pu = ex.Doc().PowerUnits;
    auto field = [](const std::string& row, const std::string& name) {
      const std::string key = "|85:" + name + ":";
      const std::size_t at = row.find(key);
      EXPECT_NE(at, std::string::npos) << row;
      return at == std::string::npos ? std::string()
                                     : row.substr(at + key.size(), row.find('|', at + 1) - at - key.size());
    };
    for (int k = 0; k < 2; ++k) {
      const double M = k == 0 ? -c.moment : c.moment;  // My, then Mn
      const std::string& row = rows[static_cast<std::size_t>(k)];
      if (M == 0) {
        EXPECT_EQ(field(row, "p2"), "0") << row;
        EXPECT_EQ(field(row, "p5"), "0 ") << row;
      } else {
        EXPECT_NEAR(std::stod(field(row, "p2")), M * MomentUnitFactor(u), 1e-4 * std::fabs(M)) << row;
        EXPECT_NEAR(std::stod(field(row, "p5")), M * kTwoPi * PowerUnitFactor(pu), 1e-4 * std::fabs(M) * kTwoPi) << row;
      }
      EXPECT_EQ(field(row, "p7"), LangText(0, 3714)) << row;
    }
  }
}

TEST(RtfSections, IntermediateRowsGoIntoTheDataFileNotTheTextReport) {
  ReducedFourBar ex;
  ex.Doc().Config.CfgUseIntermediateArgs = 1;
  ex.Doc().Model_dop.PositionCount = 2;
  const fs::path textReport = ex.Folder() / "text_report.txt";
  std::FILE* file = std::fopen(textReport.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  SetFixedText(ex.M().PrintOptions.Title, "kinem.rep");
  std::vector<std::string> lines;
  {
    ProgramSettings program;
    std::string out;
    SolveContext ctx(ex.Doc());
    ctx.ReportFile = file;
    ReportDataRun run{ex.Doc(), ctx, program, out};
    WriteReducedLoadData(run);
    WriteDependencyData(run);
    lines = FileLines(out);
  }
  std::fclose(file);
  EXPECT_EQ(fs::file_size(textReport), 0u);
  const auto reduced = Starting(lines, "|110:p0:");  // the rows of a table of two curves
  ASSERT_EQ(reduced.size(), 6u);
  EXPECT_EQ(reduced[0].rfind("|110:p0: 0- 0|110:p1:", 0), 0u) << reduced[0];
  EXPECT_EQ(reduced[5].rfind("|110:p0: 2- 1|110:p1:", 0), 0u) << reduced[5];
  EXPECT_EQ(Starting(lines, "|50:p0:").size(), 6u);
}

TEST(RtfSections, ChamberForcesOfTheEnergySectionLeaveTheModelAsItWas) {
  ReducedFourBar ex;
  ModelDocument& doc = ex.Doc();
  doc.Config.CfgUseIntermediateArgs = 1;
  doc.Config.CfgIntermediateOverMain = 1;
  doc.Config.CfgEngineForIntermediate = 1;
  doc.Model_dop.PositionCount = 2;
  doc.ChamberCount = 1;
  DVS& d = doc.Chambers[0];
  d.ForceNo = 1;
  d.CrankVector = 1;
  d.PistonVector = 2;
  d.PistonDiameter = 0.08;
  ASSERT_EQ(CheckChamberDiagram(d, doc.Model), "");
  std::vector<std::pair<fs::path, std::string>> files;
  for (const auto& entry : fs::directory_iterator(ex.Folder()))
    files.emplace_back(entry.path(), velt_test::ReadFileText(entry.path()));
  const Dinam loads = doc.Model.Loads;
  const auto lines = DataLines(doc, WriteEnergySection);
  EXPECT_EQ(Starting(lines, "|85:").size(), 2u * 2);
  EXPECT_EQ(doc.Model.Loads.ForceCount, loads.ForceCount);
  EXPECT_EQ(std::memcmp(loads.Forces, doc.Model.Loads.Forces, sizeof loads.Forces), 0) << "the force records changed";
  std::size_t after = 0;
  for (const auto& entry : fs::directory_iterator(ex.Folder())) {
    (void)entry;
    ++after;
  }
  EXPECT_EQ(after, files.size());
  for (const auto& [path, bytes] : files) EXPECT_EQ(velt_test::ReadFileText(path), bytes) << path;
}

// A model opened from a folder the program cannot write holds what changes in memory. The
// energy section with the chambers' gas forces reads the series the program holds there, as
// the windows show them (the crank turned further after the open), never the files as they
// were opened, and the folder is left as it was.
TEST(RtfSections, EnergySectionOfAReadOnlyModelReadsTheSeriesTheProgramHolds) {
  struct CrankSliderEngine : OpenExample {
    CrankSliderEngine() : OpenExample("crank_slider") {
      ModelDocument& doc = Doc();
      Pr_n_i& set = doc.Model.Loads.ReducedLoads;
      set.CurveCount = 1;
      set.Curves[0].YCode = 0, set.Curves[0].YVector = 1, set.Curves[0].YComponent = 1;
      doc.Config.CfgUseIntermediateArgs = 1;
      doc.Config.CfgIntermediateOverMain = 1;
      doc.Config.CfgEngineForIntermediate = 1;
      doc.Model_dop.PositionCount = 1;
      doc.ChamberCount = 1;
      DVS& d = doc.Chambers[0];
      d.EngineType = 1;
      d.ForceNo = 1;
      d.CrankVector = 1;
      d.PistonVector = 4;
      d.PistonDiameter = 0.08;
      d.CompressionRatio = 10;
      d.PressureGrowth = 3.5;
      d.InitialPressure = 101000;
      d.CompressionExponent = 1.4;
      d.ExpansionExponent = 1.33;
    }
    // The crank's angle at position p turned by `by` radians, through the model's store.
    void TurnCrank(int p, double by) {
      SeriesStore& store = Doc().Series();
      Arg& crank = Doc().Model.Args[0];
      ASSERT_TRUE(ArgRecRead(store, crank, p));
      crank.Curve.CurY += by;
      ASSERT_TRUE(ArgRecWrite(store, crank, SeriesOpPut, p, Doc().Model.PositionCount));
      ASSERT_TRUE(ArgRecOpen(store, crank, SeriesClose));
    }
    std::vector<std::string> EnergyRows() { return Starting(DataLines(Doc(), WriteEnergySection), "|85:"); }
  };
  CrankSliderEngine unchanged, writable, readOnly;
  const std::vector<std::string> before = unchanged.EnergyRows();
  writable.TurnCrank(3, 0.5);
  const std::vector<std::string> expected = writable.EnergyRows();
  ASSERT_EQ(expected.size(), 1u);
  ASSERT_NE(expected, before) << "the turned crank does not show in the section";

  readOnly.Doc().Series().HoldInMemory(readOnly.Folder());
  std::vector<std::pair<fs::path, std::string>> files;
  for (const auto& entry : fs::directory_iterator(readOnly.Folder()))
    files.emplace_back(entry.path(), velt_test::ReadFileText(entry.path()));
  readOnly.TurnCrank(3, 0.5);
  EXPECT_EQ(readOnly.EnergyRows(), expected);
  std::size_t after = 0;
  for (const auto& entry : fs::directory_iterator(readOnly.Folder())) {
    (void)entry;
    ++after;
  }
  EXPECT_EQ(after, files.size());
  for (const auto& [path, bytes] : files) EXPECT_EQ(velt_test::ReadFileText(path), bytes) << path;
}

// The data of every section with every table and picture, after the header, the model
// parameters, an argument and an intermediate argument, as a run writes them.
std::string AllSectionsData(ThreePositions& ex) {
  ModelDocument& doc = ex.Doc();
  doc.Config.CfgPointCount = 1;
  doc.Model.Loads.ForceCount = 1;
  doc.Model.Loads.MomentCount = 1;
  doc.Model.KinDiagramSet.TableScale = 0.5;
  ProgramSettings program;
  std::string data =
      Utf8ToCp1251("|WIN:\r\n|0:TitleData: Отчёт\r\n|0:NameFile:  four_bar\r\n|0:NameAvtor: a\r\n|0:NameTema:  b\r\n");
  data +=
      "|1:PlPr: x|1:NumbCont:1  |1:NumbArg:1  |1:NumbVect:4  |1:NumbForce:1  |1:NumbCalk:3  |1:NumbMoment:1  "
      "|1:PL_VELT1:PL_VELT.bmp\r\n";
  data +=
      "|2:ArgNumb:  1 |2:ArgI:Arg1.bmp|2:ArgTip:\\f3 a|2:ArgVect:1  |2:ArgEdIzm: x |2:ArgTip1:\\f3 a |2:ArgVect1:1  "
      "|2:ArgEdIzm1: x\r\n|3:p1:0  |3:p2:1|3:p3: |3:p4: \r\n|4:Twork:(x) |4:TimeEdIzm:s|4:TimeEdIzm1:s\r\n"
      "|5:p1:0  |5:p2:1|5:p3: |5:p4: \r\n";
  data += Utf8ToCp1251(
      "|2:ArgNumb:Промежуточный 1|2:ArgTip:\\f3 a|2:ArgVect:1  |2:ArgEdIzm:x|2:ArgTip1:\\f3 a|2:ArgVect1:1  "
      "|2:ArgEdIzm1:x\r\n|0:DelimiterOfLevels:   \r\n");
  {
    SolveContext ctx(doc);
    ReportDataRun run{doc, ctx, program, data};
    AllSections(run);
  }
  data += Utf8ToCp1251("|92:Comment: Пояснения: \r\n|93:Com_final: Выводы: \r\n");
  return data;
}

std::string ShippedTemplate() { return velt_test::ReadFileText(fs::path(VELT_SOURCE_DIR) / "resources" / "P1.rtf"); }

// Every section on, with every table and picture: what the writers emit merged into the
// shipped template leaves no field and no block mark, and every key they write stands in its
// block of the template.
TEST(RtfSections, ShippedTemplateHoldsEveryKeyTheWritersEmit) {
  ThreePositions ex;
  const std::string data = AllSectionsData(ex);
  const std::string templ = ShippedTemplate();
  ASSERT_EQ(templ.rfind("{\\rtf1\\ansi\\ansicpg1251", 0), 0u);
  EXPECT_NE(templ.find("{\\f3\\ftech\\fprq2\\fcharset2 Symbol;}"), std::string::npos);
  EXPECT_NE(templ.find("\\fcharset204"), std::string::npos);
  int32_t count = 0;
  const std::string report = MergeTemplateBytes(templ, data, count);
  EXPECT_EQ(report.find('#'), std::string::npos);
  EXPECT_EQ(report.find('\x02'), std::string::npos);
  EXPECT_EQ(report.find('\x03'), std::string::npos);
  // Each item's key among the fields of its block's body (block 0 anywhere).
  std::set<std::pair<int, std::string>> keys;
  std::set<int> blocks;
  for (const std::string& line : FileLines(data))
    for (std::size_t at = line.find('|'); at != std::string::npos; at = line.find('|', at + 1)) {
      const std::size_t colon = line.find(':', at);
      const std::size_t second = colon == std::string::npos ? colon : line.find(':', colon + 1);
      if (second == std::string::npos) continue;
      const std::string number = line.substr(at + 1, colon - at - 1);
      if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) continue;
      keys.emplace(std::stoi(number), line.substr(colon + 1, second - colon - 1));
      blocks.insert(std::stoi(number));
    }
  for (int b = 0; b <= 113; ++b) {
    const std::string field = "{#" + std::to_string(b) + "#}";
    const std::size_t first = templ.find(field);
    if (b > 0) {
      ASSERT_NE(first, std::string::npos) << "block " << b;
      EXPECT_NE(templ.find(field, first + 1), std::string::npos) << "block " << b << " has one field";
    }
  }
  for (const auto& [block, key] : keys) {
    std::string_view body = templ;
    if (block > 0) {
      const std::string field = "{#" + std::to_string(block) + "#}";
      const std::size_t first = templ.find(field), second = templ.find(field, first + 1);
      body = std::string_view(templ).substr(first, second - first);
    }
    EXPECT_NE(body.find("#" + key + "#"), std::string_view::npos) << "block " << block << " key " << key;
  }
  EXPECT_GT(blocks.size(), 60u);
}

// The reduced-loads table of the shipped template has a column for each curve of the set and
// the position's, whatever their count: every row defines and fills that many cells, each
// heading names its curve ("J1, кг•м2"), and no column stands empty and untitled.
TEST(RtfSections, TheReducedLoadsTableHasAColumnForEachCurve) {
  const std::string templ = ShippedTemplate();
  for (int n = 1; n <= kGraphSetCurveMax; ++n) {
    SCOPED_TRACE(n);
    ThreePositions ex;
    Pr_n_i& set = ex.M().Loads.ReducedLoads;
    set.CurveCount = n;
    for (int i = 0; i < n; ++i)
      set.Curves[i].YCode = i % 4, set.Curves[i].YVector = 1 + i % 3, set.Curves[i].YComponent = i % 2;
    ProgramSettings program;
    program.ReportWithGraphs = 0;
    program.ReportWithTables = 1;
    std::string data = "|WIN:\r\n";
    {
      SolveContext ctx(ex.Doc());
      ReportDataRun run{ex.Doc(), ctx, program, data};
      WriteReducedLoadData(run);
    }
    int32_t count = 0;
    const std::string report = MergeTemplateBytes(templ, data, count);
    const auto occurrences = [&](const std::string& piece) {
      int k = 0;
      for (std::size_t at = report.find(piece); at != std::string::npos; at = report.find(piece, at + 1)) ++k;
      return k;
    };
    const int rows = 1 + ex.M().PositionCount;  // the heading's and one a position
    EXPECT_EQ(occurrences("\\trowd"), rows);
    EXPECT_EQ(occurrences("\\cellx"), rows * (n + 1));
    EXPECT_EQ(occurrences("\\cell\r\n"), rows * (n + 1));
    EXPECT_EQ(occurrences("\\cellx9919"), rows) << "the table spans the page's width";
    // No cell without its text: neither an untitled heading nor an empty value.
    EXPECT_EQ(occurrences(", \\cell"), 0);
    EXPECT_EQ(occurrences("\\qr \\cell"), 0);
    for (int i = 0; i < n; ++i) {
      const Graf& g = set.Curves[i];
      EXPECT_NE(report.find("{" + ReducedLoadLetters(g.YCode, g.YComponent) + "}{" + std::to_string(g.YVector)),
                std::string::npos)
          << i;
    }
  }
}

// The loaded four-bar started at the end of its own crank: nothing places its contour, and
// reduced loads computed without its loads would be wrong. Every cell of the reduced loads and
// every figure of the energy table then says they are not computed, a paragraph after each
// table names the contour and why, and so do the headings of the reduced loads' and the
// dynamic parameters' pictures; the merged report holds the note after the table. Placed, the
// cells hold numbers, and nothing says they are not.
TEST(RtfSections, ReducedLoadsThatMissAContoursLoadsAreSaidNotComputed) {
  for (const bool declined : {false, true}) {
    SCOPED_TRACE(declined ? "declined" : "placed");
    FourBarWithEveryTableFilled ex(false);
    MODEL& m = ex.Doc().Model;
    const int c = m.ContourOrder[0];
    if (declined) m.Contours[c].StartMode = 1, m.Contours[c].StartVector = m.Contours[c].Vectors[0];
    const std::string note = LangText(0, 3804) + " " + std::to_string(c) + ": " + LangText(0, 3813);
    const std::string no = LangText(0, 3809);
    const auto lines = DataLines(ex.Doc(), [](ReportDataRun& run) {
      WriteReducedLoadData(run);
      WriteEnergySection(run);
      WriteDynParamGraphData(run);
    });
    ASSERT_EQ(m.Loads.ReducedLoads.CurveCount, 2);
    EXPECT_EQ(lines.front(), "|45:p0: " + (declined ? note : ""));
    EXPECT_EQ(lines.back(), "|103:p0: " + (declined ? note : ""));
    // The cells of a figure: what follows each of the keys.
    const auto cells = [](const std::string& line, const std::string& block, std::initializer_list<int> keys) {
      std::vector<std::string> out;
      for (int k : keys) {
        const std::string key = "|" + block + ":p" + std::to_string(k) + ":";
        const std::size_t at = line.find(key);
        out.push_back(at == std::string::npos ? "?"
                                              : line.substr(at + key.size(), line.find('|', at + 1) - at - key.size()));
      }
      return out;
    };
    const auto isNumber = [](const std::string& cell) {
      char* end = nullptr;
      std::strtod(cell.c_str(), &end);
      return !cell.empty() && end != cell.c_str();
    };
    std::vector<std::string> figures;
    for (const std::string& row : Starting(lines, "|110:p0:"))
      for (const std::string& cell : cells(row, "110", {1, 2})) figures.push_back(cell);
    // The mean, the extremes and, but for an inertia's (which has "-"), the powers.
    for (const std::string& row : Starting(lines, "|85:p0:"))
      for (const std::string& cell : cells(row, "85", {2, 3, 4, 5, 6}))
        if (cell != "-") figures.push_back(cell);
    EXPECT_GE(figures.size(), 5u * 2 + 2 * 3);
    for (const std::string& cell : figures) EXPECT_EQ(declined ? cell == no : isNumber(cell), true) << cell;
    // The note follows the last row of each table.
    std::vector<std::size_t> notes;
    for (std::size_t k = 0; k < lines.size(); ++k)
      if (lines[k].rfind("|92:", 0) == 0) {
        EXPECT_EQ(lines[k], "|92:Comment: " + note);
        notes.push_back(k);
      }
    ASSERT_EQ(notes.size(), declined ? 2u : 0u);
    if (!declined) continue;
    EXPECT_EQ(lines[notes[0] - 1].rfind("|110:p0:4", 0), 0u) << lines[notes[0] - 1];
    EXPECT_EQ(lines[notes[1] - 1].rfind("|85:", 0), 0u) << lines[notes[1] - 1];
    std::string data = "|WIN:\r\n";
    for (const std::string& l : lines) data += Utf8ToCp1251(l) + "\r\n";
    int32_t count = 0;
    const std::string report = Cp1251ToUtf8(MergeTemplateBytes(ShippedTemplate(), data, count));
    const std::size_t table = report.rfind("\\row");
    const std::size_t after = report.find(note, report.find("\\row", report.find(no)));
    ASSERT_NE(after, std::string::npos);
    EXPECT_NE(report.find("\\par", after), std::string::npos);
    EXPECT_GT(table, after) << "the energy table follows the first note";
  }
}

// Merged with every section on, the shipped template places each picture that the run saves
// (and those the user prepares) once for each line that names it, embedded in the report; a
// link to a picture that is not there (the plans the user did not save, the intermediate
// argument's, which has none) leaves nothing behind.
TEST(RtfSections, ShippedTemplatePlacesEveryPictureOfTheRun) {
  ThreePositions ex;
  const std::string data = AllSectionsData(ex);
  const std::string bmp = velt_test::PatternBmp(40, 30);
  std::multiset<std::string> asked;
  MergeEnvironment env;
  env.pictureFile = [&](const std::string& name) -> std::optional<std::string> {
    asked.insert(name);
    if (name == "PL_VELT.bmp") return std::nullopt;
    return bmp;
  };
  int32_t count = 0;
  const std::string report = MergeTemplateBytes(ShippedTemplate(), data, count, env);
  EXPECT_EQ(report.find("INCLUDEPICTURE"), std::string::npos);
  EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()),
            (std::set<std::string>{"PL_VELT.bmp", "Arg1.bmp", "VM_VELT.bmp", "Force1.bmp", "Moment1.bmp",
                                   "GrVELT_1.bmp", "GrVELT_2.bmp", "GrVELT_3.bmp", "GrVELT_4.bmp", "GrVELT_5.bmp",
                                   "GrVELT_6.bmp", "PLrVELT.bmp"}));
  std::size_t pictures = 0;
  for (std::size_t at = report.find("{\\pict\\pngblip"); at != std::string::npos;
       at = report.find("{\\pict\\pngblip", at + 1))
    ++pictures;
  EXPECT_EQ(pictures, asked.size() - asked.count("PL_VELT.bmp"));
}

// The letters a reader sees in an RTF report (UTF-8), without blanks and line ends: the text
// of the body, no picture data, no ignorable destinations, no font table.
std::string ShownLetters(const std::string& rtf) {
  std::string text;
  int depth = 0, hiddenFrom = 0;
  for (std::size_t i = 0; i < rtf.size();) {
    const char c = rtf[i];
    if (c == '{') {
      ++depth;
      for (const char* hiding : {"\\*", "\\pict", "\\fonttbl", "\\info"})
        if (hiddenFrom == 0 && rtf.compare(i + 1, std::strlen(hiding), hiding) == 0) hiddenFrom = depth;
      ++i;
    } else if (c == '}') {
      if (depth-- == hiddenFrom) hiddenFrom = 0;
      ++i;
    } else if (c == '\\' && rtf.compare(i + 1, 1, "'") == 0) {
      if (hiddenFrom == 0) text += static_cast<char>(std::stoi(rtf.substr(i + 2, 2), nullptr, 16));
      i += 4;
    } else if (c == '\\' && i + 1 < rtf.size() && !std::isalpha(static_cast<unsigned char>(rtf[i + 1]))) {
      if (hiddenFrom == 0 && std::strchr("\\{}", rtf[i + 1])) text += rtf[i + 1];
      i += 2;
    } else if (c == '\\') {
      for (++i; i < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[i])); ++i) {
      }
      if (i < rtf.size() && rtf[i] == '-') ++i;
      while (i < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[i]))) ++i;
      if (i < rtf.size() && rtf[i] == ' ') ++i;
    } else {
      if (hiddenFrom == 0 && !std::isspace(static_cast<unsigned char>(c))) text += c;
      ++i;
    }
  }
  return Cp1251ToUtf8(text);
}

std::string WithoutBlanks(std::string text) {
  std::erase(text, ' ');
  return text;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Merged with every section on, the shipped template leaves out with a picture that is not
// there its caption and its heading, and nothing else: each picture missing in turn takes
// exactly its own texts, and with every picture there nothing goes. The figures' marks never
// reach the report.
TEST(RtfSections, AMissingPictureTakesItsCaptionAndHeadingWithIt) {
  ThreePositions ex;
  const std::string data = AllSectionsData(ex);
  const std::string bmp = velt_test::PatternBmp(40, 30);
  const struct {
    const char* picture;
    std::vector<std::string> texts;  // its caption and heading
  } cases[] = {
      {"PL_VELT.bmp", {"План положений механизма"}},
      {"Arg1.bmp", {}},
      {"VM_VELT.bmp", {"Структура векторной модели"}},
      {"Force1.bmp", {}},
      {"Moment1.bmp", {}},
      {"GrVELT_1.bmp", {"ЗАВИСИМОСТИ ПАРАМЕТРОВ ВЕКТОРОВ", "Графики зависимостей параметров векторов"}},
      {"GrVELT_4.bmp",
       {"ИЗМЕНЕНИЕ ПАРАМЕТРА ВЕКТОРА И ЕГО ПРОИЗВОДНЫЕ",
        "Графики приращения параметра вектора, его первой и второй производных"}},
      {"GrVELT_2.bmp", {"СЛОЖЕНИЕ ПАРАМЕТРОВ ВЕКТОРОВ", "Графики сумм параметров векторов"}},
      {"GrVELT_3.bmp", {"УГЛЫ МЕЖДУ ВЕКТОРАМИ", "Графики углов между векторами"}},
      {"PLrVELT.bmp", {"РЕАКЦИИ В КИНЕМАТИЧЕСКИХ ПАРАХ", "План реакций в кинематических парах"}},
      {"GrVELT_6.bmp", {"ДИНАМИЧЕСКИЕ ПОКАЗАТЕЛИ", "Графики динамических параметров"}},
      {"GrVELT_5.bmp", {"ПРИВЕДЁННЫЕ НАГРУЗКИ", "Графики приведённых нагрузок и инерционных характеристик"}},
  };
  const auto merge = [&](const std::string& missing, std::set<std::string>* asked = nullptr) {
    MergeEnvironment env;
    // One time for every merge: the reports differ by the missing picture alone, even when a
    // minute turns between two of them.
    env.clock = [] { return MergeDateTime{2024, 3, 5, 9, 7}; };
    env.pictureFile = [&](const std::string& name) -> std::optional<std::string> {
      if (asked) asked->insert(name);
      if (name == missing) return std::nullopt;
      return bmp;
    };
    int32_t count = 0;
    return MergeTemplateBytes(ShippedTemplate(), data, count, env);
  };
  const auto pictures = [](const std::string& report) {
    std::size_t n = 0;
    for (std::size_t at = report.find("{\\pict\\pngblip"); at != std::string::npos;
         at = report.find("{\\pict\\pngblip", at + 1))
      ++n;
    return n;
  };
  std::set<std::string> asked;
  const std::string whole = merge("", &asked);
  std::set<std::string> named;
  for (const auto& c : cases) named.insert(c.picture);
  ASSERT_EQ(named, asked) << "a case for each picture the template names";
  EXPECT_EQ(pictures(whole), asked.size());
  EXPECT_EQ(whole.find("bkmk"), std::string::npos);
  const std::string wholeText = ShownLetters(whole);
  for (const auto& c : cases)
    for (const std::string& text : c.texts) ASSERT_EQ(Count(wholeText, WithoutBlanks(text)), 1u) << text;

  for (const auto& c : cases) {
    const std::string report = merge(c.picture);
    EXPECT_EQ(pictures(report), asked.size() - 1) << c.picture;
    EXPECT_EQ(report.find("bkmk"), std::string::npos) << c.picture;
    // The report reads as the whole one without the missing picture's texts.
    std::string expected = wholeText;
    for (const std::string& text : c.texts) {
      const std::string letters = WithoutBlanks(text);
      expected.erase(expected.find(letters), letters.size());
    }
    const std::string shown = ShownLetters(report);
    const auto differ = std::mismatch(shown.begin(), shown.end(), expected.begin(), expected.end());
    const std::size_t at = differ.first - shown.begin();
    EXPECT_TRUE(shown == expected) << c.picture << ": from letter " << at << ", \"" << shown.substr(at, 80)
                                   << "\" in place of \"" << expected.substr(at, 80) << "\"";
  }
}

}  // namespace
