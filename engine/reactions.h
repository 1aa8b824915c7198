#pragma once
// Reactions in the kinematic pairs of a solved position: the force at the start joint and
// at the end joint of every vector. Each is the force that the neighbouring member (or the
// frame) applies to the vector at that joint, stored as a magnitude and a direction angle.
// The computation is planar (lengths and alpha angles, gravity along -Y).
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

// Group method: each contour is the structural group of its type code (1 one vector with
// r and alpha unknown, 2 two unknown lengths, 3 a length and an angle, 4 a dyad of two
// angles; other codes give no reactions), found from the contour's unknowns wherever its list
// starts: the input is the vector before the group's links, the one that joins the group to
// what the groups before it solved. The groups are solved from the last of the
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
// (EngineState); at position 0 those of every vector are cleared first. The run's
// ReactionStored marks the entries this call stored; the others (a frame's end that no group
// reaches, an entry kept from another position) are not computed here. The forces and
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
// by vector, to rounding. Writes only the run's AltReactions and AltReactionStored, the
// entries it stored (both cleared at every call); AltReactionsSingular tells that the system
// was singular (a dead-centre position, a redundant model) and the reactions are left at 0.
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
// has no place in the plane, whatever its kind: StartNotPlaced.
ReactionCover ContourReactionCover(const CONTUR& contour, const Vector* table);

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
