#include "engine/tracks.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "engine/plan_extent.h"
#include "engine/position_walk.h"
#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "model/c_format.h"
#include "model/clamp_count.h"
#include "model/model_document.h"
#include "model/series.h"

namespace {

// The document's continuous-play flag, kept among its attached objects.
struct ContinuousPlayFlag {
  int32_t active = 0;
};

constexpr double kMoveTolerance = 1e-7;

std::string TrackName(const Arg9& track) { return SeriesPathFromField(track.FileName, sizeof track.FileName); }

// A track without a file name gets the name the model folder gives it ("%d.vc", "%d.pt").
void EnsureFileName(Arg9& track, int number, const char* extension) {
  if (track.FileName[0] != '\0') return;
  CFormatInto(track.FileName, "%d.%s", number, extension);
}

// The track file open for writing; a file open otherwise (or closed) is reopened read-write.
bool OpenForWriting(SeriesStore& store, Arg9& track) {
  if (PointRecState(store, track) == SeriesState::ReadWrite) return true;
  return PointRecOpen(store, track, SeriesReopen);
}

// X, Y, Z of record k of a track file, read without touching the track's channels.
bool ReadTrackXYZ(SeriesStore& store, Arg9& track, int k, double xyz[3]) {
  if (k < 0) return false;
  unsigned char buf[24];
  const int64_t at = int64_t{k} * kTrackRecordSize + 76;
  bool open;
  if (!SeriesFileReadOpen(store, &track, at, buf, sizeof buf, open) &&
      (open || !SeriesFileRead(store, &track, TrackName(track), at, buf, sizeof buf)))
    return false;
  for (int j = 0; j < 3; ++j) {
    double d;
    std::memcpy(&d, buf + 8 * j, sizeof d);
    xyz[j] = d;
  }
  return true;
}

void PrefetchChannels(const Point_K& track) {
  for (const Graf& c : track.Channels) __builtin_prefetch(&c.CurX, 1);
}

// What the tracks of one position work with.
struct TrackRun {
  ModelDocument& doc;
  SolveContext& ctx;
  EngineState& state;
  MODEL& model;
};

// X, Y, Z of record k of vector v's track.
bool VectorRecordXYZ(TrackRun& run, int v, int k, double xyz[3]) {
  return run.state.TrackRun.Get(v, k, xyz) || ReadTrackXYZ(run.ctx.Series(), run.doc.VectorTracks[v], k, xyz);
}

// Displacement of the end of vector v from record pos - 1 to record pos; zero when either
// is missing.
void RecordDisplacement(TrackRun& run, int v, int pos, double d[3]) {
  double before[3], now[3];
  d[0] = d[1] = d[2] = 0.0;
  if (!VectorRecordXYZ(run, v, pos - 1, before) || !VectorRecordXYZ(run, v, pos, now)) return;
  for (int j = 0; j < 3; ++j) d[j] = before[j] - now[j];
}

void WidenExtent(PLAN_POL& plan, const Arg9& track) {
  for (int j = 0; j < 3; ++j) {
    double lo = plan.Extent[2 * j], hi = plan.Extent[2 * j + 1];
    UpdateMinMax(track.Channels[ChannelX + j].CurY, lo, hi);
    plan.Extent[2 * j] = lo;
    plan.Extent[2 * j + 1] = hi;
  }
}

bool AllBelow(const double d[3]) {
  return std::fabs(d[0]) < kMoveTolerance && std::fabs(d[1]) < kMoveTolerance && std::fabs(d[2]) < kMoveTolerance;
}

// The vector's length is driven by an argument or sought by its contour.
bool LengthVaries(const MODEL& model, const CONTUR& contour, int v) {
  const int argCount = ClampCount(model.ArgCount, kModelArgCount);
  for (int i = 0; i < argCount; ++i)
    if (model.Args[i].VectorNo == v && model.Args[i].ParamKind == 0) return true;
  for (int s = 0; s < kUnknownSlotCount; ++s)
    if (contour.UnknownVector[s] == v && contour.UnknownKind[s] == 0) return true;
  return false;
}

// Motion classification of vector v's track at its place `en` in the walk.
void Classify(TrackRun& run, const TrackContourWalk::Entry& en, int pos, Point_K& T, const Vector& vec,
              bool firstThisCall) {
  const CONTUR& C = run.model.Contours[en.contour];
  const double r = vec.Value[0];
  if (pos == 0) {
    // Reset at the vector's first place of the position only, so that a vector whose
    // length one of its contours seeks stays "length varying" whatever contour lists it
    // last.
    if (firstThisCall) {
      T.RelatedNo = kMotionNotSeen;
      T.LengthRange[0] = T.LengthRange[1] = r;
      T.FixedEnd = kFixedNone;
    }
    if (LengthVaries(run.model, C, en.vector)) T.RelatedNo = kMotionLength;
    return;
  }
  if (T.RelatedNo == kMotionLength) {
    double lo = T.LengthRange[0], hi = T.LengthRange[1];
    UpdateMinMax(r, lo, hi);
    T.LengthRange[0] = lo;
    T.LengthRange[1] = hi;
  }
  // Start displacement: of the start vector's end for the first vector of a relatively
  // started contour, of the previous vector's end otherwise.
  double ds[3] = {0.0, 0.0, 0.0};
  const int from = en.k == 0 ? (C.StartMode != 0 ? C.StartVector : 0) : C.Vectors[en.k - 1];
  if (IsModelVector(from)) RecordDisplacement(run, from, pos, ds);
  double de[3] = {0.0, 0.0, 0.0};
  double before[3];
  if (VectorRecordXYZ(run, en.vector, pos - 1, before))
    for (int j = 0; j < 3; ++j) de[j] = T.Channels[ChannelX + j].CurY - before[j];
  if (AllBelow(ds) && AllBelow(de)) return;  // neither end moved: keeps its classification
  T.FixedEnd = kFixedNone;
  if (AllBelow(ds)) T.FixedEnd = kFixedStart;
  if (AllBelow(de)) T.FixedEnd = kFixedEndPoint;
  if (T.RelatedNo != kMotionLength) T.RelatedNo = kMotionMoving;
}

bool VectorTracksAt(TrackRun& run, const Vector* table, const TrackContourWalk& walk) {
  const int pos = run.model.CurrentPosition;
  bool(&done)[kVectorTableSize] = run.state.Seen;
  for (bool& d : done) d = false;
  bool ok = true;
  const std::vector<TrackContourWalk::Entry>& entries = walk.Entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const TrackContourWalk::Entry& en = entries[i];
    const int v = en.vector;
    // A track's channels lie a cache line or more apart, and the tracks of a large model
    // do not stay in the cache from one position to the next: ask for those of a coming
    // vector while this one is computed.
    if (i + 2 < entries.size()) PrefetchChannels(run.doc.VectorTracks[entries[i + 2].vector]);
    Point_K& T = run.doc.VectorTracks[v];
    T.Vector = v;
    T.CoordSystem = 0;
    T.CoordType = 0;
    const bool firstThisCall = !done[v];
    if (firstThisCall) {
      // Every place of the vector gives the same record: written once.
      EnsureFileName(T, v, "vc");
      // The values are computed even when the file cannot be opened (the extent needs
      // them); its write then fails and is a problem of the run.
      TrackRunRecords& records = run.state.TrackRun;
      const bool opened = (records.active && records.writable[v]) || OpenForWriting(run.ctx.Series(), T);
      if (records.active) records.writable[v] = opened;
      const bool written = ComputePointKinematics(run.ctx, T, walk, pos, run.doc.VectorTracks) && opened;
      if (written) run.state.TrackRun.Put(v, pos, T);
      ok = written && ok;
      done[v] = true;
    }
    WidenExtent(run.model.PlanOptions, T);
    const Vector& vec = table[v];
    Classify(run, en, pos, T, vec, firstThisCall);
    // The range starts at zero and only widens, so a vector's later places, a load of
    // magnitude zero (a projection of zero, or NaN) and a NaN magnitude leave it as it is.
    const double mag = vec.LoadMag[1], alpha = vec.LoadAlpha[1];
    if (firstThisCall && mag != 0.0 && !std::isnan(mag)) {
      double(&range)[2] = run.state.ReactionProjectionRange;
      UpdateMinMax(mag * std::cos(alpha), range[0], range[1]);
      UpdateMinMax(mag * std::sin(alpha), range[0], range[1]);
    }
  }
  return ok;
}

