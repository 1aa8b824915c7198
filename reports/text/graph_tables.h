#pragma once
// The graph tables of the text report, written one position at a time into the report file
// the report run opened: the dependency table, the angle differences between vector pairs,
// the kinematic diagram with its graphic scales, and the dynamic indicators. Text is
// Windows-1251 with CR LF line ends, numbers always with "." as the decimal point. The
// callers solve the position before they call a row writer. Each writer returns false when
// the file is not open or a write fails.
// Every table has a screen twin (…ToPanel) that puts the same rows, UTF-8 and without line
// ends, into fixed entries of the screen report's line array, growing the array when it is
// shorter; a row index below 0 puts nothing. No Qt.
#include <cstdio>
#include <string>
#include <vector>

#include "graphs/calc/curve_points.h"
#include "model/graph_records.h"
#include "model/units.h"
#include "model/vector_record.h"

// Writes `utf8` to the report file: every "\n" as CR LF, the text in Windows-1251.
bool WriteReportText(std::FILE* file, const std::string& utf8);

// Row k of a table of n rows, and the time t its values need.
struct TableRow {
  int k = 0;
  int n = 0;
  double t = 0;
};

// Row k of the dependency table of `set` (the head before row 0, the closing line after row
// n - 1): every curve's X and Y values at the position (hidden curves too), separated by
// `separator`; with ";" the head titles X and Y in fields of their own as well. tableFlag is
// the model's planar/spatial flag; t the time of the position.
bool WriteDependencyTable(std::FILE* file, const ZAV& set, int tableFlag, const TableRow& row, const ED_IZM& units,
                          const CurveSources& sources, char separator, int language = 0);
// The same table for the screen: the head in lines 0-2 (at k = 0, "№ pol" and the quantities'
// own designations), row k in line 3 + k, the closing line in line n + 3 (at k = n - 1).
// `language` heads the position columns (PositionHead, model/report_cells.h).
void WriteDependencyTableToPanel(const ZAV& set, int tableFlag, const TableRow& row, const ED_IZM& units,
                                 const CurveSources& sources, char separator, std::vector<std::string>& lines,
                                 int language = 0);

// Row k of the table of the angles between the vector pairs of `set`, in the angle unit.
// `separator` is the report's table separator: with ";" every cell is a field of its own
// (model/report_cells.h); any other leaves the printed layout of bars and blanks.
bool WriteAngleDiffTable(std::FILE* file, const Angle& set, int k, int n, const ED_IZM& units, const Vector* table,
                         char separator, int language = 0);
// The same table for the screen, its cells split by `separator` and headed with the angle
// unit's name: the head in lines 0-2 (at k = 0), row k in line 3 + k, the closing border in
// line n + 3 (at k = n - 1).
void WriteAngleDiffTableToPanel(const Angle& set, int k, int n, const ED_IZM& units, int language, const Vector* table,
                                char separator, std::vector<std::string>& lines);

// Row k of the kinematic diagram of the set's parameter: its displacement from r0, velocity
// and acceleration, and with a table scale M above 1e-6 the same in millimetres of the
// drawing (scales M, M / (T / n), ... per millimetre). t is the work time of the cycle.
bool WriteKinDiagramTable(std::FILE* file, const Z_v& set, const TableRow& row, const ED_IZM& units,
                          const Vector* table, char separator);
// The same table for the screen, with the units' names (in `language`) and Greek designations. At k = 0:
// line 0 the warning of a scaled cycle without work time or positions, line 1 the start
// value, line 2 the scales (empty when a line does not apply), lines 3-5 the top border,
// the column titles and the rule under them. Row k in line 6 + k; the closing border in
// line n + 6 (at k = n - 1).
void WriteKinDiagramTableToPanel(const Z_v& set, const TableRow& row, const ED_IZM& units, int language,
                                 const Vector* table, char separator, std::vector<std::string>& lines);

// The lines of the dynamic indicators (eleven for a rotational coordinate, nine for a
// translational one), UTF-8, without line ends. With a `stall` text (DynIndicatorsStall) the
// mechanism has no steady motion: that text stands under the engine's heading in place of the
// powers, the steady speed and the flywheel (seven lines, or five).
std::vector<std::string> DynIndicatorLines(const Dinam_2& set, const ED_IZM& units, const std::string& stall);
// Writes them to the report file, each led by a line end.
bool WriteDynIndicators(std::FILE* file, const Dinam_2& set, const ED_IZM& units, const std::string& stall);
// The same lines for the screen report, from entry 0 of `lines` (grown when it is shorter).
void WriteDynIndicatorsToPanel(const Dinam_2& set, const ED_IZM& units, const std::string& stall,
                               std::vector<std::string>& lines);
