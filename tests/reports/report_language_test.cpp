// The report file and the report to the screen of a program speaking English: the force and
// moment tables give their units by the catalogue's English names ("N", "N•m", as the graph
// windows do), not by the Latin "H" an English reader takes for the henry nor the Cyrillic
// "Н•м"; and every position column has the one heading of the catalogue, where the Russian
// report heads its tables "№pos", "№ пол", "Nпол" and "№ pol" as it always has.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/series.h"
#include "tests/reports/report_fixture.h"

using report_test::AllSectionsOff;
using report_test::FileLines;
using report_test::OpenExample;

namespace {

// Every table of the report switched on, the units in newtons and newton-metres.
struct FourBarWithLoads : OpenExample {
  explicit FourBarWithLoads(int language) {
    Ui().SetLanguage(language);
    Resample(5);
    MODEL& m = Doc().Model;
    Prn_op& po = m.PrintOptions;
    AllSectionsOff(po);
    po.SecModel = po.SecArguments = 1;
    po.SecVectorParams = po.SecVelocities = po.SecAccelerations = 1;
    po.SecCoordinates = 111;
    po.SecMasses = po.SecForces = po.SecMoments = 1;
    po.SecReducedLoads = 3;
    po.SecReactions = po.SecIncrements = po.SecDynParams = po.SecMassCentres = 1;
    po.SecDependencies = po.SecSums = po.SecAngleDiff = 1;
    m.Units.ForceUnit = 2;
    m.Units.MomentUnit = 2;
    Doc().VectorTable()[2].MassProps.CentreCount = 1;
    Doc().VectorTable()[2].MassProps.Masses[0] = 2.0;
    m.Loads.ForceCount = 1;
    Force_1& f = m.Loads.Forces[0];
    f.DirVector = 2;
    f.ApplVector = 3;
    f.PointR = 0.05;
    m.Loads.MomentCount = 1;
    Moment& moment = m.Loads.Moments[0];
    moment.ApplVector = 1;
    for (int p = 0; p < 5; ++p) {
      f.Curve.CurY = 40, f.Curve.CurDefined = 1;
      EXPECT_TRUE(ArgRecWrite(Doc().Series(), f, SeriesOpPut, p, 5));
      moment.Curve.CurY = 5, moment.Curve.CurDefined = 1;
      EXPECT_TRUE(ArgRecWrite(Doc().Series(), moment, SeriesOpPut, p, 5));
    }
  }
};

bool HasCyrillic(const std::string& utf8) {
  // U+0400..U+04FF are the UTF-8 sequences D0 xx and D3 xx.
  for (unsigned char c : utf8)
    if (c >= 0xD0 && c <= 0xD3) return true;
  return false;
}

// The unit lines of the force and moment tables: the line after each value-table rule of the
// loads sections (from "Активные силы" to the end of the moments).
std::vector<std::string> LoadUnitLines(const std::vector<std::string>& lines) {
  std::vector<std::string> units;
  const int from = report_test::FindLine(lines, "Активные силы");
  const int moments = report_test::FindLine(lines, "Активные моменты", from);
  EXPECT_GE(from, 0);
  EXPECT_GT(moments, from);
  for (int i = from; i + 1 < static_cast<int>(lines.size()) && i < moments + 8; ++i)
    if (lines[i].find("Значение,") != std::string::npos || lines[i].find("Value,") != std::string::npos)
      units.push_back(lines[i + 1]);
  return units;
}

// Lines holding each of the position headings.
struct Headings {
  int russian = 0;  // "№pos", "№ пол", "Nпол", "№ pol", "N pol"
  int catalogue = 0;
  std::vector<std::string> russianLines;
};

Headings CountHeadings(const std::vector<std::string>& lines) {
  Headings h;
  for (const std::string& l : lines) {
    bool russian = false;
    for (const char* head : {"№pos", "№ пол", "Nпол", "№ pol", "N pol"})
      if (l.find(head) != std::string::npos) russian = true;
    if (russian) ++h.russian, h.russianLines.push_back(l);
    if (l.find("Npos") != std::string::npos) ++h.catalogue;
  }
  return h;
}

// Where the first heading of a line ends, in characters, with the blanks after it.
std::size_t AfterHeading(const std::string& utf8) {
  const std::string line = Utf8ToCp1251(utf8);
  std::size_t end = std::string::npos;
  for (const char* head : {"Npos", "№pos", "№ пол", "Nпол", "№ pol", "N pol"}) {
    const std::string h = Utf8ToCp1251(head);
    const std::size_t at = line.find(h);
    if (at != std::string::npos && (end == std::string::npos || at + h.size() < end)) end = at + h.size();
  }
  while (end < line.size() && line[end] == ' ') ++end;
  return end;
}

struct Case {
  const char* what;
  bool screen;
};
constexpr Case kForms[] = {{"report file", false}, {"report to the screen", true}};

std::vector<std::string> Report(FourBarWithLoads& ex, bool screen) {
  if (!screen) return FileLines(ex.FileReport());
  SolveContext ctx(ex.Doc());
  std::vector<std::string> lines;
  ReportToPanel(ex.Doc(), ctx, "|", ex.Doc().Host().Language(), lines, false);
  return lines;
}

TEST(ReportLanguage, EnglishLoadTablesNameNewtonsAsTheCatalogueDoes) {
  for (const Case& c : kForms) {
    SCOPED_TRACE(c.what);
    FourBarWithLoads ex(1);
    const std::vector<std::string> units = LoadUnitLines(Report(ex, c.screen));
    ASSERT_EQ(units.size(), 2u);
    for (const std::string& line : units) EXPECT_FALSE(HasCyrillic(line)) << line;
    EXPECT_NE(units[0].find("N  "), std::string::npos) << units[0];
    EXPECT_EQ(units[0].find("H "), std::string::npos) << units[0];
    EXPECT_NE(units[1].find("N•m"), std::string::npos) << units[1];
  }
}

TEST(ReportLanguage, RussianLoadTablesKeepTheirUnitTexts) {
  for (const Case& c : kForms) {
    SCOPED_TRACE(c.what);
    FourBarWithLoads ex(0);
    const std::vector<std::string> units = LoadUnitLines(Report(ex, c.screen));
    ASSERT_EQ(units.size(), 2u);
    EXPECT_NE(units[0].find("H     "), std::string::npos) << units[0];
    EXPECT_NE(units[1].find("Н•м   "), std::string::npos) << units[1];
  }
}

TEST(ReportLanguage, EnglishReportHeadsEveryPositionColumnOneWay) {
  for (const Case& c : kForms) {
    SCOPED_TRACE(c.what);
    FourBarWithLoads english(1);
    const std::vector<std::string> lines = Report(english, c.screen);
    const Headings h = CountHeadings(lines);
    EXPECT_EQ(h.russian, 0) << (h.russianLines.empty() ? "" : h.russianLines[0]);
    // Arguments, time, force, moment, parameters, coordinates, reactions, reduced loads,
    // mass centres, dependencies, sums, angles: a dozen tables at least.
    EXPECT_GE(h.catalogue, 12);

    FourBarWithLoads russian(0);
    const std::vector<std::string> ruLines = Report(russian, c.screen);
    EXPECT_EQ(CountHeadings(ruLines).catalogue, 0);
    EXPECT_EQ(CountHeadings(ruLines).russian, h.catalogue);
    // The columns keep their widths: what follows a heading stands where it stood.
    ASSERT_EQ(lines.size(), ruLines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].find("Npos") != std::string::npos) {
        EXPECT_EQ(AfterHeading(lines[i]), AfterHeading(ruLines[i])) << lines[i] << "\n" << ruLines[i];
      }
  }
}

}  // namespace