// `any` tells whether some point was computed. False when a record was not written.
bool PointTracksAt(TrackRun& run, const TrackContourWalk& walk, int mode, bool& any) {
  const int pos = run.model.CurrentPosition;
  any = false;
  bool ok = true;
  // A cycle reads the definitions at its first position only: all its positions see the
  // same ones, and reading a file per point and position cost many times the rest of the
  // point's track.
  TrackRunRecords& records = run.state.TrackRun;
  const bool readDefinitions = !records.active || !records.pointsRead;
  if (records.active) records.pointsRead = true;
  const int n = ClampCount(run.ctx.Settings.PointCount, kUserPointCount);
  for (int i = 0; i < n; ++i) {
    Point_K& P = run.doc.Points[i];
    if (readDefinitions) ReadPointDef(P, run.doc.Series(), i, "ptt", run.ctx.Host);
    if (P.Vector == 0) continue;
    const int32_t system = P.CoordSystem, type = P.CoordType;
    if (mode != 0) P.CoordSystem = P.CoordType = 0;
    EnsureFileName(P, i, "pt");
    const bool opened = OpenForWriting(run.ctx.Series(), P);
    ok = ComputePointKinematics(run.ctx, P, walk, pos, run.doc.VectorTracks) && opened && ok;
    any = true;
    WidenExtent(run.model.PlanOptions, P);
    if (mode != 0) {
      P.CoordSystem = system;
      P.CoordType = type;
    }
  }
  return ok;
}

