#pragma once
// The text report of a model: its file form (the report file and "$.pan", Windows-1251 with
// CR LF) and its screen form (UTF-8 lines for the text viewer). Both walk the positions of
// the cycle (and the intermediate positions when the model uses them), solving each one;
// afterwards the model's current position, the intermediate model's current position and
// the document's list of vectors in use are as they were before, whatever happened.
#include <cstdio>
#include <string>
#include <vector>

class ModelDocument;
class SolveContext;

// Writes the whole report into `out`, which the caller opened (binary) and closes.
// `separator` is the one character between the cells of the tables ("|", ";" or the
// user's). Returns false when a write to the file failed.
bool WriteTextReport(ModelDocument& doc, SolveContext& ctx, std::FILE* out, const std::string& separator);

// Builds the screen report into `lines`: cleared first unless `append`. `language` picks
// the catalogue texts and unit names (0 Russian, other English).
void ReportToPanel(ModelDocument& doc, SolveContext& ctx, const std::string& separator, int language,
                   std::vector<std::string>& lines, bool append);

// Value of one sums curve from its current X and Y by the operation code: 0 X + Y, 1 X - Y,
// 2 X * Y, 3 X / Y (the floating-point result, an infinity for Y = 0), 4 X raised to |Y|
// when |Y| exceeds 0.00001, else Y; any other code gives Y.
double SumsValue(int operation, double x, double y);

// The line of the second method's reaction table at a position where its system of
// equations is singular (a dead-centre position, a redundant model), in place of its rows.
extern const char* const kSingularReactionsLine;
