#pragma once
// The curves of the reduced-loads set at one position: the reduced force or moment, the
// reduced mass or moment of inertia, its derivative along the coordinate and the second
// reduced force or moment, each in its display unit. The three power sums of the set come
// from ComputeReducedLoads, which runs first at the same position.
#include "model/graph_records.h"
#include "model/units.h"
#include "model/vector_record.h"

// What the derivative curves keep from one position to the next: the coordinate of each
// curve and the kinetic-energy sum. One memory serves one pass over the positions; the
// pass starts it again at its position 0.
struct ReducedLoadMemory {
  double PrevCoordinate[ZavCurveMax] = {};
  double PrevSum2 = 0;
};

// Sets the current X (the position index) and the current Y of every curve of the set at
// position index `index`, and their operation code 1. The Y code picks the quantity:
// 0 K*Sum1/w, 1 Sum2/w^2, 2 (Sum2 - previous Sum2) / (w^2 * (q - previous q)), 3
// K*(Sum1 + Sum3)/w, with q and w the value and rate of the curve's Y component of its Y
// vector and K the orientation of the reduced loads (1 counter-clockwise, -1 clockwise).
// Where w (or the coordinate step) is too small for the units' digits the curve keeps its
// value times 1.001, or 0 when that value is below the display threshold. At index 0 every
// curve starts from 0 and the derivatives give 0. A curve with a negative Y component or a
// Y vector outside the table is left as it was; other Y codes leave the current Y.
// Returns false, computing nothing, when the set shows only its selected positions and
// `index` is not one of them (positions from 200 on have no flag and are never selected).
// The ranges of the curves are not touched.
bool ComputeReducedLoadCurves(Pr_n_i& set, int index, int orientation, const ED_IZM& units, const Vector* table,
                              int tableSize, ReducedLoadMemory& memory);
