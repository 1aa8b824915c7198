#pragma once
// Reactions in the kinematic pairs of a solved position: the force at the start joint and
// at the end joint of every vector. Each is the force that the neighbouring member (or the
// frame) applies to the vector at that joint, stored as a magnitude and a direction angle.
// The computation is planar (lengths and alpha angles, gravity along -Y).
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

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

// The vector whose alpha a vector's own alpha follows rigidly (the source plus or minus a
// constant, a " + " or " - " link), or 0: the two turn as one body.
int RigidAngleSource(const Vector& v);

// Group method: the force analysis by structural groups of the mechanism as its reading has it
// (engine/mechanism_reading.h), however the contours list their vectors: the groups join the
// frame one after another (a driven crank, a dyad, a rocker with a pin in a slot, ...) and are
// solved from the last back to the first, each carrying the forces of the groups joined on to
// it; a driven body takes the moment that balances it. The loads of a vector are its inertia
// forces and weights, its inertia moment and the forces and moments acting on it; those of a
// slide go with the body its start moves with. Each entry is the force on that vector at that
// end: the entries of a body's vectors at a point add up to the body's force there (shares only
// where vectors of one body meet), and the frame's entries at a pivot to the force of the bodies
// there. Writes Vector.LoadMag[0..1] and Vector.LoadAlpha[0..1], the slides' couples, and the
// run's ReactionComponents (the force at each vector's end along it and across it, kept from the
// position before for a vector of no length); at position 0 those of every vector are cleared
// first. The run's ReactionStored marks the entries this call stored; the others (a contour the
// reading cannot take, a group at a dead centre and the groups it carries, an entry kept from
// another position) are not computed here. The forces and moments are read at `position`
// through the run. `modelType` and `units` take no part (the computation is planar).
void ComputeReactions(SolveContext& ctx, Dinam& modelLoads, int modelType, int position, int contourCount,
                      const int32_t* contourOrder, const CONTUR* contours, ED_IZM units, Vector* table);

// Second method, to cross-check the first: the balances of every moving body of the same reading
// in one linear system (partial pivoting), with the same loads and each
// driven body's moment an unknown of the system. Its entries are the group method's, vector by
// vector, to rounding. Writes only the run's AltReactions and AltReactionStored, the entries it
// stored (both cleared at every call), and AltSlideCouples; AltReactionsSingular tells that the
// system was singular (a dead-centre position, a redundant model) and the reactions are left at 0.
void ComputeReactionsAlt(SolveContext& ctx, Dinam& modelLoads, int modelType, int position, int contourCount,
                         const int32_t* contourOrder, const CONTUR* contours, ED_IZM units, Vector* table);

// ---- Which reactions are computed ----------------------------------------------------------

// Whether the force analysis gives the reactions of a contour and, when it does not, why.
// Every window, plan and report that shows reactions asks here, so that a reaction that
// was never computed is said to be so and is never shown as a force of 0.
enum class ReactionCover {
  Computed,            // the group method reads the contour as the structural group of its type 1-4
  SpatialContour,      // a spatial type code (11-30): the program has no spatial force analysis
  AngleSweep,          // type 5, three angles swept with the next contour: no group of the method
  NoGroup,             // no type code, or the unknowns do not make the group the type code names
  NoContour,           // (a vector) no contour of the solving order holds it
  StartNotPlaced,      // the solve did not compute the contour: nothing before it places its start
  JoinedToUncomputed,  // joined to a contour whose reactions are not computed, whose loads and
                       // joints it would take
};

// The cover of one contour, by the rule the group method itself follows (ComputeReactions):
// the same contour always gets reactions exactly when this says Computed. A contour whose
// failure record says the solve did not compute it for its start (kContourStartNotPlaced)
// has no place in the plane, whatever its kind: StartNotPlaced. `armed`, where given, marks the
// vectors with which a vector of another contour of the model turns rigidly: a slotted lever
// (the unknown length and angle of a contour of type 1) whose arm another loop draws is a
// rocker all the same.
ReactionCover ContourReactionCover(const CONTUR& contour, const Vector* table,
                                   const std::bitset<kVectorTableSize>* armed = nullptr);

// The cover of contour `number` in its model: its own, or JoinedToUncomputed where it is
// joined (through a vector they share, vectors that turn rigidly with one another, a contour
// started at the end of a vector of another) to a contour whose reactions are not computed and
// which holds a vector of its own, whose loads and joints would change its forces. NoContour
// for a number outside 1-49.
ReactionCover ModelContourReactionCover(int contourCount, const int32_t* contourOrder, const CONTUR* contours,
                                        const Vector* table, int number);

// The cover of a vector's reactions: Computed when a contour of the solving order that holds
// the vector is computed (in its model, as ModelContourReactionCover has it), else the cover of the first contour that
// holds it, NoContour when none does (a vector number outside the table included).
ReactionCover VectorReactionCover(int contourCount, const int32_t* contourOrder, const CONTUR* contours,
                                  const Vector* table, int vector);

// Whether the reactions of at least one contour of the solving order are computed.
bool AnyReactionsComputed(int contourCount, const int32_t* contourOrder, const CONTUR* contours, const Vector* table);

// The catalogue text that says which reactions are not computed ("reactions are not computed
// for spatial contours"), in lower case to follow a name; 0 for Computed.
int ReactionCoverTextId(ReactionCover cover);

// The lines that say which contours of the solving order have no computed reactions, one per
// reason in the order met: "Contour 2: reactions are not computed for contours of type 5",
// "Contours 1, 3: ..."; empty when every contour is computed. language 0 Russian, else English.
std::vector<std::string> ReactionCoverNotes(int language, int contourCount, const int32_t* contourOrder,
                                            const CONTUR* contours, const Vector* table);

// A line for vectors: "Vector 5: reactions are not computed for spatial contours", "Vectors
// 1, 3: ..."; empty when their reactions are computed or no vector is given.
std::string VectorReactionCoverNote(int language, const std::vector<int>& vectors, ReactionCover cover);

// The contours (by number, in solving order) that leave the reduced loads and the reduced
// inertia of a model uncomputed: a contour whose start no contour solved before it places, and
// that holds a vector with a mass, a moment of inertia, a force or a moment (`loads`) that no
// other contour holds. The solve leaves its vectors where they stood, so the reduced loads would
// miss their loads: every window and table that shows them says they are not computed instead.
std::vector<int> ReducedLoadsUncomputedBy(int contourCount, const int32_t* contourOrder, const CONTUR* contours,
                                          const Vector* table, const Dinam& loads);
// "Contour 2: reduced loads are not computed: ..." in `language` for those contours; empty for
// none.
std::string ReducedLoadsCoverNote(int language, const std::vector<int>& contours);
