#pragma once
// The graph tables of the text report, written one position at a time into the report file
// the report run opened: the dependency table, the angle differences between vector pairs,
// the kinematic diagram with its graphic scales, and the dynamic indicators. Text is
// Windows-1251 with CR LF line ends, numbers always with "." as the decimal point. The
// callers solve the position before they call a row writer. Each writer returns false when
// the file is not open or a write fails. No Qt.
#include <cstdio>
#include <string>
#include <vector>

#include "graphs/curve_points.h"
#include "model/graph_records.h"
#include "model/units.h"
#include "model/vector_record.h"

// Writes `utf8` to the report file: every "\n" as CR LF, the text in Windows-1251.
bool WriteReportText(std::FILE* file, const std::string& utf8);

// Row k of the dependency table of `set` (the head before row 0, the closing line after row
// n - 1): every curve's X and Y values at the position (hidden curves too), separated by
// `separator`. tableFlag is the model's planar/spatial flag; t the time of the position.
bool WriteDependencyTable(std::FILE* file, const ZAV& set, int tableFlag, int k, int n, double t,
                          const ED_IZM& units, const CurveSources& sources, char separator);

// Row k of the table of the angles between the vector pairs of `set`, in the angle unit.
bool WriteAngleDiffTable(std::FILE* file, const Angle& set, int k, int n, const ED_IZM& units, const Vector* table);

// Row k of the kinematic diagram of the set's parameter: its displacement from r0, velocity
// and acceleration, and with a table scale M above 1e-6 the same in millimetres of the
// drawing (scales M, M / (T / n), ... per millimetre). t is the work time of the cycle.
bool WriteKinDiagramTable(std::FILE* file, const Z_v& set, int k, int n, double t, const ED_IZM& units,
                          const Vector* table, char separator);

// The lines of the dynamic indicators (eleven for a rotational coordinate, nine for a
// translational one), UTF-8, without line ends.
std::vector<std::string> DynIndicatorLines(const Dinam_2& set, const ED_IZM& units);
// Writes them to the report file, each led by a line end.
bool WriteDynIndicators(std::FILE* file, const Dinam_2& set, const ED_IZM& units);
// The same lines for the screen report, from entry 0 of `lines` (grown when it is shorter).
void WriteDynIndicatorsToPanel(const Dinam_2& set, const ED_IZM& units, std::vector<std::string>& lines);
