#pragma once
// The names of the reactions and the pins that vectors of one body share. The force analysis
// stores for each vector the force on that vector at its start and at its end (Vector.LoadMag,
// LoadAlpha). A link drawn as several vectors, tied by rigid angle links, balances each of
// them apart: where two of them meet at one pin each entry is a share, and only their sum is
// the force of the pin's bearing. Every table, plan and graph that shows the reactions names
// them and their pins from here.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/reactions.h"
#include "model/contour_record.h"
#include "model/vector_record.h"

// The vector across hinge `hinge` of `vector` (0 its start, 1 its end): its neighbour before or
// after it in the first contour of the solving order that holds it, the last and the first
// vector of a contour being neighbours; 0 when no contour holds it or the hinge is not 0 or 1.
int ReactionNeighbour(int contourCount, const int32_t* contourOrder, const CONTUR* contours, int vector, int hinge);

// One share of a pin: the force on end `hinge` of `vector`, named after `neighbour`.
struct PinShare {
  int vector = 0;
  int hinge = 0;
  int neighbour = 0;
};

// A pin where vectors of one body meet, at a solved position: its point (m) and its shares,
// ordered by vector and hinge. Its force is the sum of the shares' forces.
struct SharedPin {
  double point[3] = {0, 0, 0};
  std::vector<PinShare> shares;

  bool Holds(int vector, int hinge) const;
};

// The name of a pin's force: its shares' names joined by "+" ("R4-3+R8-5").
std::string PinName(const SharedPin& pin);

// The pins of the solved position in `table`. Vectors are one body when one's alpha follows
// another's by a " + " or " - " link, through chains of such links. A pin is a point where
// ends of two or more vectors of one body meet (from the walk of the contours in solving order,
// each vector where the walk first reaches it, within 1e-6 of the sum of their lengths) and a
// vector of another body or of the frame joins one of them there in a contour: ends that only
// meet one another inside the body are a bend of the link, no pin. A pin is given only when the
// force analysis computes the reactions of all its vectors. `spatial` is the model type.
std::vector<SharedPin> FindSharedPins(int spatial, int contourCount, const int32_t* contourOrder,
                                      const CONTUR* contours, const Vector* table);

// A planar force as the reactions are stored: its magnitude and its direction angle (rad,
// 0 to 2 pi).
struct PinForce {
  double mag = 0;
  double alpha = 0;
};

// The force of a pin: the vector sum of its shares, from the records of the group method or
// from the results of the second method.
PinForce PinForceOf(const SharedPin& pin, const Vector* table);
PinForce PinForceOf(const SharedPin& pin, const AltReaction* alt);

struct MechanismReading;
class SolveContext;

// Whether end `end` of `vector` is a weld of the reading (MechanismReading::weld): vectors of
// one link meet there at no joint, and the vector's reaction entry there is a force inside the
// link, no pair's.
bool WeldEnd(const MechanismReading& m, int vector, int end);

// The reading the force analysis of run `ctx` made last; none before it computed a position.
const MechanismReading* LastReading(const SolveContext& ctx);

struct MODEL;
// The reading of run `ctx`'s mechanism: the last one its force analysis made, or else read now
// from the solved position in `table` and the model's loads, kept in the run. None for a spatial
// model, whose reactions are not computed.
const MechanismReading* ReadingAt(SolveContext& ctx, const MODEL& model, const Vector* table);
