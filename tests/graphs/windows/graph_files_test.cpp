// The files of the graphs: the graph settings file "1.zrv", the report tables (dependencies,
// angle differences, kinematic diagram, dynamic indicators) in Windows-1251 with CR LF and
// "." decimals in any locale, and the DXF of the dependency curves, read back by ezdxf.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "graphs/calc/graph_dxf.h"
#include "graphs/calc/graph_kind.h"
#include "graphs/calc/graph_kinds.h"
#include "graphs/calc/graph_settings_file.h"
#include "graphs/calc/plot_kit.h"
#include "model/cp1251.h"
#include "reports/text/graph_tables.h"
#include "tests/graphs/graph_fixture.h"
#include "tests/support/decimal_comma_locale.h"
#include "tests/support/temp_folder.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

namespace fs = std::filesystem;
using graph_test::FourBar;
using graph_test::kFourBarPositions;
using graph_test::SetCurve;

using velt_test::DecimalCommaLocale;

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteText(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// Lines of a CR LF file; false when a line feed comes without its carriage return.
std::vector<std::string> CrLfLines(const std::string& bytes, bool& crlf) {
  std::vector<std::string> lines;
  crlf = true;
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      if (line.empty() || line.back() != '\r') crlf = false;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line += bytes[i];
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// ---- the graph settings file ----------------------------------------------------------------

ZAV_RV SampleReactionsSet() {
  ZAV_RV set;
  set.PositionsMode = 1, set.ViewMode = 1, set.GridAxes = 4, set.CurveCount = 5, set.InitFlag = 7;
  set.ScaleMode = 2, set.EqualScale = 1;
  for (int b = 0; b < kGraphSetCurveMax; ++b) {
    Graf& g = set.Curves[b];
    g.Hidden = b % 2, g.Operation = b, g.XVector = b % 2, g.YVector = 10 + b, g.XCode = b % 3 - 1, g.YCode = 2 - b % 3,
    g.XComponent = b % 3, g.YComponent = (b + 1) % 3;
  }
  return set;
}

TEST(GraphSettingsFile, WritingAndReadingRestoresTheSevenSettingsAndTheFortyEightCurveValues) {
  velt_test::TempFolder dir("velt_zrv");
  SeriesStore store(dir.path());
  const fs::path path = dir.path() / GraphSettingsFileName(1, "zrv");
  EXPECT_EQ(path.filename(), "1.zrv");
  const ZAV_RV written = SampleReactionsSet();
  std::string error;
  ASSERT_TRUE(WriteGraphSettings(written, store, "1.zrv", 0, error)) << error;
  bool crlf = false;
  const std::vector<std::string> lines = CrLfLines(Bytes(path), crlf);
  EXPECT_TRUE(crlf);
  ASSERT_EQ(lines.size(), 55u);
  EXPECT_EQ(lines[3], "5");
  EXPECT_EQ(lines[7 + 8 * 5 + 3], "15");  // curve 5's Y vector

  ZAV_RV read;
  ASSERT_EQ(ReadGraphSettings(read, store, "1.zrv", true, 0, error), GraphSettingsRead::Read) << error;
  EXPECT_EQ(read.PositionsMode, 1);
  EXPECT_EQ(read.ViewMode, 1);
  EXPECT_EQ(read.GridAxes, 4);
  EXPECT_EQ(read.CurveCount, 5);
  EXPECT_EQ(read.InitFlag, 7);
  EXPECT_EQ(read.ScaleMode, 2);
  EXPECT_EQ(read.EqualScale, 1);
  for (int b = 0; b < kGraphSetCurveMax; ++b) {
    const Graf &w = written.Curves[b], &r = read.Curves[b];
    EXPECT_EQ(r.Hidden, w.Hidden);
    EXPECT_EQ(r.Operation, w.Operation);
    EXPECT_EQ(r.XVector, w.XVector);
    EXPECT_EQ(r.YVector, w.YVector);
    EXPECT_EQ(r.XCode, w.XCode);
    EXPECT_EQ(r.YCode, w.YCode);
    EXPECT_EQ(r.XComponent, w.XComponent);
    EXPECT_EQ(r.YComponent, w.YComponent);
  }
}

TEST(GraphSettingsFile, AShortFileSetsWhatItHolds) {
  velt_test::TempFolder dir("velt_zrv");
  SeriesStore store(dir.path());
  const fs::path path = dir.path() / "1.zrv";
  struct Case {
    const char* name;
    std::string text;
    int curveCount, hidden, operation, hinge;
  } cases[] = {
      // 7 lines: the settings only (LF line ends are read too).
      {"seven lines", "1\n1\n3\n2\n1\n1\n0\n", 2, 0, 4, 1},
      // 10 lines: the settings and the first three fields of curve 0.
      {"ten lines", "1\r\n1\r\n3\r\n2\r\n1\r\n1\r\n0\r\n1\r\n3\r\n0", 2, 1, 3, 0},
      // A count of 9 is held to 6.
      {"count of nine", "0\n0\n5\n9\n1\n0\n0\n", 6, 0, 4, 1},
      // A line that is not a number ends the reading there.
      {"not a number", "0\n0\n5\n3\n1\n0\n0\n1\nplus\n0\n", 3, 1, 4, 1},
  };
  for (const Case& c : cases) {
    WriteText(path, c.text);
    ZAV_RV set;
    std::string error;
    ASSERT_EQ(ReadGraphSettings(set, store, "1.zrv", true, 0, error), GraphSettingsRead::Read)
        << c.name << ": " << error;
    EXPECT_EQ(set.CurveCount, c.curveCount) << c.name;
    EXPECT_EQ(set.GridAxes, c.text.rfind("1\n1\n3", 0) == 0 || c.text.rfind("1\r\n1\r\n3", 0) == 0 ? 3 : 5) << c.name;
    EXPECT_EQ(set.Curves[0].Hidden, c.hidden) << c.name;
    EXPECT_EQ(set.Curves[0].Operation, c.operation) << c.name;
    EXPECT_EQ(set.Curves[0].XVector, c.hinge) << c.name;
    EXPECT_EQ(set.Curves[0].YVector, 1) << c.name;  // beyond what the file holds: as it was
    EXPECT_EQ(set.Curves[1].XCode, -1) << c.name;
  }
}

TEST(GraphSettingsFile, AFileNamingAHingeOrVectorOutsideItsTableIsRefusedWhole) {
  velt_test::TempFolder dir("velt_zrv");
  SeriesStore store(dir.path());
  const fs::path path = dir.path() / "1.zrv";
  std::string error;
  ZAV_RV good = SampleReactionsSet();
  struct Case {
    const char* name;
    int line;  // 0-based line of the file to spoil
    const char* value;
  } cases[] = {
      {"hinge 2", 7 + 8 * 2 + 2, "2"}, {"hinge -1", 7 + 2, "-1"},           {"vector 0", 7 + 8 * 4 + 3, "0"},
      {"vector 501", 7 + 3, "501"},    {"component 3", 7 + 8 * 5 + 7, "3"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteGraphSettings(good, store, "1.zrv", 0, error)) << error;
    bool crlf = false;
    std::vector<std::string> lines = CrLfLines(Bytes(path), crlf);
    lines[static_cast<std::size_t>(c.line)] = c.value;
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    WriteText(path, text);
    ZAV_RV set;  // the window's defaults
    error.clear();
    EXPECT_EQ(ReadGraphSettings(set, store, "1.zrv", true, 0, error), GraphSettingsRead::Refused) << c.name;
    EXPECT_NE(error.find("1.zrv"), std::string::npos) << c.name << ": " << error;
    const ZAV_RV defaults;
    EXPECT_EQ(std::memcmp(&set, &defaults, sizeof set), 0) << c.name;
  }
  fs::remove(path);
  ZAV_RV set;
  EXPECT_EQ(ReadGraphSettings(set, store, "1.zrv", true, 0, error), GraphSettingsRead::Missing);
}

// ---- report tables --------------------------------------------------------------------------

// A report file in a temporary folder, its bytes read back after the writers.
struct ReportFile {
  velt_test::TempFolder dir{"velt_tables"};
  fs::path path = dir.path() / "report.txt";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ~ReportFile() {
    if (file) std::fclose(file);
  }
  std::string Close() {
    std::fclose(file);
    file = nullptr;
    return Bytes(path);
  }
};

// Vector 1's length grows by 0.01 a position, vector 2 turns by 0.1 rad.
struct TableModel {
  std::vector<Vector> v = std::vector<Vector>(kVectorTableSize);
  void At(int k) {
    v[1].Value[0] = 0.5 + 0.01 * k;
    v[2].Value[0] = 1;
    v[2].Value[1] = 0.1 * k;
  }
};

TEST(DependencyTable, TwoCurvesOverThirtySixPositionsInWindows1251) {
  ZAV set;
  set.CurveCount = 2;
  SetCurve(set.Curves[0], CurveCodePosition, 0, 1, CurveCodeParameter, 0, 1);
  SetCurve(set.Curves[1], CurveCodeTime, 0, 1, CurveCodeParameter, 1, 2);
  set.Curves[1].Hidden = 1;  // printed all the same
  ED_IZM units;
  units.LengthUnit = 0;
  units.AngleUnit = 0;
  TableModel model;
  ReportFile report;
  DecimalCommaLocale comma;
  for (int k = 0; k < 36; ++k) {
    model.At(k);
    ASSERT_TRUE(WriteDependencyTable(report.file, set, 0, {k, 36, 0.1 * k}, units,
                                     CurveSources{model.v.data(), nullptr, nullptr}, ';'));
  }
  const std::string bytes = report.Close();
  bool crlf = false;
  const std::vector<std::string> lines = CrLfLines(bytes, crlf);
  EXPECT_TRUE(crlf);
  // An empty first line (the table starts with a line end), three head lines, 36 rows and
  // the closing line.
  ASSERT_EQ(lines.size(), 1u + 3 + 36 + 1);
  const std::string dash = "\x97";
  auto dashes = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += dash;
    return s;
  };
  EXPECT_EQ(lines[1], dashes(6) + dashes(62) + "\xAC");
  // Curve 0 against the position ("N pol"), curve 1 against the time ("T" and its vector);
  // with ";" each side titles its own column, as the rows have a field a side.
  EXPECT_EQ(lines[2], "; N\xEF\xEE\xEB;           N pol ;  r1        ;            T1   ;  a2        ;");
  EXPECT_EQ(lines[3], "+" + dashes(5) + dashes(62) + "+");
  EXPECT_EQ(lines[40], "+" + dashes(4) + dashes(60) + dash);
  for (int k = 0; k < 36; ++k) {
    const std::string& row = lines[static_cast<std::size_t>(4 + k)];
    std::vector<std::string> fields;
    std::stringstream s(row);
    std::string f;
    while (std::getline(s, f, ';')) fields.push_back(f);
    if (!row.empty() && row.back() == ';') fields.emplace_back();
    ASSERT_EQ(fields.size(), 2u * 2 + 3) << row;
    EXPECT_EQ(std::stoi(fields[1]), k);
    EXPECT_EQ(row.find(','), std::string::npos) << row;
    // The length in its units, with the length digits and a decimal point.
    const double length = std::stod(fields[3]);
    EXPECT_NEAR(length, (0.5 + 0.01 * k) * LengthUnitFactor(units), 1e-3);
  }
  (void)comma;
}

TEST(AngleDiffTable, HeadBeforeTheFirstRowAndClosingLineAfterTheLast) {
  Angle set;
  set.CurveCount = 1;
  set.Curves[0].XVector = 1, set.Curves[0].YVector = 2;
  ED_IZM units;
  TableModel model;
  ReportFile report;
  DecimalCommaLocale comma;
  for (int k = 0; k < 37; ++k) {
    model.At(k);
    model.v[1].Value[1] = 0;
    ASSERT_TRUE(WriteAngleDiffTable(report.file, set, k, 37, units, model.v.data(), '|'));
  }
  bool crlf = false;
  const std::vector<std::string> lines = CrLfLines(report.Close(), crlf);
  ASSERT_EQ(lines.size(), 1u + 3 + 37 + 1);
  EXPECT_EQ(lines[2].rfind("|N\xEF\xEE\xEB 1 - 2,", 0), 0u) << lines[2];
  EXPECT_EQ(lines[41].substr(0, 1), "L");
  // Row 5: 0.5 rad in the angle unit, "%8.4g" with a decimal point.
  const std::string want = "|  5   " + FormatTickLabel(0.5 * AngleUnitFactor(units), 8, 4, false) + "  |";
  EXPECT_EQ(lines[9], want);
  if (comma.Active()) {
    EXPECT_NE(lines[9].find('.'), std::string::npos);
  }
}

TEST(KinDiagramTable, WithoutAScaleOnlyTheValueColumnsAndAZeroWorkTimeStaysFinite) {
  ED_IZM units;
  TableModel model;
  struct Case {
    double scale, time;
    bool zeroTime, scaled;
  } cases[] = {{0, 1, false, false}, {0.5, 1, false, true}, {0.5, 0, true, true}};
  for (const Case& c : cases) {
    Z_v set;
    set.ParamVector = 1;
    set.ParamComponent = 0;
    set.TableScale = c.scale;
    ReportFile report;
    for (int k = 0; k < 5; ++k) {
      model.At(k);
      ASSERT_TRUE(WriteKinDiagramTable(report.file, set, {k, 5, c.time}, units, model.v.data(), '|'));
    }
    const std::string text = Cp1251ToUtf8(report.Close());
    EXPECT_EQ(text.find("Время работы равно нулю") != std::string::npos, c.zeroTime) << c.scale;
    EXPECT_EQ(text.find("M_l=") != std::string::npos, c.scaled) << c.scale;
    EXPECT_EQ(text.find("S*,мм") != std::string::npos, c.scaled) << c.scale;
    EXPECT_EQ(text.find("nan"), std::string::npos) << text;
    EXPECT_EQ(text.find("inf"), std::string::npos) << text;
    bool crlf = false;
    const std::vector<std::string> lines = CrLfLines(Utf8ToCp1251(text), crlf);
    EXPECT_TRUE(crlf);
    // A row: " | k| disp | vel | acc |", and three more cells with the scale.
    const std::string& row = lines[lines.size() - 2];
    EXPECT_EQ(static_cast<int>(std::count(row.begin(), row.end(), '|')), c.scaled ? 8 : 5) << row;
  }
}

// ---- screen twins of the report tables -------------------------------------------------------

std::string Dashes(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "—";
  return s;
}

// The cells of a table row split at `separator`.
std::vector<std::string> Cells(const std::string& row, char separator) {
  std::vector<std::string> cells;
  std::stringstream s(row);
  std::string cell;
  while (std::getline(s, cell, separator)) cells.push_back(cell);
  return cells;
}

TEST(DependencyTablePanel, HeadRowsAndClosingLineInPlaceWithTheFileTwinsRows) {
  struct Case {
    const char* name;
    int curves, n;
    std::string head;  // line 1
  } cases[] = {
      // Curve 0 against the position, curve 1 (hidden) against the time.
      {"two curves", 2, 36, "; № pol;           № pol —  r1      ;            T 1 —  α2      ;"},
      // Both sides the position number: the column still opens with the separator.
      {"position against position", 1, 3, "; № pol;           № pol — № pol      ;"},
      // One position: head, row and closing line from the one call.
      {"one position", 2, 1, "; № pol;           № pol —  r1      ;            T 1 —  α2      ;"},
  };
  ED_IZM units;
  units.LengthUnit = 0;
  units.AngleUnit = 0;
  for (const Case& c : cases) {
    ZAV set;
    set.CurveCount = c.curves;
    if (c.curves == 2) {
      SetCurve(set.Curves[0], CurveCodePosition, 0, 1, CurveCodeParameter, 0, 1);
      SetCurve(set.Curves[1], CurveCodeTime, 0, 1, CurveCodeParameter, 1, 2);
      set.Curves[1].Hidden = 1;
    } else {
      SetCurve(set.Curves[0], CurveCodePosition, 0, 1, CurveCodePosition, 0, 2);
    }
    TableModel model;
    ReportFile report;
    std::vector<std::string> panel;
    for (int k = 0; k < c.n; ++k) {
      model.At(k);
      const CurveSources sources{model.v.data(), nullptr, nullptr};
      ASSERT_TRUE(WriteDependencyTable(report.file, set, 0, {k, c.n, 0.1 * k}, units, sources, ';'));
      WriteDependencyTableToPanel(set, 0, {k, c.n, 0.1 * k}, units, sources, ';', panel);
    }
    bool crlf = false;
    const std::vector<std::string> file = CrLfLines(report.Close(), crlf);
    ASSERT_EQ(panel.size(), static_cast<std::size_t>(c.n) + 4) << c.name;
    ASSERT_EQ(file.size(), static_cast<std::size_t>(c.n) + 5) << c.name;  // led by a line end
    EXPECT_EQ(panel[0], Dashes(6 + 32 * c.curves) + "¬") << c.name;
    EXPECT_EQ(panel[1], c.head) << c.name;
    EXPECT_EQ(panel[2], "+" + Dashes(5 + 32 * c.curves) + "+") << c.name;
    EXPECT_EQ(panel[static_cast<std::size_t>(c.n) + 3], "+" + Dashes(5 + 32 * c.curves) + "—") << c.name;
    for (int k = 0; k < c.n; ++k) {
      const std::size_t at = static_cast<std::size_t>(k) + 3;
      EXPECT_EQ(panel[at], Cp1251ToUtf8(file[at + 1])) << c.name << " row " << k;
      const std::vector<std::string> cells = Cells(panel[at], ';');
      ASSERT_EQ(cells.size(), 2u + 2 * c.curves) << panel[at];
      EXPECT_EQ(std::stoi(cells[1]), k) << c.name;
    }
  }
}

TEST(AngleDiffTablePanel, ThirtySevenPositionsFillLinesZeroToFortyWithTheFileTwinsAngles) {
  Angle set;
  set.CurveCount = 2;
  set.Curves[0].XVector = 1, set.Curves[0].YVector = 2;
  set.Curves[1].XVector = 2, set.Curves[1].YVector = 12;
  ED_IZM units;
  units.AngleUnit = 0;
  TableModel model;
  ReportFile report;
  DecimalCommaLocale comma;
  std::vector<std::string> panel(3, "old");  // a shorter array is grown
  for (int k = 0; k < 37; ++k) {
    model.At(k);
    model.v[1].Value[1] = 0;
    model.v[12].Value[0] = 2;
    model.v[12].Value[1] = -0.05 * k;
    ASSERT_TRUE(WriteAngleDiffTable(report.file, set, k, 37, units, model.v.data(), '|'));
    WriteAngleDiffTableToPanel(set, k, 37, units, 0, model.v.data(), ';', panel);
  }
  bool crlf = false;
  const std::vector<std::string> file = CrLfLines(report.Close(), crlf);
  ASSERT_EQ(panel.size(), 41u);
  ASSERT_FALSE(AngleUnitName(units, 0).empty());
  const std::string border = "+————+————————————+————————————+";
  EXPECT_EQ(panel[0], border);
  EXPECT_EQ(panel[1], ";Nпол;  1-2 ," + AngleUnitName(units, 0) + " ;  2-12," + AngleUnitName(units, 0) + " ;");
  EXPECT_EQ(panel[2], border);
  EXPECT_EQ(panel[40], border);
  for (int k = 0; k < 37; ++k) {
    const std::string& row = panel[static_cast<std::size_t>(k) + 3];
    const std::vector<std::string> cells = Cells(row, ';');
    ASSERT_EQ(cells.size(), 4u) << row;
    EXPECT_EQ(std::stoi(cells[1]), k) << row;
    // The file row: "| k   angle    angle  |", the same numbers at "%8.4g".
    std::stringstream fileRow(file[static_cast<std::size_t>(k) + 4].substr(1));
    int index = -1;
    double a = 0, b = 0;
    fileRow >> index >> a >> b;
    EXPECT_EQ(index, k);
    EXPECT_EQ(cells[2], " " + FormatTickLabel(a, 10, 4, false) + " ") << row;
    EXPECT_EQ(cells[3], " " + FormatTickLabel(b, 10, 4, false) + " ") << row;
  }
  // Row 5: vector 2 at 0.5 rad from vector 1.
  EXPECT_EQ(panel[8].find(FormatTickLabel(0.5 * AngleUnitFactor(units), 10, 4, false)), 7u) << panel[8];
  if (comma.Active()) {
    EXPECT_NE(panel[8].find('.'), std::string::npos) << panel[8];
  }
}

TEST(KinDiagramTablePanel, HeadScalesAndRowsInPlaceWithTheFileTwinsRows) {
  ED_IZM units;
  units.LengthUnit = 0;
  units.AngleUnit = 0;
  struct Case {
    const char* name;
    int component;
    double scale, time;
    std::string warning, start, scales;  // prefixes of lines 0-2
  } cases[] = {
      {"length without a scale", 0, 0, 1, "", " ro = ", ""},
      {"length with a scale", 0, 0.5, 1, "", " ro = ", "   M_r=0.5 "},
      {"angle with a scale, no work time", 1, 0.5, 0, "Время работы равно нулю ", " αo = ", "   M_α=0.5 "},
  };
  const int n = 5;
  for (const Case& c : cases) {
    Z_v set;
    set.ParamVector = 2;
    set.ParamComponent = c.component;
    set.TableScale = c.scale;
    TableModel model;
    ReportFile report;
    std::vector<std::string> panel;
    for (int k = 0; k < n; ++k) {
      model.At(k);
      model.v[2].Rate[c.component] = 0.2 * k;
      model.v[2].Accel[c.component] = -0.3;
      ASSERT_TRUE(WriteKinDiagramTable(report.file, set, {k, n, c.time}, units, model.v.data(), '|'));
      WriteKinDiagramTableToPanel(set, {k, n, c.time}, units, 0, model.v.data(), '|', panel);
    }
    bool crlf = false;
    const std::vector<std::string> file = CrLfLines(report.Close(), crlf);
    ASSERT_EQ(panel.size(), static_cast<std::size_t>(n) + 7) << c.name;
    EXPECT_EQ(panel[0], c.warning) << c.name;
    EXPECT_EQ(panel[1].rfind(c.start, 0), 0u) << c.name << ": " << panel[1];
    const std::string unit = (c.component ? AngleUnitName(units, 0) : LengthUnitName(units, 0)) + "  ";
    ASSERT_GE(panel[1].size(), unit.size());
    EXPECT_EQ(panel[1].substr(panel[1].size() - unit.size()), unit) << panel[1];
    EXPECT_EQ(panel[2].rfind(c.scales, 0), 0u) << c.name << ": " << panel[2];
    EXPECT_EQ(panel[2].empty(), c.scales.empty()) << c.name;
    const std::string extra = c.scale > 0 ? Dashes(38) + "|" : "";
    EXPECT_EQ(panel[3], " +" + Dashes(42) + "+" + extra) << c.name;
    EXPECT_EQ(panel[4].rfind(c.component ? " | N | α—αo," : " | N |  r—ro,", 0), 0u) << panel[4];
    EXPECT_EQ(panel[4].find("*,мм") != std::string::npos, c.scale > 0) << panel[4];
    EXPECT_EQ(panel[5], " |———|" + Dashes(38) + "|" + extra) << c.name;
    EXPECT_EQ(panel[static_cast<std::size_t>(n) + 6], panel[3]) << c.name;
    // The rows are the file's rows, which stand before its closing line.
    for (int k = 0; k < n; ++k) {
      const std::string& row = panel[static_cast<std::size_t>(k) + 6];
      EXPECT_EQ(row, Cp1251ToUtf8(file[file.size() - 1 - n + static_cast<std::size_t>(k)])) << c.name;
      EXPECT_EQ(std::stoi(Cells(row, '|')[1]), k) << row;
    }
    for (const std::string& line : panel) {
      EXPECT_EQ(line.find('\n'), std::string::npos) << c.name << ": " << line;
      EXPECT_EQ(line.find("nan"), std::string::npos) << line;
      EXPECT_EQ(line.find("inf"), std::string::npos) << line;
    }
  }
}

TEST(DynIndicators, ElevenLinesForARotationNineForATranslationBothPowersAlike) {
  ED_IZM units;
  for (int component : {1, 0}) {
    Dinam_2 set;
    Graf_Dinam_2& r = set.Indicators;
    r.Component = component;
    r.ResistLoad = -12.5, r.MeanSpeed = 4, r.AreaAbove = 3.25, r.AreaBelow = -7.5, r.SteadySpeed = 6;
    r.FlywheelInertia = 0.75;
    DecimalCommaLocale comma;
    ReportFile report;
    ASSERT_TRUE(WriteDynIndicators(report.file, set, units, {}));
    bool crlf = false;
    std::vector<std::string> lines = CrLfLines(report.Close(), crlf);
    EXPECT_TRUE(crlf);
    ASSERT_FALSE(lines.empty());
    lines.erase(lines.begin());  // every line is led by a line end
    ASSERT_EQ(lines.size(), component ? 11u : 9u);
    std::vector<std::string> panel;
    WriteDynIndicatorsToPanel(set, units, {}, panel);
    ASSERT_EQ(panel.size(), lines.size());
    int powers = 0, areas = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string line = Cp1251ToUtf8(lines[i]);
      EXPECT_EQ(line, panel[i]);
      if (line.find("Мощность") != std::string::npos) {
        ++powers;
        EXPECT_NE(line.find("50           Вт"), std::string::npos) << line;  // |-12.5 x 4|, "%-12.6g"
      }
      if (line.find("Площадь") != std::string::npos) ++areas;
    }
    EXPECT_EQ(powers, 2);
    EXPECT_EQ(areas, component ? 2 : 0);
    EXPECT_NE(Cp1251ToUtf8(lines[3]).find(component ? "3.25" : "50"), std::string::npos);
  }
}

