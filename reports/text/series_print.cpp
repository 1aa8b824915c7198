#include "reports/text/series_print.h"

#include <algorithm>
#include <cstdio>

#include "model/c_format.h"
#include "model/cp1251.h"
#include "model/report_cells.h"
#include "model/series.h"
#include "model/text_utils.h"
#include "texts/lang_text.h"

namespace {

// One cell of the table: the record of `pos` read into the curve.
struct Cell {
  bool inside;  // pos < n
  int pos;
  std::string value;
  int flag;
};

// Reads every cell of the table in row order (also the empty cells past n, as the table
// always has) and hands each to `emit(row, group, cell)`.
template <class Emit>
void WalkTable(SeriesStore& store, Arg& series, int n, double factor, int rows, int groups, Emit emit) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < groups; ++c) {
      const int pos = r + c * rows;
      // Cells past the end of the file keep the point read before.
      (void)ArgRecRead(store, series, pos);
      Cell cell{pos < n, pos, {}, series.Curve.CurDefined};
      if (cell.inside) cell.value = SeriesValueText(series.Curve.CurY * factor);
      emit(r, c, cell);
    }
}

// The rule over a column group, 20 characters, titled by the catalogue's "Значение" ("Value").
std::string ValueHead(int language) {
  const std::string title = " " + LangText(language, 21012) + ", ";
  const int letters = static_cast<int>(Utf8ToCp1251(title).size());
  return Dashes(7) + title + Dashes(std::max(1, 13 - letters));
}

bool WriteReport(std::FILE* file, const std::string& utf8) {
  if (!file) return false;
  const std::string bytes = Utf8ToCp1251(utf8);
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

}  // namespace

int ReportColumnLayout(int n, int& rows, int& groups) {
  if (n < 0) n = 0;
  groups = n <= 4 ? 1 : (n <= 14 ? 2 : 3);
  rows = (n + groups - 1) / groups;
  return n / groups;
}

std::string SeriesValueText(double value) { return FormatFixedFloat(value, 13, 5, '.'); }

bool ArgRecPrint(std::FILE* file, SeriesStore& store, Arg& series, bool flagColumn, int n, std::string_view unitText,
                 double factor, char separator, int language) {
  if (!file) return false;
  int rows = 0, groups = 1;
  ReportColumnLayout(n, rows, groups);
  const std::string nl = "\r\n";
  const std::string flagRule = flagColumn ? Dashes(5) : "";
  // The cells of a column group: the position, the value and the key flag, each led by the
  // separator when every cell is a field (the first of a line by nothing).
  auto cells = [&](int c, const std::string& pos, const std::string& value, const std::string& flag) {
    std::string text = c == 0 ? pos : NextCell(separator, pos);
    text += NextCell(separator, value);
    if (flagColumn) text += NextCell(separator, flag);
    return text;
  };
  std::string out;

  out += nl;
  for (int c = 0; c < groups; ++c) out += ValueHead(language) + flagRule;
  out += nl;
  const std::string position = PositionHead(language, " №pos");
  for (int c = 0; c < groups; ++c) out += cells(c, position, "    " + std::string(unitText) + "        ", "     ");
  out += nl;
  for (int c = 0; c < groups; ++c) out += Dashes(20) + flagRule;

  WalkTable(store, series, n, factor, rows, groups, [&](int, int c, const Cell& cell) {
    if (c == 0) out += nl;
    if (!cell.inside) {
      // The printed layout leaves the flag's place out of an empty cell; the fields keep it.
      out += SeparatesEveryCell(separator) ? cells(c, std::string(5, ' '), std::string(15, ' '), std::string(5, ' '))
                                           : std::string(20, ' ');
      return;
    }
    out += cells(c, CFormat("  %-3d", cell.pos), CFormat(" %13s ", cell.value), CFormat(" %-3d ", cell.flag));
  });

  out += nl;
  for (int c = 0; c < groups; ++c) out += Dashes(20) + flagRule;
  return WriteReport(file, out) && std::fflush(file) == 0;
}

void ArgRecFormatLines(SeriesStore& store, Arg& series, bool flagColumn, int n, std::string_view unitText,
                       double factor, std::vector<std::string>& lines, int language) {
  int rows = 0, groups = 1;
  ReportColumnLayout(n, rows, groups);
  if (lines.size() < static_cast<std::size_t>(rows) + 4) lines.resize(rows + 4);
  const std::string flagRule = flagColumn ? Dashes(5) : "";

  std::string& head = lines[0];
  head.clear();
  for (int c = 0; c < groups; ++c) head += ValueHead(language) + flagRule;
  std::string& units = lines[1];
  units.clear();
  const std::string position = PositionHead(language, "  №pos  ");
  for (int c = 0; c < groups; ++c) units += position + std::string(unitText) + "      " + (flagColumn ? "     " : "");
  std::string& rule = lines[2];
  rule.clear();
  for (int c = 0; c < groups; ++c) rule += Dashes(20) + flagRule;
  for (int r = 0; r < rows; ++r) lines[3 + r].clear();

  WalkTable(store, series, n, factor, rows, groups, [&](int r, int, const Cell& cell) {
    std::string& line = lines[3 + r];
    if (!cell.inside) {
      line += std::string(20, ' ');
      return;
    }
    line += CFormat("  %-3d %-13s ", cell.pos, cell.value);
    if (flagColumn) line += CFormat(" %-3d ", cell.flag);
  });

  std::string& end = lines[rows + 3];
  end = " ";
  for (int c = 0; c < groups; ++c) end += Dashes(20) + flagRule;
}

namespace {

std::string VectorLine(const Moment& m) { return CFormat(" Вектор приложения момента: %-3d ", m.ApplVector); }

std::string PlaneLine(const Moment& m) {
  // Windows-1251 letters of the record's own table; a plane outside 0-2 prints blanks.
  std::string letters = Cp1251ToUtf8(MomentPlaneName(m));
  if (letters.empty()) letters = "  ";
  return " Плоскость действия момента: " + letters + " ";
}

}  // namespace

bool PrintMomentRec(std::FILE* file, SeriesStore& store, Moment& moment, int n, const ED_IZM& units, char separator,
                    int language) {
  if (!file) return false;
  const bool head = WriteReport(file, "\r\n" + VectorLine(moment) + "\r\n" + PlaneLine(moment));
  const std::string unit = MomentUnitLabel(units, language);
  const bool table = ArgRecPrint(file, store, moment, false, n, unit, MomentUnitFactor(units), separator, language);
  return head && table;
}

void FormatMomentRec(SeriesStore& store, Moment& moment, bool flagColumn, int n, const ED_IZM& units, int language,
                     std::vector<std::string>& lines) {
  std::vector<std::string> table;
  const std::string unit = MomentUnitLabel(units, language);
  ArgRecFormatLines(store, moment, flagColumn, n, unit, MomentUnitFactor(units), table, language);
  if (lines.size() < table.size() + 2) lines.resize(table.size() + 2);
  lines[0] = VectorLine(moment);
  lines[1] = PlaneLine(moment);
  std::copy(table.begin(), table.end(), lines.begin() + 2);
}
