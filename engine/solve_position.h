#pragma once
// The position solver: applies the model arguments at the current position, closes every
// contour in solving order by its type code and assembly branch, and makes the rates of
// the unknowns (exact or by finite differences). The model is solved in place: results go
// to the vector table, whose previous contents are the previous position's values, so a
// cycle is solved in ascending position order from position 0.
#include <string>

#include "model/arg.h"
#include "model/model_record.h"
#include "model/vector_record.h"

// Reads record `pos` of a series into its current point, moving the old current point to
// the previous one. Returns false (current point unchanged) when the record is missing.
using SeriesReadFn = bool (*)(Arg& series, int pos);

// What the solver takes from the rest of the program. The shell fills it once; tests put
// an in-memory series reader here.
struct SolverEnvironment {
    SeriesReadFn ReadSeries;  // the series-file reader by default
    MODEL* Dop;               // the intermediate-positions model (Model_dop unless a test sets it)
    // Panel 2 of the main window's status bar: the text of the last planar contour that the
    // link pass did not close. Not called when null.
    void (*ShowStatus)(const std::string& text);

    SolverEnvironment();
};

// The program-wide environment the solver runs in.
SolverEnvironment& Solver();

// Solves `model` at model.CurrentPosition on its vector table `table` (501 records).
// Contours that cannot be closed are reported through their Failure record.
void SolvePosition(MODEL& model, Vector* table);

// Closes the contours of the current position again without touching arguments or rates,
// for callers that changed vector values themselves.
void SolveContoursOnly(MODEL& model, Vector* table);

// The value to store for a solved angle: the solver's angle `after` moved by whole turns
// to lie nearest the angle `before` the vector had before the solve.
double AngleNearest(double before, double after);

// Applies argument i of the intermediate model (read at its current position) to the
// vector table of the main model; dt is the intermediate model's time step.
void ApplyDopArgument(MODEL& dop, int i, Vector* table, double dt);

// Effective assembly branch (1 or 2) of a contour at position pos of a cycle of
// positionCount positions, from its variant code and switch positions. With
// halfCycle false (the contour-only pass) codes 5 and 6 do not switch and codes 3 and 4 do
// not count from the middle of the cycle.
int EffectiveBranch(const CONTUR& contour, int pos, int positionCount, bool halfCycle = true);

// Status-bar text of a planar contour solved without links, in the current language.
std::string ContourStatusText(int contour, int typeCode, int branch);