// A mechanism that stalls has no steady speed, and no power or flywheel at it: where it stalls
// stands under the engine's heading in their place, in the language it was said in, in the
// file as on the screen; the resisting load and the areas stay.
TEST(DynIndicators, WhereTheMechanismStallsTakesThePlaceOfTheSpeedThePowersAndTheFlywheel) {
  ED_IZM units;
  for (int language : {0, 1})
    for (int component : {1, 0}) {
      const std::string when = "language " + std::to_string(language) + ", component " + std::to_string(component);
      Dinam_2 set;
      Graf_Dinam_2& r = set.Indicators;
      r.Component = component;
      r.ResistLoad = -12.5, r.MeanSpeed = 4, r.AreaAbove = 3.25, r.AreaBelow = -7.5, r.SteadySpeed = 6;
      r.FlywheelInertia = 0.75;
      const std::string stall = LangText(language, ProgramMessage::DynMechanismStalls, {"3"});
      ReportFile report;
      ASSERT_TRUE(WriteDynIndicators(report.file, set, units, stall));
      bool crlf = false;
      std::vector<std::string> lines = CrLfLines(report.Close(), crlf);
      ASSERT_FALSE(lines.empty());
      lines.erase(lines.begin());
      ASSERT_EQ(lines.size(), component ? 7u : 5u) << when;
      std::vector<std::string> panel;
      WriteDynIndicatorsToPanel(set, units, stall, panel);
      ASSERT_EQ(panel.size(), lines.size()) << when;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string line = Cp1251ToUtf8(lines[i]);
        EXPECT_EQ(line, panel[i]) << when;
        for (const char* figure : {"Мощность", "Вт", "Скорость", "Маховик", "маховика"})
          EXPECT_EQ(line.find(figure), std::string::npos) << when << ": " << line;
      }
      EXPECT_EQ(panel[panel.size() - 2], " Двигатель:") << when;
      EXPECT_EQ(panel.back(), "   " + stall) << when;
      EXPECT_NE(panel[2].find(component ? "Момент полезн.сопротивления" : "Сила полезн.сопротивления"),
                std::string::npos)
          << panel[2];
    }
}