void BuildWalk(TrackRun& run, const Vector* table) {
  // The vectors' sines and cosines are mostly those the solver just took.
  run.state.TrackWalk.Build(run.model.Tip_Mod, run.model.ContourCount, run.model.ContourOrder, run.model.Contours,
                            table, true, &run.state.Trig);
}

// One position of the cycle: solved, then its vector and point tracks. A position that is
// not computed writes nothing.
bool TracksAt(TrackRun& run, Vector* table, int mode) {
  if (!SolvePosition(run.ctx, run.model, table)) return false;
  TrackContourWalk& walk = run.state.TrackWalk;
  BuildWalk(run, table);
  bool ok = VectorTracksAt(run, table, walk);
  bool any = false;
  return PointTracksAt(run, walk, mode, any) && ok;
}

}  // namespace

void TrackRunRecords::Start() {
  active = true;
  pointsRead = false;
  for (auto& p : pos) p[0] = p[1] = -1;
  for (bool& w : writable) w = false;
}

void TrackRunRecords::Put(int v, int k, const Arg9& track) {
  if (!active) return;
  const int slot = pos[v][0] == k ? 0 : (pos[v][1] == k ? 1 : (pos[v][0] < pos[v][1] ? 0 : 1));
  pos[v][slot] = k;
  for (int j = 0; j < 3; ++j) xyz[v][slot][j] = track.Channels[ChannelX + j].CurY;
}

bool TrackRunRecords::Get(int v, int k, double out[3]) const {
  if (!active) return false;
  for (int slot = 0; slot < 2; ++slot)
    if (pos[v][slot] == k) {
      for (int j = 0; j < 3; ++j) out[j] = xyz[v][slot][j];
      return true;
    }
  return false;
}

bool ComputeVectorTracks(ModelDocument& doc, SolveContext& ctx, int /*flag*/) {
  TrackRun run{doc, ctx, ctx.State(), doc.Model};
  BuildWalk(run, doc.VectorTable());
  return VectorTracksAt(run, doc.VectorTable(), run.state.TrackWalk);
}

bool ComputePointTracks(ModelDocument& doc, SolveContext& ctx, int mode) {
  TrackRun run{doc, ctx, ctx.State(), doc.Model};
  TrackContourWalk& walk = run.state.TrackWalk;
  BuildWalk(run, doc.VectorTable());
  // The points' walk also leaves the break markers in the failing vectors' tracks (the
  // vector tracks of the position already hold the same when they were computed first).
  bool any = false;
  bool ok = PointTracksAt(run, walk, mode, any);
  if (any) ok = WriteBreakMarkers(ctx, walk, doc.Model.CurrentPosition, doc.VectorTracks) && ok;
  return ok;
}

