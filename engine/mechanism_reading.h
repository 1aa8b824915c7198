#pragma once
// The mechanism that a model's planar contours describe, read from the model whatever the
// order, direction and start in which each contour lists its vectors: its bodies, the joints
// between them and the body that carries the loads of each vector. The force analysis computes
// every reaction from this reading, so that a mechanism written another way gives the same
// forces.
//
// - Points: the ends of vectors that meet, the end of each vector of a contour being the start
//   of the next; a contour started at the end of a vector starts there; the ends of the vectors
//   of one body, and the fixed points, that lie at one place are one point.
// - Bodies: the frame (body 0: the vectors at rest, the fixed starts of contours), and the
//   vectors of constant length that keep their angle to one another (their alpha follows one
//   another's by a " + " or " - " link, or none of them turns) and meet at their points.
// - A vector whose length changes is a slide along its own direction between the body that
//   its angle turns with (the guide) and the body at its other end. Its loads stand at fixed
//   distances from its start and go with the body that its start moves with: the guide, a
//   slider turning with the guide there, or, where the body at its start turns apart from it
//   (a rod pinned there, sliding in a barrel at its end), a body of its own, the rod. The slide
//   takes a force across the vector and a couple between a slider and its guide, a force
//   across the vector alone where the body at its end turns apart from the guide (a pin in a
//   slot); where an argument drives the length, a force along it as well.
// - Pins: a point where two or more bodies meet; each body beyond the first (the frame where
//   it is there) is joined to the first by a force of two components.
// - A body whose angle no contour determines and that turns is driven: a moment of its own
//   balances it.
#include <bitset>
#include <cstdint>
#include <vector>

#include "engine/point_motion.h"
#include "model/contour_record.h"
#include "model/loads.h"
#include "model/model_record.h"
#include "model/vector_record.h"

struct MechanismReading {
  static constexpr int kFrame = 0;

  enum class Part : uint8_t {
    None,    // in no contour that is read
    Member,  // a vector of constant length of a body
    Slide,   // a vector whose length changes: a slide; `body` carries its loads
  };
  struct VectorPart {
    Part part = Part::None;
    int body = -1;
    // The body whose reaction entries the vector holds: its own; for a slide whose loads go
    // with the slider at its start, the guide at its end, as the guide's vector under the
    // slider.
    int entries = -1;
    int point[2] = {-1, -1};  // the point of each end
  };
  struct Body {
    std::vector<int> vectors;  // its members, and the slides whose loads it carries
    bool driven = false;
  };
  enum class JointKind : uint8_t {
    Pin,        // two components at `point`
    Slide,      // a force across `vector` at its end and a couple between slider and guide
    PinInSlot,  // a force across `vector` at its end
  };
  // A joint: its force acts on body `on` and, reversed, on body `other`. A slide's or a pin
  // in a slot's force acts at the end `end` of its vector, `point`: the slider's end, or the
  // guide's where the slider is the vector's own rod; `on` is the slider, `other` the guide.
  // `axial`: an argument drives the slide's length, which takes a force along it too.
  struct Joint {
    JointKind kind = JointKind::Pin;
    int on = 0, other = 0;
    int point = -1;
    int vector = 0, end = 0;
    bool axial = false;
  };

  bool read = false;  // false: the mechanism could not be read (see `unread`)
  std::vector<VectorPart> parts = std::vector<VectorPart>(kVectorTableSize);
  std::vector<Body> bodies;
  std::vector<Joint> joints;
  // A (vector, end) of each point, by which its place is found in a walk.
  std::vector<std::pair<int, int>> pointEnd;
  std::vector<bool> fixedPoint;  // a point of the frame
  // The contours (by number) that take part, and those whose vectors the reading cannot place
  // in the mechanism (a contour whose start nothing places, a spatial contour, a vector that
  // slides on nothing).
  std::bitset<kModelContourCount> contoursRead, unread;
};

// Reads the mechanism of the contours of the solving order from the model's vector table,
// the arguments that drive lengths and angles (`drivenLength`, `drivenAngle`; a table filled
// by hand, with none marked, takes a parameter that is no contour's unknown and has a rate or
// an acceleration as driven), the vectors that carry a mass, a force or a moment (`loaded`)
// and the walk of a solved position (where ends meet, which points are at rest). Contours
// listed twice count once.
MechanismReading ReadMechanism(int contourCount, const int32_t* contourOrder, const CONTUR* contours,
                               const Vector* table, const std::bitset<kVectorTableSize>& drivenLength,
                               const std::bitset<kVectorTableSize>& drivenAngle,
                               const std::bitset<kVectorTableSize>& loaded, const BasicContourWalk<long double>& walk);

class SolveContext;
namespace reaction_detail {
struct Vec2;
}

// The reaction entries (2 v + end) of the vectors of the bodies marked in `bodies` and of the
// frame, from the forces on each moving body at its points (`atPoints`, by body and point):
// the entries of a body's vectors at a point add up to the body's force there, and each vector
// balances its own loads by its two entries, taken from the ends that only one vector of the
// body reaches inward (of a loop of vectors, a link drawn forward and back, the first takes
// the whole force at its start); then the frame's, as FrameEntries has them. `stored` marks
// the entries that hold a force.
void ReadingEntries(SolveContext& ctx, Dinam& modelLoads, int position, const BasicContourWalk<long double>& walk,
                    Vector* table, const MechanismReading& m, int contourCount, const int32_t* contourOrder,
                    const CONTUR* contours, const std::vector<std::vector<reaction_detail::Vec2>>& atPoints,
                    const std::vector<char>& bodies, std::vector<reaction_detail::Vec2>& entry,
                    std::vector<char>& stored);

// The reaction entries of the frame's vectors (2 v + end) from those of the moving vectors
// (`stored` marks the entries that hold a force): where the frame meets moving bodies (at its
// fixed points and at the slides it guides) each end of a moving vector there is balanced by
// the first vector of the frame that follows or precedes it in a contour of the solving
// order, or else by another vector of the frame there; the entry of another vector of the
// frame that follows or precedes it there is not computed (the pivot's force stands once). So
// the entries of the frame at a point add up to the force of the bodies there, however the
// contours list them.
void FrameEntries(const MechanismReading& m, int contourCount, const int32_t* contourOrder, const CONTUR* contours,
                  std::vector<reaction_detail::Vec2>& entry, std::vector<char>& stored);

// The reading of a run's mechanism at its solved position: the driven lengths and angles are
// those of the arguments of the run's document's model and intermediate model (none for a
// run over a table filled by hand), the loads those of `modelLoads` and the table's masses.
MechanismReading ReadRunMechanism(SolveContext& ctx, const Dinam& modelLoads, int contourCount,
                                  const int32_t* contourOrder, const CONTUR* contours, const Vector* table,
                                  const BasicContourWalk<long double>& walk);