// ---- DXF ------------------------------------------------------------------------------------

struct DxfPolyline {
  std::string layer;
  int is3d = 0;
  std::vector<std::array<double, 3>> v;
};

// The polylines of the file as ezdxf reads them; empty with `ok` false when ezdxf is not
// installed or the file fails its strict read or its audit.
std::vector<DxfPolyline> ReadWithEzdxf(const fs::path& file, bool& available, std::string& failure) {
  std::vector<DxfPolyline> out;
  // Debian's own interpreter, where its python3-ezdxf lives (another python3 may come first
  // on the path).
  const QString python =
      fs::exists("/usr/bin/python3") ? QString("/usr/bin/python3") : QStandardPaths::findExecutable("python3");
  available = !python.isEmpty();
  QProcess p;
  p.start(python, {QString::fromStdString(std::string(VELT_SOURCE_DIR) + "/tests/support/dxf_dump.py"),
                   QString::fromStdString(file.string())});
  if (!available || !p.waitForFinished(60000)) {
    available = false;
    return out;
  }
  const std::string text = p.readAllStandardOutput().toStdString();
  const std::string err = p.readAllStandardError().toStdString();
  if (err.find("No module named") != std::string::npos) {
    available = false;
    return out;
  }
  if (p.exitCode() != 0) {
    failure = text + err;
    return out;
  }
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream s(line);
    DxfPolyline pl;
    int n = 0;
    s >> pl.layer >> pl.is3d >> n;
    for (int i = 0; i < n; ++i) {
      std::array<double, 3> xyz{};
      s >> xyz[0] >> xyz[1] >> xyz[2];
      pl.v.push_back(xyz);
    }
    out.push_back(pl);
  }
  return out;
}

