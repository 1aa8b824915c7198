#pragma once
// The position solver: applies the model arguments at the current position, closes every
// contour in solving order by its type code and assembly branch, and makes the rates of
// the unknowns (exact or by finite differences). The model is solved in place: results go
// to the vector table. Rates by finite differences, the angles' whole turns and the links that
// follow them go on from the position before, so a position whose predecessor the table does
// not hold (by its mark, model/solved_table.h) first takes the state the ascending walk carried
// into it (the walk's history): a position shows the same values whatever was solved, edited
// or opened before, and a walk in ascending order solves each once.
//
// Everything the solver reads besides the model (settings, the series reader, the
// intermediate model, the host of its status text) and everything it keeps comes from the
// run's SolveContext.
#include <string>

#include "engine/solve_context.h"
#include "model/arg.h"
#include "model/model_record.h"
#include "model/vector_record.h"

// Solves `model` at model.CurrentPosition (and, with the intermediate positions, at the
// intermediate model's position) on its vector table `table` (501 records), as the ascending
// walk of the cycle leaves it there.
// A parameter of the vectors it reads that no unknown, argument or link sets is constant: its
// rate and acceleration are 0, whatever the table held before.
// Returns whether the position was computed: false when an argument or the time could not
// be read at the position (a problem of the run; the contours are then not closed, so
// nothing is shown as this position's values). Contours that cannot be closed are reported
// through their Failure record and as problems of the run. The text of the last planar
// contour solved without its links goes to status panel 2 of the run's host.
[[nodiscard]] bool SolvePosition(SolveContext& ctx, MODEL& model, Vector* table);

// Whether `table` holds the solution of the model's current position (and intermediate
// position) as a solve by this run would leave it, nothing having written into it since.
bool TableHoldsCurrentPosition(SolveContext& ctx, MODEL& model, const Vector* table);

// The intermediate model whose positions are the solver's steps within a position of the
// cycle, or null when the intermediate arguments do not drive the solve.
MODEL* SteppingIntermediateModel(const SolveContext& ctx, const MODEL& model);

// Closes the contours of the current position again without touching arguments or rates (but
// for the zero rates of the constant parameters, as SolvePosition), for callers that changed
// vector values themselves; the steps are those SolvePosition took for the position last solved.
void SolveContoursOnly(SolveContext& ctx, MODEL& model, Vector* table);

// Notes every contour of the solving order whose Failure record says it did not close as a
// problem of the run at position `where`.
void ReportBrokenContours(SolveContext& ctx, const MODEL& model, int where);

// The value to store for a solved angle: the solver's angle `after` moved by whole turns
// to lie nearest the angle `before` the vector had before the solve.
double AngleNearest(double before, double after);

// Applies argument i of the intermediate model (read at its current position) to the
// vector table of the main model; dt is the intermediate model's time step. False when the
// argument could not be read (a problem of the run at that position).
[[nodiscard]] bool ApplyDopArgument(SolveContext& ctx, MODEL& intermediateModel, int i, Vector* table, double dt);

// Effective assembly branch (1 or 2) of a contour at position pos of a cycle of
// positionCount positions, from its variant code and switch positions. With
// halfCycle false (the contour-only pass) codes 5 and 6 do not switch and codes 3 and 4 do
// not count from the middle of the cycle.
int EffectiveBranch(const CONTUR& contour, int pos, int positionCount, bool halfCycle = true);

// Status-bar text of a planar contour solved without links, in `language`.
std::string ContourStatusText(int language, int contour, int typeCode, int branch);
