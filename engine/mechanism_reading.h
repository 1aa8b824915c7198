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
// - Bodies: the vectors of constant length that keep their angle to one another (their alpha
//   follows one another's by a " + " or " - " link, or none of them turns) and meet at their
//   points; the frame (body 0) is the bodies of fixed angle that hold a fixed point (a contour
//   started at a given point, or laid off from the end of a vector of the frame).
// - A vector whose length changes is a slide along its own direction between the body that
//   its angle turns with (the guide) and the body at its other end. Its loads stand at fixed
//   distances from its start and go with the body that its start moves with: the guide, a
//   slider turning with the guide there, or, where the body at its start turns apart from it
//   (a rod pinned there, sliding in a barrel at its end) and the vector carries loads, a body
//   of its own, the rod. The slide takes a force across the vector and a couple between a
//   slider and its guide, a force across the vector alone where the body at the slider's end
//   turns apart from the guide (a pin in a slot, the vector being the guide's under it); where
//   an argument drives the length, a force along it as well. The force acts at the slider's
//   end of the vector, or at the guide's where the slider is the vector's own rod.
// - Pins: a point where two or more bodies meet; each body beyond the first (the frame where
//   it is there) is joined to the first by a force of two components.
// - A body whose angle no contour determines and that turns is driven: a moment of its own
//   balances it.
#include <bitset>
#include <cstdint>
#include <functional>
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
  // The vectors it places (a member or a slide of a body), in the order the walk meets them;
  // an entry (2 i + end) of vector vectors[i] stands for the force on that vector at that end.
  std::vector<int> vectors;
  std::vector<int> indexOf = std::vector<int>(kVectorTableSize, -1);  // by vector number
  std::vector<int> walkEntry;  // by index: the vector's first entry in the walk it was read from
  // By body: the indexes of the vectors whose entries it holds.
  std::vector<std::vector<int>> holds;
  // The places where a body holds the end of a vector (a body at one of its points), numbered:
  // that of each entry (by entry index), of each joint's two bodies at its point (-1 for the
  // frame, which balances nothing), and of the slider at the start of a slide whose entries are
  // its guide's (-1 for another vector).
  int placeCount = 0;
  std::vector<int> entryPlace;
  std::vector<char> shared;  // by body: whether the ends of two of its vectors meet at a place
  std::vector<std::pair<int, int>> jointPlaces;
  std::vector<int> slidePlace;
  // By entry index: the end of a vector where it meets only vectors of its own body, with no
  // joint there (a weld of a link drawn as several vectors, or a bend of the frame). Its
  // entry is a force inside one body, no kinematic pair's reaction.
  std::vector<char> weld;
  // Where the frame meets moving bodies (its fixed points, the slides it guides): the entries
  // of the frame there, and for each entry of a moving vector there the entry of the frame
  // that balances it (the first vector of the frame that follows or precedes it in a contour
  // of the solving order, or else another vector of the frame at that point).
  std::vector<int> frameEntries;
  std::vector<std::pair<int, int>> frameTakes;
  std::vector<VectorPart> parts = std::vector<VectorPart>(kVectorTableSize);
  std::vector<Body> bodies;
  std::vector<Joint> joints;
  std::vector<std::vector<int>> bodyJoints;  // by body: the joints it takes part in
  // The structural groups, in the order they join the frame: each the fewest moving bodies
  // whose balances give the forces of the joints between them and with the frame or the
  // bodies of earlier groups (and the moment of a driven body): a driven crank alone, a dyad,
  // a rocker with a pin in a slot, a triad. `groupOf`, by body: its group, -1 for the frame and
  // a body that no group joins on (its forces are not determined by groups).
  struct Group {
    std::vector<int> bodies, joints;
  };
  std::vector<Group> groups;
  std::vector<int> groupOf;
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
struct Dinam;
namespace reaction_detail {
struct Vec2;
}

// The entries of the vectors of the bodies marked in `bodies` and of the frame (by the
// reading's entry indexes), from the force on each body at each place where it holds a vector's
// end (`atPlaces`, by MechanismReading's place numbers) and the resultant of each vector's loads
// (`loads`, by index, of the vectors whose entries are their own body's): the entries of a
// body's vectors at a point add up to the body's force there, and each vector balances its own
// loads by its two entries, taken from the ends that only one vector of the body reaches inward
// (of a loop of vectors, a link drawn forward and back, the first takes the whole force at its
// start); then the frame's, as FrameEntries has them. `stored` marks the entries that hold a
// force. `atPlaces` is used up; `ends` is working storage.
void ReadingEntries(const MechanismReading& m, std::vector<reaction_detail::Vec2>& atPlaces,
                    const std::vector<reaction_detail::Vec2>& loads, const std::vector<char>& bodies,
                    std::vector<reaction_detail::Vec2>& entry, std::vector<char>& stored, std::vector<int>& ends);

// The resultant of each vector's loads (`loadForce`, by index) as ReadingEntries takes it
// (`loads`: those of the vectors whose entries are their own body's), and, added to
// `atPlaces`, the loads a slide whose entries are its guide's hands to the slider at its start.
void BodyForces(const MechanismReading& m, const std::vector<reaction_detail::Vec2>& loadForce,
                std::vector<reaction_detail::Vec2>& loads, std::vector<reaction_detail::Vec2>& atPlaces);

// The reaction entries of the frame's vectors (by the reading's entry indexes) from those of
// the moving vectors (`stored` marks the entries that hold a force), as `frameTakes` pairs them:
// the entry of another vector of the frame that follows or precedes a moving vector at the
// same point is not computed (the pivot's force stands once). So the entries of the frame at
// a point add up to the force of the bodies there, however the contours list them.
void FrameEntries(const MechanismReading& m, std::vector<reaction_detail::Vec2>& entry, std::vector<char>& stored);

// Calls `visit` with the vector and the kind of each argument of the run's document's model
// and intermediate model; false, calling nothing, for a run over no document.
bool VisitRunArguments(const SolveContext& ctx, const std::function<void(int vector, int kind)>& visit);

// The reading of a run's mechanism at its solved position: the driven lengths and angles are
// those of the arguments of the run's document's model and intermediate model (none for a
// run over a table filled by hand), the loads those of `modelLoads` and the table's masses.
// Kept in the run (EngineState::Reading) and read again only when what it is made of changes;
// the reference stands until the next call.
const MechanismReading& ReadRunMechanism(SolveContext& ctx, const Dinam& modelLoads, int contourCount,
                                         const int32_t* contourOrder, const CONTUR* contours, const Vector* table,
                                         const BasicContourWalk<long double>& walk);