// The four-bar over 36 positions: curve 0 the crank angle and curve 1 the rocker angle
// against the position, drawn as lines.
struct DxfModel : FourBar {
  DxfModel() {
    MODEL& m = Model();
    // The cycle in 36 positions: the series resampled as the time window does it.
    m.PositionCount = 36;
    EXPECT_TRUE(ResampleModelSeries(doc->Series(), m, kFourBarPositions));
    ZAV& set = m.DependencySet;
    set.CurveCount = 2;
    set.ViewMode = 1;
    SetCurve(set.Curves[0], CurveCodePosition, 0, 1, CurveCodeParameter, 1, graph_test::kCrank);
    SetCurve(set.Curves[1], CurveCodePosition, 0, 1, CurveCodeParameter, 1, graph_test::kRocker);
  }
  // The dependency table's values of the curves at every position, as the report prints
  // them (its X and Y of each curve).
  std::vector<std::array<double, 4>> TableValues() {
    MODEL& m = Model();
    SolveContext ctx(*doc);
    std::vector<std::array<double, 4>> out;
    for (int k = 0; k < m.PositionCount; ++k) {
      m.CurrentPosition = k;
      EXPECT_TRUE(SolvePosition(ctx, m, doc->VectorTable()));
      std::array<double, 4> row{};
      for (int b = 0; b < 2; ++b) {
        Graf g = m.DependencySet.Curves[b];
        ComputeCurvePoint(g, k, m.TimeArg.Curve.CurY, m.Units, DocumentCurveSources(*doc, ctx));
        row[static_cast<std::size_t>(2 * b)] = g.CurX;
        row[static_cast<std::size_t>(2 * b + 1)] = g.CurY;
      }
      out.push_back(row);
    }
    m.CurrentPosition = 0;
    return out;
  }
  fs::path Export(const std::string& name) {
    const fs::path path = scope.path() / name;
    SolveContext ctx(*doc);
    std::string error;
    EXPECT_TRUE(ExportGraphDxf(*doc, ctx, path, error)) << error;
    EXPECT_TRUE(ctx.Problems.Empty()) << ctx.Problems.Summary(1);
    return path;
  }
};

