/*
 * Describes one active force twice from the same fields: as text appended to an open report file,
 * and as entries of a line array for the screen. Both scale stored angles and lengths by the
 * chosen units' factors, put the description first and leave the value table to a series-printing
 * helper.
 */
#include "reports/text/force_report.h"

#include <algorithm>

#include "reports/text/report_format.h"
#include "reports/text/series_print.h"

// The description goes out before ArgRecPrint appends the table to the same stream, so that order
// fixes the layout.
bool PrintForceRec(std::FILE* out, SeriesStore& store, Force_1& force, int modelType, int n, const ED_IZM& units,
                   char separator, int language) {
  if (!out) return false;
  const double a = AngleUnitFactor(units), b = LengthUnitFactor(units);
  std::string text = CFormat("\n Направление силы по вектору %-3d ", force.DirVector);
  text += CFormat(" с углом  A= %-12.7g ", a * force.AngleA);
  if (modelType) text += CFormat(" B= %-12.7g ", a * force.AngleB);
  text += CFormat("\n Вектор приложения силы %-3d ", force.ApplVector);
  text += "\n Параметры радиус-вектора от начала вектора:";
  const std::string angle = AngleUnitLabel(units, language);
  text += CFormat(" r= %-12.7g %s a= %-12.7g %s ", b * force.PointR, LengthUnitLabel(units, language), a * force.PointA,
                  angle);
  if (modelType) text += CFormat(" b= %-12.7g %s ", a * force.PointB, angle);
  // The write is checked against the converted length, since conversion can change the byte count.
  const std::string bytes = ReportFileBytes(text);
  const bool head = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // Runs even if the description failed to write; either failure makes the result false.
  const bool table = ArgRecPrint(out, store, force, modelType != 0, n, ForceUnitLabel(units, language),
                                 ForceUnitFactor(units), separator, language);
  return head && table;
}

void FormatForceRec(SeriesStore& store, Force_1& force, int modelType, int n, const ED_IZM& units, int language,
                    std::vector<std::string>& lines) {
  const double a = AngleUnitFactor(units), b = LengthUnitFactor(units);
  // Up to 15 significant digits, unpadded: 1/3 gives 0.333333333333333, where the file's %-12.7g
  // gives 0.3333333 and three blanks.
  auto num = [](double v) { return CFormat("%.15g", v); };
  const std::string angle = AngleUnitName(units, language);
  std::vector<std::string> table;
  ArgRecFormatLines(store, force, modelType != 0, n, ForceUnitLabel(units, language), ForceUnitFactor(units), table,
                    language);
  // The table is built first because its size sets the length: 10 rows need 15 entries. A longer
  // array is never shortened.
  if (lines.size() < table.size() + 5) lines.resize(table.size() + 5);
  lines[0] = "Направление силы по вектору " + std::to_string(force.DirVector) + " с углом α=" + num(a * force.AngleA) +
             " " + angle;
  if (modelType) lines[0] += " β=" + num(a * force.AngleB) + " " + angle;
  lines[1] = " Вектор приложения силы " + std::to_string(force.ApplVector);
  lines[2] = " Параметры радиус-вектора от начала вектора:";
  lines[3] = " r= " + num(b * force.PointR) + " " + LengthUnitName(units, language) + " α= " + num(a * force.PointA) +
             " " + angle;
  if (modelType) lines[3] += " β= " + num(a * force.PointB) + " " + angle;
  std::copy(table.begin(), table.end(), lines.begin() + 5);
}
