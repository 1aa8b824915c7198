#pragma once
// What the section writers of the report data file share: the line writer (UTF-8 in,
// Windows-1251 with CR LF out), the report switches, the Greek-letter form of the template's
// Symbol font and the two-column value table of a series over the positions.
#include <functional>
#include <string>
#include <string_view>

#include "model/program_settings.h"
#include "reports/RTF/report_sections.h"
#include "reports/text/report_format.h"
#include "reports/text/report_walk.h"

namespace rtf_sections {

// Appends a UTF-8 text to the data file in Windows-1251, without a line end.
void Put(ReportDataRun& run, std::string_view utf8);
// Appends a UTF-8 text and the line end.
void Line(ReportDataRun& run, std::string_view utf8);

template <class... A>
void PutF(ReportDataRun& run, std::string_view fmt, A&&... args) {
  Put(run, CFormat(fmt, std::forward<A>(args)...));
}
template <class... A>
void LineF(ReportDataRun& run, std::string_view fmt, A&&... args) {
  Line(run, CFormat(fmt, std::forward<A>(args)...));
}

inline bool Graphs(const ReportDataRun& run) { return run.program.ReportWithGraphs == 1; }
inline bool Tables(const ReportDataRun& run) { return run.program.ReportWithTables == 1; }

// A letter in the template's Symbol font (font 3): "\f3 " and the Latin letter.
inline std::string Symbol(std::string_view letter) { return "\\f3 " + std::string(letter); }

// The value table of one series over n positions, two columns a line: line i carries
// position i in p1/p2 and position i + rows in p3/p4, or blank p3 and p4 when that position
// is past the end. valueFormat formats the value text ("%13s" or "%s").
void TwoColumnTable(ReportDataRun& run, int block, int n, const char* valueFormat,
                    const std::function<std::string(int)>& value);

// The value of a series at record p times `factor`, formatted as quantity `type`; an empty
// text when the record cannot be read.
std::string SeriesValue(ReportDataRun& run, Arg& series, int p, double factor, int type);

}  // namespace rtf_sections