TEST(GraphDxf, TwoCurvesOverThirtySixPositionsGiveTwoFramesAndSeventyTwoSegments) {
  DxfModel fb;
  const std::vector<std::array<double, 4>> values = fb.TableValues();
  ASSERT_EQ(values.size(), 36u);
  EXPECT_GT(values[35][1] - values[0][1], 300.0);  // the crank turns through the cycle
  fb.Model().CurrentPosition = 7;
  const fs::path path = fb.Export("zor_gr.dxf");
  EXPECT_EQ(fb.Model().CurrentPosition, 7);
  bool crlf = false;
  const std::vector<std::string> lines = CrLfLines(Bytes(path), crlf);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
            (std::vector<std::string>{"  0", "ENDSEC", "  0", "EOF"}));
  bool available = false;
  std::string failure;
  const std::vector<DxfPolyline> pls = ReadWithEzdxf(path, available, failure);
  if (!available) GTEST_SKIP() << "python3-ezdxf is not installed";
  ASSERT_TRUE(failure.empty()) << failure;
  ASSERT_EQ(pls.size(), 2u + 72u);
  for (const DxfPolyline& pl : pls) {
    EXPECT_EQ(pl.layer, "0");
    EXPECT_EQ(pl.is3d, 1);
  }
  // Frames: four vertices at the curve's level.
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(pls[static_cast<std::size_t>(i)].v.size(), 4u);
    for (const auto& p : pls[static_cast<std::size_t>(i)].v) EXPECT_EQ(p[2], 100.0 * i);
  }
  // Segments: from the point before to the point of the position; the first one stands still.
  for (int i = 0; i < 2; ++i)
    for (int k = 0; k < 36; ++k) {
      const DxfPolyline& pl = pls[static_cast<std::size_t>(2 + 36 * i + k)];
      ASSERT_EQ(pl.v.size(), 2u);
      const auto& now = values[static_cast<std::size_t>(k)];
      const auto& before = values[static_cast<std::size_t>(k == 0 ? 0 : k - 1)];
      const std::size_t x = static_cast<std::size_t>(2 * i), y = x + 1;
      EXPECT_NEAR(pl.v[0][0], before[x], 1e-6);
      EXPECT_NEAR(pl.v[0][1], before[y], 1e-6);
      EXPECT_NEAR(pl.v[1][0], now[x], 1e-6);
      EXPECT_NEAR(pl.v[1][1], now[y], 1e-6) << i << "," << k;
      EXPECT_EQ(pl.v[1][2], 100.0 * i);
    }
}

