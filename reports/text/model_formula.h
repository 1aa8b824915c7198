#pragma once
// The parametric and the calculation formula of the model, with the links of its vectors, as
// report lines.
#include <string>
#include <vector>

#include "reports/text/report_walk.h"

namespace report_detail {

// Appends the lines of the formula, mode 0 parametric, 1 calculation, and then the vector
// links (with the link of every linked parameter in the calculation formula). The file form
// (screen false) writes each line after a line break; the screen form shows the lines as
// they are, with the unit names and Greek letters. The links list the run's own vectors.
void ModelFormulaLines(ReportRun& r, int mode, bool screen, std::vector<std::string>& out);

}  // namespace report_detail
