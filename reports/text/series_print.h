#pragma once
// Value tables of per-position series for the text report file and the on-screen report, and
// the description of a moment in both reports.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "model/arg.h"
#include "model/loads.h"
#include "model/series.h"
#include "model/units.h"

// Column layout of a table of n per-position values: groups = 1 when n <= 4, 2 when
// n <= 14, else 3; rows = n / groups rounded up. Returns n / groups rounded down.
int ReportColumnLayout(int n, int& rows, int& groups);

// Text of one table value (stored value times the unit factor): fixed notation with 13
// significant digits and 5 after the point, "." as the point.
std::string SeriesValueText(double value);

// Appends the value table of positions 0 .. n-1 to the report file `out` (the run's
// SolveContext::ReportFile, opened and closed by the report's writer; Windows-1251, CR LF): a
// heading with the unit text (UTF-8), rules of em dashes, the positions and values in column
// groups and, with flagColumn, each record's key flag. Every cell's record is read, also the
// empty cells past n. `separator` is the report's table separator: with ";" every cell is a
// field of its own (model/report_cells.h), any other leaves the cells parted by blanks.
// False when `out` is null or the write fails.
// `language` titles the table: the value and position headings (PositionHead).
bool ArgRecPrint(std::FILE* out, SeriesStore& store, Arg& series, bool flagColumn, int n, std::string_view unitText,
                 double factor, char separator, int language = 0);

// The same table as UTF-8 lines for the on-screen report: two headings, a rule, one line
// per row, a rule. `lines` is grown to at least rows + 4 lines; lines are overwritten from
// index 0.
void ArgRecFormatLines(SeriesStore& store, Arg& series, bool flagColumn, int n, std::string_view unitText,
                       double factor, std::vector<std::string>& lines, int language = 0);

// Appends the moment's description to the report file `out`: its application vector, its
// plane and the table of its values in the moment unit of `units` (ArgRecPrint, with the
// report's table separator), the unit and headings in `language` (MomentUnitLabel).
bool PrintMomentRec(std::FILE* out, SeriesStore& store, Moment& moment, int n, const ED_IZM& units, char separator,
                    int language = 0);

// The same description as UTF-8 lines: line 0 the application vector, line 1 the plane,
// then the lines of ArgRecFormatLines from line 2 on.
void FormatMomentRec(SeriesStore& store, Moment& moment, bool flagColumn, int n, const ED_IZM& units, int language,
                     std::vector<std::string>& lines);