namespace {

// Where the bars and corners of a line stand, in characters.
std::vector<int> BarColumns(const std::string& utf8) {
  std::vector<int> at;
  int column = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if ((c & 0xC0) == 0x80) continue;
    if (c == '|' || c == '+') at.push_back(column);
    ++column;
  }
  return at;
}

// The screen's reduced-loads table with a force, a moment, a moment of inertia and a derivative
// curve, in units whose names are long: every bar of its heading stands over a corner of its
// rule, in both languages, planar and spatial.
TEST(ReportLanguage, ReducedLoadsHeadingOnTheScreenKeepsToItsColumns) {
  for (const int language : {0, 1})
    for (const int tip : {0, 1}) {
      SCOPED_TRACE(std::string(language ? "English" : "Russian") + (tip ? ", spatial" : ", planar"));
      FourBarWithLoads ex(language);
      MODEL& m = ex.Doc().Model;
      m.Units.InertiaUnit = 2;
      m.Tip_Mod = tip;
      AllSectionsOff(m.PrintOptions);
      m.PrintOptions.SecReducedLoads = 1;
      Pr_n_i& set = m.Loads.ReducedLoads;
      set.CurveCount = 5;
      const int curves[][3] = {{0, 0, 1}, {0, 1, 1}, {0, 1, 12}, {1, 1, 12}, {2, 1, 12}};  // code, component, vector
      for (int b = 0; b < 5; ++b) {
        set.Curves[b].YCode = curves[b][0];
        set.Curves[b].YComponent = curves[b][1];
        set.Curves[b].YVector = curves[b][2];
      }
      const std::vector<std::string> lines = Report(ex, true);
      const int head = report_test::FindLine(lines, "инерционные характеристики");
      ASSERT_GE(head, 0);
      ASSERT_LT(head + 3, static_cast<int>(lines.size()));
      const std::string& title = lines[head + 2];
      EXPECT_EQ(BarColumns(title), BarColumns(lines[head + 3])) << title << "\n" << lines[head + 3];
      EXPECT_EQ(BarColumns(title).size(), 7u) << title;
      EXPECT_NE(title.find(language ? "Mn1,N•m" : "Mn1,Н•м"), std::string::npos) << title;
      EXPECT_NE(title.find(language ? "Mn12,N•m" : "Mn12,Н•м"), std::string::npos) << title;
    }
}

}  // namespace
