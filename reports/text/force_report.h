#pragma once
// The description of an active force in the text report: its direction, its application
// vector and point, and the table of its values over the positions.
#include <cstdio>
#include <string>
#include <vector>

#include "model/loads.h"
#include "model/series.h"
#include "model/units.h"

// Appends the force's description and value table to the report file `out` (Windows-1251,
// CR LF). A spatial model (modelType 1) adds the angles B and b and the key-flag column of the
// table. `separator` is the report's table separator (ArgRecPrint). The units and the table's
// headings are those of `language` (ForceUnitLabel). False when `out` is null or a write fails.
bool PrintForceRec(std::FILE* out, SeriesStore& store, Force_1& force, int modelType, int n, const ED_IZM& units,
                   char separator, int language);

// The same description as UTF-8 lines for the screen report: lines 0-3 the description,
// line 4 left empty, the value table from line 5 on, the units named in `language`. `lines`
// is grown as needed.
void FormatForceRec(SeriesStore& store, Force_1& force, int modelType, int n, const ED_IZM& units, int language,
                    std::vector<std::string>& lines);