int32_t& ContinuousPlayActive(ModelDocument& doc) { return doc.Attached<ContinuousPlayFlag>().active; }

namespace {

// The positions at which a run met a contour that did not close, was not computed or could not
// be computed (its series not read).
std::size_t CycleFaults(const RunProblems& problems) {
  std::size_t n = problems.NotComputed().size();
  for (const RunProblem& p : problems.Items())
    if (p.kind == ProblemKind::ContourNotClosed || p.kind == ProblemKind::ContourStartNotPlaced)
      n += p.positions.size();
  return n;
}

}  // namespace

bool ComputeTracks(ModelDocument& doc, SolveContext& ctx, int mode) {
  if (ContinuousPlayActive(doc) != 0) return true;
  MODEL& model = doc.Model;
  TrackRun run{doc, ctx, ctx.State(), model};
  const int32_t saved = model.CurrentPosition;
  bool ok = true;
  std::vector<std::string> unfilled;
  if (ctx.FillSeries && !ctx.FillSeries(model, unfilled)) {
    for (const std::string& name : unfilled) ctx.Problems.SeriesNotWritten(name, -1);
    ok = false;
  }
  run.state.TrackRun.Start();
  // The records of every track go to their files together at the end of the cycle.
  ctx.Series().HoldWrites();
  MODEL& intermediateModel = ctx.IntermediateModel ? *ctx.IntermediateModel : doc.Model_dop;
  Vector* table = doc.VectorTable();
  const int n = ClampCount(model.PositionCount, kMaxPositionCount);
  // The extent of the plan is measured anew from the first position.
  if (n > 0)
    for (int j = 0; j < 6; ++j) model.PlanOptions.Extent[j] = 0.0;
  MODEL* intermediate = ctx.Settings.UseIntermediateArgs == 1 ? &intermediateModel : nullptr;
  const std::size_t faultsBefore = CycleFaults(ctx.Problems);
  WalkPositions(model, intermediate, [&](int, int) { ok = TracksAt(run, table, mode) && ok; });
  // Every contour closed at every position: what said the model does not close goes.
  if (ctx.Host && CycleFaults(ctx.Problems) == faultsBefore) ctx.Host->CycleCloses();
  run.state.TrackRun.active = false;
  std::vector<std::string> unwritten;
  if (!ctx.Series().ReleaseWrites(&unwritten)) {
    for (const std::string& name : unwritten) ctx.Problems.SeriesNotWritten(name, -1);
    ok = false;
  }
  model.CurrentPosition = saved;
  return ok;
}

void ComputeContourVectorEnd(const MODEL& model, const Vector* table, int contour, double& x, double& y, double& z) {
  if (contour < 1 || contour > kMaxContourNumber) return;
  const CONTUR& C = model.Contours[contour];
  if (C.StartMode == 0) return;
  const bool spatial = model.Tip_Mod != 0;
  double lo = 0, hi = 0;  // AddPolar with keep 1 widens nothing
  auto add = [&](double length, double alpha, double beta) {
    if (!spatial) {
      AddPolar(1, x, y, x, y, length, alpha, lo, hi, lo, hi);
      return;
    }
    double h = 0;
    AddPolar(1, h, y, 0.0, y, length, alpha, lo, hi, lo, hi);
    AddPolar(1, x, z, x, z, h, beta, lo, hi, lo, hi);
  };
  const int count = ClampCount(C.VectorCount, kContourVectorMax);
  for (int k = 0; k < count; ++k) {
    const int v = C.Vectors[k];
    if (!IsModelVector(v)) continue;
    const Vector& vec = table[v];
    add(vec.Value[0], vec.Value[1], vec.Value[2]);
    if (C.Failure.Broken != 0 && C.Failure.Vector == v) add(C.Failure.LengthChange, vec.Value[1], vec.Value[2]);
    if (v == C.StartVector) break;
  }
  if (!spatial) z = 0.0;
}
