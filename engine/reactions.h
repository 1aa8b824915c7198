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

// Group method: each contour is the structural group of its type code (1 one vector with
// r and alpha unknown, 2 two unknown lengths, 3 a length and an angle, 4 a dyad of two
// angles; other codes give no reactions), and the groups are solved from the last of the
// solving order back to the first, the driver's, as a force analysis by structural groups
// goes: a group's reactions load the links of the groups before it, through the vectors
// they share (the group's input, the vectors that close its contour) and through the
// inputs fixed to a link of an earlier group (alpha following it rigidly: an arm is one
// body with the rocker, and takes the moment of its forces to it). A contour listed twice
// counts once. The loads of a vector are its inertia forces and weights, its inertia
// moment, the forces and moments acting on it and the balancing moment -(Sum1 + Sum3) / w
// on the vector of a reduced-loads curve with parameter alpha. Each entry is the force on
// that vector at that end: a vector fixed to another balances its own forces at its own
// joints, so where two vectors meet one pin the sum of their entries is the pin's force,
// and an end where several joints meet (a crank carrying two couplers) holds their sum.
// Writes Vector.LoadMag[0..1] and Vector.LoadAlpha[0..1] and the run's ReactionComponents
// (EngineState); at position 0 those of every vector are cleared first. The forces and
// moments are read at `position` through the run. `modelType` and `units` take no part
// (the computation is planar).
void ComputeReactions(SolveContext& ctx, Dinam& modelLoads, int modelType, int position, int contourCount,
                      const int32_t* contourOrder, const CONTUR* contours, ED_IZM units, Vector* table);

// Second method, to cross-check the first: the kinetostatics of the whole mechanism as one
// linear system. Each contour is read as the same structural group as above (its input
// link, the group's two links and their joints, pins or slides); every input and link is a
// member that balances its forces, and the members that turn together (a type 1 group's
// two links, a vector whose alpha follows another member's rigidly) balance their moments
// as one body, except where the driving moment of an input or the guide of a slider takes
// them. The loads are those of the group method; the balancing moment takes no part, the
// input's driving moment being an unknown of the system. The joint forces of all contours
// are solved at once (partial pivoting, extended precision), so a group also carries the
// forces of the groups attached to its links. Its entries are the group method's, vector
// by vector, to rounding. Writes only the run's AltReactions (cleared at every call);
// AltReactionsSingular tells that the system was singular (a dead-centre position, a
// redundant model) and the reactions are left at 0.
void ComputeReactionsAlt(SolveContext& ctx, Dinam& modelLoads, int modelType, int position, int contourCount,
                         const int32_t* contourOrder, const CONTUR* contours, ED_IZM units, Vector* table);
