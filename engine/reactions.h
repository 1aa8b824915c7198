#pragma once
// Reactions in the kinematic pairs of a solved position: the force at the start joint and
// at the end joint of every vector. Each is the force that the neighbouring member (or the
// frame) applies to the vector at that joint, stored as a magnitude and a direction angle.
// The computation is planar (lengths and alpha angles, gravity along -Y).
#include <cstdint>

#include "model/contour_record.h"
#include "model/loads.h"
#include "model/units.h"
#include "model/vector_record.h"

class SolveContext;

// Reactions of the second method, kept apart from the vector records so that the results
// of the group method stay as they are for the plans, the tracks and the reports.
struct AltReaction {
    double Mag[2];    // magnitude at the start and at the end joint, N
    double Alpha[2];  // direction angle at each joint, rad
};

// Group method: contour by contour in solving order, each contour solved as the structural
// group of its type code (1 one vector with r and alpha unknown, 2 two unknown lengths,
// 3 a length and an angle, 4 a dyad of two angles); other codes give no reactions. The
// loads of a vector are its inertia forces and weights, its inertia moment, the forces and
// moments acting on it and the balancing moment -(Sum1 + Sum3) / w on the vector of a
// reduced-loads curve with parameter alpha. Writes Vector.LoadMag[0..1] and
// Vector.LoadAlpha[0..1] and the run's ReactionComponents (EngineState); at position 0
// those of every vector are cleared first. The forces and moments are read at `position`
// through the run. `tipMod` and `units` take no part (the computation is planar).
void ComputeReactions(SolveContext& ctx, Dinam& dinam, int tipMod, int position, int contourCount,
                      const int32_t* contourOrder, const CONTUR* contours, ED_IZM units,
                      Vector* table);

// Second method: for each vector two 2x2 systems from the balance of moments and of powers,
// using the rates of the radius vectors to the ends of the vector and of the one before
// it. The end rates of the whole contour are formed before its reactions. Writes only the
// run's AltReactions (cleared at every call); singular systems give zero reactions.
void ComputeReactionsAlt(SolveContext& ctx, Dinam& dinam, int tipMod, int position, int contourCount,
                         const int32_t* contourOrder, const CONTUR* contours, ED_IZM units,
                         Vector* table);
