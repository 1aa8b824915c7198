#pragma once
// The loads of the mechanism reduced to one coordinate, position by position: the reduced
// force or moment, the reduced mass or inertia with its derivative, and the balancing load,
// each from the sums ComputeReducedLoads (engine/dynamics.h) leaves in the reduced-loads set;
// and the dynamic indicators of the energy passes over the cycle (engine/energy.h). The
// graph windows plot them, the reports print them, the analysis compares them.
#include <string>

#include "engine/reduced_inertia_step.h"
#include "model/graph_records.h"
#include "model/units.h"
#include "model/vector_record.h"

class SolveContext;

// Curve types of the reduced loads: the Y code of a curve.
enum ReducedCurveType { ReducedLoad = 0, ReducedInertia = 1, ReducedInertiaDerivative = 2, ReducedLoadSecond = 3 };

// The unit a reduced-loads curve of the type (Y code) is shown in, reduced to a coordinate of the
// component (0 a length, else an angle): a force or a moment, a mass or a moment of inertia,
// and the derivative of those per metre or per radian of the coordinate (it is taken along the
// coordinate in its base unit, whatever unit lengths and angles are shown in). Unit names in
// `language` (the windows, the screen report), or the short texts of an 8-bit file with the
// base units named in Russian; "" for a type that has no unit.
std::string ReducedCurveUnit(const ED_IZM& units, int type, int component, bool names, int language);

// The reduced loads of every curve at position index i from the set's three sums, reduced to
// the coordinate of the curve's Y vector and Y component in `table` (a negative component skips
// the curve): a force or moment K S1 / w, a mass or inertia S2 / w^2, its derivative along the
// coordinate over `step` (engine/reduced_inertia_step.h), the balancing force or moment
// -K (S1 + S3) / w (what the drive applies at the coordinate, the force analysis's balancing
// moment for K = 1). Where the coordinate does not move, or the derivative cannot be formed,
// the value before is held (times 1.001, or 0 below the display threshold). orientation is K
// (1 or -1). `computed` counts the positions computed in the pass, and with it the ranges
// start again; passStart: whether index 0 starts the pass again (sets it to 0). A vector
// outside the table gives a coordinate at rest. False, computing nothing, when the position
// is not a selected one.
bool ComputeReducedLoadCurves(Pr_n_i& set, int i, bool passStart, const ED_IZM& units, const Vector* table,
                              const ReducedInertiaStep& step, int& computed, int orientation);

// Gives the indicator record the first curve's Y vector and Y component and runs one energy
// step of the pass (0, 1 or 2) at index i of n.
void AccumulateDynIndicators(SolveContext& ctx, Dinam_2& set, int pass, int i, int n, const ED_IZM& units,
                             const Vector* table);
// Why the indicators the passes over the cycle left in the set's record are not the mechanism's:
// their coordinate (the record's vector and parameter) did not move over the cycle, so no load
// was reduced to it and every indicator is 0 (a length that does not change, as a crank's);
// "" when they were computed. Read after the passes, from the run that made them. A text for
// an 8-bit file names the angles a and b, as the file report's tables do.
std::string DynIndicatorsNotComputed(const SolveContext& ctx, const Dinam_2& set, int language,
                                     bool latinAngles = false);
// Where the mechanism stalls over the cycle the passes ran in `ctx` ("The mechanism stalls at
// position N", N numbered as the run window numbers the positions), said in place of the steady
// speed, the powers and the flywheel, which a mechanism that stalls does not have; "" when it
// runs through the cycle. Read after the passes, from the run that made them.
std::string DynIndicatorsStall(const SolveContext& ctx, int language);
