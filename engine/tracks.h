#pragma once
// Tracks over the working cycle: for every position (and intermediate position) the model
// is solved and the end of every vector and every user point is stored in its track
// (VectorTracks, Points) and its track file; the extent of the mechanism over the cycle is
// kept in the plan settings, and each vector's track records how the vector moves (its
// motion kind, its fixed end and its length range) for the structure drawing.
#include <cstdint>

#include "engine/point_kinematics.h"
#include "model/model_record.h"
#include "model/tracks.h"
#include "model/vector_record.h"

// 1 while the run window plays the cycle continuously; ComputeTracks does nothing then.
extern int32_t ContinuousPlayActive;

// Smallest and largest projection (cos and sin of LoadAlpha[1] times LoadMag[1]) of the
// second-end reaction of the contour vectors met by the vector tracks. Never reset here.
extern double ReactionProjectionRange[2];

// Motion kinds kept in Point_K::RelatedNo of a vector track.
constexpr int MotionNotSeen = 0;   // not seen moving
constexpr int MotionMoving = 1;    // moving, constant length
constexpr int MotionLength = 2;    // length varying
// Fixed ends kept in Point_K::FixedEnd of a vector track.
constexpr int FixedNone = 0;
constexpr int FixedStart = 1;
constexpr int FixedEndPoint = 2;

// Runs the whole cycle of `model` on its vector table: fills the model's series, solves
// every position (every intermediate position of the intermediate model when
// CfgUseIntermediateArgs is 1) and records the vector and point tracks and
// PLAN_POL.Extent (reset at position 0). With mode 1 the plan view is then fitted
// (FitPlanView). CurrentPosition is restored; the table holds the last position solved.
// Returns at once while ContinuousPlayActive is set.
void ComputeTracks(MODEL& model, Vector* table, int mode);
// The same on the vector table of Model.
void ComputeTracks(MODEL& model, int mode);

// One solved position (model.CurrentPosition): the track of the end of every vector of
// every contour, its record in the track file, the extent and the motion classification.
// `flag` takes no part.
void ComputeVectorTracks(MODEL& model, Vector* table, int flag);
void ComputeVectorTracks(MODEL& model, int flag);

// One solved position: every user point below CfgPointCount re-reads its definition and,
// when it names a vector, gets its record at the position and widens the extent. With
// mode != 0 the point is computed in absolute Cartesian form whatever its display
// settings say (they are restored afterwards).
void ComputePointTracks(MODEL& model, Vector* table, int mode);
void ComputePointTracks(MODEL& model, int mode);

// For a contour with a relative start: adds its vectors in order to (x, y, z), up to and
// including its start vector, each failing vector with the length change its contour
// needs. z comes back 0 for a planar model. Any other contour leaves the point unchanged.
void ComputeContourVectorEnd(const MODEL& model, const Vector* table, int contour, double& x,
                             double& y, double& z);
void ComputeContourVectorEnd(const MODEL& model, int contour, double& x, double& y, double& z);
