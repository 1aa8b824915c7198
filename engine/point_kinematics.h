#pragma once
// Motion of points of the mechanism at a solved position, stored in their tracks: every
// vector end and every user point (a vector end plus an offset vector turning with the
// vector), composed along the contours in solving order from each contour's start point
// by one walk (engine/point_motion.h).
#include <cstdint>

#include "engine/point_motion.h"
#include "model/contour_record.h"
#include "model/model_record.h"
#include "model/tracks.h"
#include "model/units.h"
#include "model/vector_record.h"

class SolveContext;

// Writes the motion into the nine channels (current y) of a track.
void SetTrackValues(Arg9& track, const TrackMotion& m);

// Stores point P at position pos from a walk of that position: P's nine channel values and
// abscissas (pos; for the track of a vector itself, channels 0-3 carry 0 or, when its
// contour failed to close there, the break point and the length change), then P's record
// at pos. A point whose vector is in no walked contour keeps its values; its record is
// still written when the walk holds any vector. `vectorTracks` (501, by vector number) tells
// a vector's own track from a user point. Records go to the run's series store and the
// break points to its ContourBreakPoint. True when the record was written; a record not
// written is a problem of the run.
bool ComputePointKinematics(SolveContext& ctx, Point_K& P, const TrackContourWalk& walk, int pos,
                            Point_K* vectorTracks);

// Writes the break marker of every contour of the walk that failed to close into the
// failing vector's track: abscissas of channels 0-2 = the break point (the end in the
// track moved by the change along the vector), of channel 3 = the change; the record at
// pos is written. Fills the run's ContourBreakPoint. False when a record was not written (a
// problem of the run).
bool WriteBreakMarkers(SolveContext& ctx, const TrackContourWalk& walk, int pos, Point_K* vectorTracks);