TEST(GraphDxf, AnExcludedPositionWritesNothingAndTheNextSegmentStartsBeforeIt) {
  DxfModel fb;
  ZAV& set = fb.Model().DependencySet;
  set.PositionsMode = 1;
  set.PositionSelected[5] = 0;
  set.CurveCount = 1;
  const std::vector<std::array<double, 4>> values = fb.TableValues();
  const fs::path path = fb.Export("zor_gr.dxf");
  bool available = false;
  std::string failure;
  const std::vector<DxfPolyline> pls = ReadWithEzdxf(path, available, failure);
  if (!available) GTEST_SKIP() << "python3-ezdxf is not installed";
  ASSERT_TRUE(failure.empty()) << failure;
  ASSERT_EQ(pls.size(), 1u + 35u);
  const DxfPolyline& sixth = pls[1 + 5];  // positions 0-4, then 6
  EXPECT_NEAR(sixth.v[0][1], values[4][1], 1e-6);
  EXPECT_NEAR(sixth.v[1][1], values[6][1], 1e-6);
}

TEST(GraphDxf, PointsViewCrossesAndTheSameBytesUnderADecimalCommaLocale) {
  DxfModel fb;
  fb.Model().DependencySet.ViewMode = 0;
  const std::string plain = Bytes(fb.Export("a.dxf"));
  {
    DecimalCommaLocale comma;
    const std::string commaBytes = Bytes(fb.Export("b.dxf"));
    EXPECT_EQ(plain, commaBytes);
  }
  EXPECT_NE(plain.find("\r\n  8\r\n0\r\n"), std::string::npos);
  EXPECT_EQ(plain.find(','), std::string::npos);
  bool available = false;
  std::string failure;
  const std::vector<DxfPolyline> pls = ReadWithEzdxf(fb.scope.path() / "a.dxf", available, failure);
  if (!available) GTEST_SKIP() << "python3-ezdxf is not installed";
  ASSERT_TRUE(failure.empty()) << failure;
  ASSERT_EQ(pls.size(), 2u + 2u * 2 * 36);
  const DxfPolyline& h = pls[2];
  const DxfPolyline& v = pls[3];
  EXPECT_NEAR(h.v[1][0] - h.v[0][0], 4.0, 1e-9);
  EXPECT_NEAR(v.v[1][1] - v.v[0][1], 4.0, 1e-9);
  EXPECT_NEAR(h.v[0][1], v.v[0][1] + 2, 1e-9);
}

