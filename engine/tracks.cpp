#include "engine/tracks.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/fit_plan_view.h"
#include "engine/solve_position.h"
#include "model/config_ini.h"
#include "model/model_data.h"
#include "model/series.h"

int32_t ContinuousPlayActive = 0;
double ReactionProjectionRange[2] = {0.0, 0.0};

namespace {

constexpr double MoveTolerance = 1e-7;

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A track without a file name gets the name the model folder gives it ("%d.vc", "%d.pt").
void EnsureFileName(Arg9& track, int number, const char* extension) {
    if (track.FileName[0] != '\0') return;
    std::snprintf(track.FileName, sizeof track.FileName, "%d.%s", number, extension);
}

// The track file open for writing; a file open otherwise (or closed) is reopened read-write.
void OpenForWriting(Arg9& track) {
    if (PointRecState(track) != SeriesState::ReadWrite) PointRecOpen(track, SeriesReopen);
}

// X, Y, Z of record k of a track file, read without touching the track's channels.
bool ReadTrackXYZ(Arg9& track, int k, double xyz[3]) {
    if (k < 0) return false;
    unsigned char buf[24];
    const std::string path = SeriesPathFromField(track.FileName, sizeof track.FileName);
    if (!SeriesFileRead(&track, path, int64_t{k} * TrackRecordSize + 76, buf, sizeof buf)) return false;
    for (int j = 0; j < 3; ++j) {
        double d;
        std::memcpy(&d, buf + 8 * j, sizeof d);
        xyz[j] = d;
    }
    return true;
}

// X, Y, Z of the records a whole-cycle run has written to the vector tracks, for the two
// latest positions of each vector, so the run reads back its own records from memory.
// Outside a run (and for records the run has not written) the files are read.
struct RunRecords {
    bool active = false;
    int pos[VectorTableSize][2];
    double xyz[VectorTableSize][2][3];

