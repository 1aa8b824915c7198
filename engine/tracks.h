#pragma once
// Tracks over the working cycle: for every position (and intermediate position) the model
// is solved and the end of every vector and every user point is stored in its track
// (the document's VectorTracks and Points) and its track file; the extent of the mechanism
// over the cycle is kept in the plan settings, and each vector's track records how the
// vector moves (its motion kind, its fixed end and its length range) for the structure
// drawing.
#include <cstdint>

#include "engine/point_kinematics.h"
#include "model/model_record.h"
#include "model/tracks.h"
#include "model/vector_record.h"

class ModelDocument;
class SolveContext;

// 1 while the run window plays the document's cycle continuously; ComputeTracks does nothing
// then. The document owns the flag (ModelDocument::Attached: 0 for a new document, so two
// documents share nothing): the run window sets it when it starts playing and clears it when
// it stops, as the main window's stop of the run window does; every run of the document reads it.
int32_t& ContinuousPlayActive(ModelDocument& doc);

// Motion kinds kept in Point_K::RelatedNo of a vector track.
constexpr int kMotionNotSeen = 0;  // not seen moving
constexpr int kMotionMoving = 1;   // moving, constant length
constexpr int kMotionLength = 2;   // length varying
// Fixed ends kept in Point_K::FixedEnd of a vector track.
constexpr int kFixedNone = 0;
constexpr int kFixedStart = 1;
constexpr int kFixedEndPoint = 2;

// X, Y, Z of the records a whole-cycle run has written to the vector tracks, for the two
// latest positions of each vector, so the run reads back its own records from memory.
// Outside a run (and for records the run has not written) the files are read.
// A run also notes which vector tracks it has opened for writing: nothing closes them
// before the run ends.
struct TrackRunRecords {
  bool active = false;
  // The user points' definitions were read at the cycle's first position.
  bool pointsRead = false;
  int pos[kVectorTableSize][2];
  double xyz[kVectorTableSize][2][3];
  bool writable[kVectorTableSize];

  void Start();
  void Put(int v, int k, const Arg9& track);
  bool Get(int v, int k, double out[3]) const;
};

// Runs the whole cycle of the document's model on its vector table within the run `ctx`
// (a context of the document): fills the model's series, solves every position (every
// intermediate position of the intermediate model when the run's UseIntermediateArgs is 1)
// and records the vector and point tracks and PLAN_POL.Extent (reset at position 0); mode 1
// computes the user points in absolute Cartesian form (ComputePointTracks). The view is not
// fitted here: a plan fits it to the extent (FitPlanView, plan/calc/fit_plan_view.h).
// CurrentPosition is restored; the table holds the last position solved. A position that is
// not computed writes no track record; series that could not be filled, read or written and
// track records not written are problems of the run. True when every position was computed
// and every record written.
// Returns true at once while ContinuousPlayActive is set.
[[nodiscard]] bool ComputeTracks(ModelDocument& doc, SolveContext& ctx, int mode);

// One solved position (doc.Model.CurrentPosition): the track of the end of every vector of
// every contour, its record in the track file, the extent and the motion classification.
// `flag` takes no part. False when a record was not written (a problem of the run).
bool ComputeVectorTracks(ModelDocument& doc, SolveContext& ctx, int flag);

// One solved position: every user point below the run's PointCount re-reads its
// definition (a cycle of ComputeTracks reads them at its first position only) and, when it
// names a vector, gets its record at the position and widens the extent. With mode != 0 the
// point is computed in absolute Cartesian form whatever its display settings say (they are
// restored afterwards). False when a record was not written.
bool ComputePointTracks(ModelDocument& doc, SolveContext& ctx, int mode);

// For a contour with a relative start: adds its vectors in order to (x, y, z), up to and
// including its start vector, each failing vector with the length change its contour
// needs. z comes back 0 for a planar model. Any other contour leaves the point unchanged.
void ComputeContourVectorEnd(const MODEL& model, const Vector* table, int contour, double& x, double& y, double& z);
