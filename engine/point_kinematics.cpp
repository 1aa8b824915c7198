#include "engine/point_kinematics.h"

#include <cmath>

#include "engine/engine_state.h"
#include "engine/solve_context.h"

namespace {

// Abscissas of channels 0-3 of a vector's own track at entry en: the break point and the
// change when its contour failed there, else 0. The break point is the end held in the
// track moved by the change along the vector.
void SetBreakAbscissas(double (&breakPoint)[kModelContourCount][3], Arg9& track, const TrackContourWalk::Entry& en,
                       bool spatial, const Vector& vec) {
  if (!en.broken) {
    for (int j = 0; j < 4; ++j) track.Channels[j].CurX = 0.0;
    return;
  }
  const double dl = en.change;
  const double a = vec.Value[1], b = vec.Value[2];
  double B[3] = {track.Channels[ChannelX].CurY, track.Channels[ChannelY].CurY, track.Channels[ChannelZ].CurY};
  if (!spatial) {
    B[0] += dl * std::cos(a);
    B[1] += dl * std::sin(a);
  } else {
    B[1] += dl * std::sin(a);
    B[0] += dl * std::cos(a) * std::cos(b);
    B[2] += dl * std::cos(a) * std::sin(b);
  }
  for (int j = 0; j < 3; ++j) {
    track.Channels[j].CurX = B[j];
    breakPoint[en.contour][j] = B[j];
  }
  track.Channels[3].CurX = dl;
}

// Writes the track's record at pos; a record not written is a problem of the run.
bool WriteTrackRecord(SolveContext& ctx, Arg9& track, int pos) {
  if (PointRecWrite(ctx.Series(), track, SeriesOpPut, pos, 0)) return true;
  ctx.Problems.SeriesNotWritten(SeriesPathFromField(track.FileName, sizeof track.FileName), pos);
  return false;
}

}  // namespace

void SetTrackValues(Arg9& track, const TrackMotion& m) {
  for (int j = 0; j < 3; ++j) {
    track.Channels[ChannelX + j].CurY = m.p[j];
    track.Channels[ChannelVx + j].CurY = m.v[j];
    track.Channels[ChannelWx + j].CurY = m.a[j];
  }
}

bool ComputePointKinematics(SolveContext& ctx, Point_K& P, const TrackContourWalk& walk, int pos,
                            Point_K* vectorTracks) {
  const int e = walk.TrackEntry(P.Vector);
  if (e < 0) {
    // Not on any walked contour: the record is written with what the point holds.
    return !walk.Entries().empty() && WriteTrackRecord(ctx, P, pos);
  }
  for (Graf& c : P.Channels) c.CurX = pos;
  const bool ownTrack = vectorTracks && &P == &vectorTracks[P.Vector];
  const double offset[3] = {P.Offset[0], P.Offset[1], P.Offset[2]};
  SetTrackValues(P, ownTrack ? walk.End(e) : walk.OffsetPoint(e, offset));
  if (ownTrack) {
    // Channels 0-3 of a vector's own track carry the marker of the last contour that
    // failed to close at the vector, else 0.
    const int b = walk.BreakEntry(P.Vector);
    SetBreakAbscissas(ctx.State().ContourBreakPoint, P, walk.Entries()[b >= 0 ? b : e], walk.Spatial(),
                      walk.Table()[P.Vector]);
  }
  return WriteTrackRecord(ctx, P, pos);
}

bool WriteBreakMarkers(SolveContext& ctx, const TrackContourWalk& walk, int pos, Point_K* vectorTracks) {
  bool ok = true;
  for (const TrackContourWalk::Entry& en : walk.Entries()) {
    if (!en.broken) continue;
    Point_K& t = vectorTracks[en.vector];
    SetBreakAbscissas(ctx.State().ContourBreakPoint, t, en, walk.Spatial(), walk.Table()[en.vector]);
    ok = WriteTrackRecord(ctx, t, pos) && ok;
  }
  return ok;
}