    void Start() {
        active = true;
        for (auto& p : pos) p[0] = p[1] = -1;
    }
    void Put(int v, int k, const Arg9& track) {
        if (!active) return;
        int slot = pos[v][0] == k ? 0 : (pos[v][1] == k ? 1 : (pos[v][0] < pos[v][1] ? 0 : 1));
        pos[v][slot] = k;
        for (int j = 0; j < 3; ++j) xyz[v][slot][j] = track.Channels[ChannelX + j].CurY;
    }
    bool Get(int v, int k, double out[3]) const {
        if (!active) return false;
        for (int slot = 0; slot < 2; ++slot)
            if (pos[v][slot] == k) {
                for (int j = 0; j < 3; ++j) out[j] = xyz[v][slot][j];
                return true;
            }
        return false;
    }
};

RunRecords& Run() {
    static RunRecords run;
    return run;
}

// X, Y, Z of record k of vector v's track.
bool VectorRecordXYZ(int v, int k, double xyz[3]) {
    return Run().Get(v, k, xyz) || ReadTrackXYZ(VectorTracks[v], k, xyz);
}

// Displacement of the end of vector v from record pos - 1 to record pos; zero when either
// is missing.
void RecordDisplacement(int v, int pos, double d[3]) {
    double before[3], now[3];
    d[0] = d[1] = d[2] = 0.0;
    if (!VectorRecordXYZ(v, pos - 1, before) || !VectorRecordXYZ(v, pos, now)) return;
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
    return std::fabs(d[0]) < MoveTolerance && std::fabs(d[1]) < MoveTolerance &&
           std::fabs(d[2]) < MoveTolerance;
}

// The vector's length is driven by an argument or sought by its contour.
bool LengthVaries(const MODEL& model, const CONTUR& contour, int v) {
    const int argCount = Clamp(model.ArgCount, 0, ModelArgCount);
    for (int i = 0; i < argCount; ++i)
        if (model.Args[i].VectorNo == v && model.Args[i].ParamKind == 0) return true;
    for (int s = 0; s < UnknownSlotCount; ++s)
        if (contour.UnknownVector[s] == v && contour.UnknownKind[s] == 0) return true;
    return false;
}

// Motion classification of vector v's track at its place `en` in the walk.
void Classify(const MODEL& model, const ContourWalk::Entry& en, int pos, Point_K& T,
              const Vector& vec, bool firstThisCall) {
    const CONTUR& C = model.Contours[en.contour];
    const double r = vec.Value[0];
    if (pos == 0) {
        // Reset at the vector's first place of the position only, so that a vector whose
        // length one of its contours seeks stays "length varying" whatever contour lists it
        // last.
        if (firstThisCall) {
            T.RelatedNo = MotionNotSeen;
            T.LengthRange[0] = T.LengthRange[1] = r;
            T.FixedEnd = FixedNone;
        }
        if (LengthVaries(model, C, en.vector)) T.RelatedNo = MotionLength;
        return;
    }
    if (T.RelatedNo == MotionLength) {
        double lo = T.LengthRange[0], hi = T.LengthRange[1];
        UpdateMinMax(r, lo, hi);
        T.LengthRange[0] = lo;
        T.LengthRange[1] = hi;
    }
    // Start displacement: of the start vector's end for the first vector of a relatively
    // started contour, of the previous vector's end otherwise.
    double ds[3] = {0.0, 0.0, 0.0};
    const int from = en.k == 0 ? (C.StartMode != 0 ? C.StartVector : 0) : C.Vectors[en.k - 1];
    if (from >= 1 && from <= MaxVectorNumber) RecordDisplacement(from, pos, ds);
    double de[3] = {0.0, 0.0, 0.0};
    double before[3];
    if (VectorRecordXYZ(en.vector, pos - 1, before))
        for (int j = 0; j < 3; ++j) de[j] = T.Channels[ChannelX + j].CurY - before[j];
    if (AllBelow(ds) && AllBelow(de)) return;  // neither end moved: keeps its classification
    T.FixedEnd = FixedNone;
    if (AllBelow(ds)) T.FixedEnd = FixedStart;
    if (AllBelow(de)) T.FixedEnd = FixedEndPoint;
    if (T.RelatedNo != MotionLength) T.RelatedNo = MotionMoving;
}

void VectorTracksAt(MODEL& model, const Vector* table, const ContourWalk& walk) {
    const int pos = model.CurrentPosition;
    static bool done[VectorTableSize];
    for (bool& d : done) d = false;
    for (const ContourWalk::Entry& en : walk.Entries()) {
        const int v = en.vector;
        Point_K& T = VectorTracks[v];
        T.Vector = v;
        T.CoordSystem = 0;
        T.CoordType = 0;
        const bool firstThisCall = !done[v];
        if (firstThisCall) {
            // Every place of the vector gives the same record: written once.
            EnsureFileName(T, v, "vc");
            OpenForWriting(T);
            if (ComputePointKinematics(T, walk, pos, VectorTracks)) Run().Put(v, pos, T);
            done[v] = true;
        }
        WidenExtent(model.PlanOptions, T);
        const Vector& vec = table[v];
        Classify(model, en, pos, T, vec, firstThisCall);
        const double mag = vec.LoadMag[1], alpha = vec.LoadAlpha[1];
        UpdateMinMax(mag * std::cos(alpha), ReactionProjectionRange[0], ReactionProjectionRange[1]);
        UpdateMinMax(mag * std::sin(alpha), ReactionProjectionRange[0], ReactionProjectionRange[1]);
    }
}

// Returns true when some point was computed.
bool PointTracksAt(MODEL& model, const ContourWalk& walk, int mode) {
    const int pos = model.CurrentPosition;
    bool any = false;
    const int n = Clamp(CfgPointCount, 0, UserPointCount);
    for (int i = 0; i < n; ++i) {
        Point_K& P = Points[i];
        ReadPointDef(P, i, "ptt");
        if (P.Vector == 0) continue;
        const int32_t system = P.CoordSystem, type = P.CoordType;
        if (mode != 0) P.CoordSystem = P.CoordType = 0;
        EnsureFileName(P, i, "pt");
        OpenForWriting(P);
        ComputePointKinematics(P, walk, pos, VectorTracks);
        any = true;
        WidenExtent(model.PlanOptions, P);
        if (mode != 0) {
            P.CoordSystem = system;
            P.CoordType = type;
        }
    }
    return any;
}

ContourWalk& Walk() {
    static ContourWalk walk;
    return walk;
}

void BuildWalk(MODEL& model, const Vector* table) {
    Walk().Build(model.Tip_Mod, model.ContourCount, model.ContourOrder, model.Contours, table, true,
                 VectorTracks);
}

void TracksAt(MODEL& model, Vector* table, int mode) {
    SolvePosition(model, table);
    BuildWalk(model, table);
    VectorTracksAt(model, table, Walk());
    // A contour that starts from a vector the walk had not reached took that vector's
    // track as it stood; the points walk again to see the tracks just written.
    if (Walk().UsedStartTracks()) BuildWalk(model, table);
    PointTracksAt(model, Walk(), mode);
}

}  // namespace