// A value that is not a finite number has no place in the file: the export is refused, the
// reason names the curve, its vector and the position in the language of the run, the file
// written before stays as it was and the model is back at its position.
TEST(GraphDxf, AValueThatIsNotAFiniteNumberIsRefusedByItsCurveVectorAndPosition) {
  for (int language : {0, 1}) {
    DxfModel fb;
    const fs::path path = fb.Export("zor_gr.dxf");
    const std::string before = Bytes(path);
    // The second curve shows the length of vector 10, which no contour solves.
    SetCurve(fb.Model().DependencySet.Curves[1], CurveCodePosition, 0, 1, CurveCodeParameter, 0, 10);
    fb.doc->VectorTable()[10].Value[0] = std::numeric_limits<double>::quiet_NaN();
    fb.Model().CurrentPosition = 7;
    SolveContext ctx(*fb.doc);
    ctx.Settings.Language = language;
    std::string error;
    EXPECT_FALSE(ExportGraphDxf(*fb.doc, ctx, path, error));
    EXPECT_EQ(error,
              LangText(language, ProgramMessage::DxfNotWritten,
                       {path.string(), LangText(language, ProgramMessage::DxfCurveNotFinite, {"2", "10", "0"})}));
    EXPECT_EQ(Bytes(path), before);
    EXPECT_EQ(fb.Model().CurrentPosition, 7);
  }
}

TEST(GraphDxf, AFileThatCannotBeCreatedIsReportedNotShownAsWritten) {
  DxfModel fb;
  SolveContext ctx(*fb.doc);
  std::string error;
  EXPECT_FALSE(ExportGraphDxf(*fb.doc, ctx, fb.scope.path() / "no_such_folder" / "zor_gr.dxf", error));
  // One message names the file once.
  const std::string name = (fb.scope.path() / "no_such_folder" / "zor_gr.dxf").string();
  ASSERT_NE(error.find(name), std::string::npos) << error;
  EXPECT_EQ(error.find(name, error.find(name) + 1), std::string::npos) << error;
}

}  // namespace