void ComputeVectorTracks(MODEL& model, Vector* table, int /*flag*/) {
    BuildWalk(model, table);
    VectorTracksAt(model, table, Walk());
}

void ComputeVectorTracks(MODEL& model, int flag) { ComputeVectorTracks(model, ModelVectorTable(), flag); }

void ComputePointTracks(MODEL& model, Vector* table, int mode) {
    BuildWalk(model, table);
    // The points' walk also leaves the break markers in the failing vectors' tracks (the
    // vector tracks of the position already hold the same when they were computed first).
    if (PointTracksAt(model, Walk(), mode)) WriteBreakMarkers(Walk(), model.CurrentPosition, VectorTracks);
}

void ComputePointTracks(MODEL& model, int mode) { ComputePointTracks(model, ModelVectorTable(), mode); }

void ComputeTracks(MODEL& model, Vector* table, int mode) {
    if (ContinuousPlayActive != 0) return;
    const int32_t saved = model.CurrentPosition;
    FillModelSeries(model);
    Run().Start();
    MODEL& dop = Solver().Dop ? *Solver().Dop : Model_dop;
    const int n = Clamp(model.PositionCount, 0, MaxPositionCount);
    for (int pos = 0; pos < n; ++pos) {
        model.CurrentPosition = pos;
        if (pos == 0)
            for (int j = 0; j < 6; ++j) model.PlanOptions.Extent[j] = 0.0;
        if (CfgUseIntermediateArgs == 1) {
            const int nq = Clamp(dop.PositionCount, 0, MaxDopPositionCount);
            for (int q = 0; q < nq; ++q) {
                dop.CurrentPosition = q;
                TracksAt(model, table, mode);
            }
            dop.CurrentPosition = dop.PositionCount;
        } else {
            TracksAt(model, table, mode);
        }
    }
    Run().active = false;
    if (mode == 1) FitPlanView(model.PlanOptions, model.Tip_Mod);
    model.CurrentPosition = saved;
}

void ComputeTracks(MODEL& model, int mode) { ComputeTracks(model, ModelVectorTable(), mode); }

void ComputeContourVectorEnd(const MODEL& model, const Vector* table, int contour, double& x,
                             double& y, double& z) {
    if (contour < 1 || contour > MaxContourNumber) return;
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
    const int count = Clamp(C.VectorCount, 0, ContourVectorMax);
    for (int k = 0; k < count; ++k) {
        const int v = C.Vectors[k];
        if (v < 1 || v > MaxVectorNumber) continue;
        const Vector& vec = table[v];
        add(vec.Value[0], vec.Value[1], vec.Value[2]);
        if (C.Failure.Broken != 0 && C.Failure.Vector == v)
            add(C.Failure.LengthChange, vec.Value[1], vec.Value[2]);
        if (v == C.StartVector) break;
    }
    if (!spatial) z = 0.0;
}

void ComputeContourVectorEnd(const MODEL& model, int contour, double& x, double& y, double& z) {
    ComputeContourVectorEnd(model, ModelVectorTable(), contour, x, y, z);
}
