#include "engine/point_kinematics.h"

#include <cmath>

#include "engine/engine_state.h"
#include "engine/solve_context.h"

namespace {

// A value with its first and second time derivatives.
struct Jet {
    long double v, d, dd;
};

Jet Mul(const Jet& a, const Jet& b) {
    return {a.v * b.v, a.d * b.v + a.v * b.d, a.dd * b.v + 2 * a.d * b.d + a.v * b.dd};
}

Jet Sin(const Jet& a) {
    const long double s = std::sin(a.v), c = std::cos(a.v);
    return {s, c * a.d, c * a.dd - s * a.d * a.d};
}

Jet Cos(const Jet& a) {
    const long double s = std::sin(a.v), c = std::cos(a.v);
    return {c, -s * a.d, -s * a.dd - c * a.d * a.d};
}

void Put(TrackPoint& m, int i, const Jet& j) {
    m.p[i] = j.v;
    m.v[i] = j.d;
    m.a[i] = j.dd;
}

void LoadRates(const Vector& vec, long double rate[3], long double accel[3]) {
    for (int i = 0; i < 3; ++i) {
        rate[i] = vec.Rate[i];
        accel[i] = vec.Accel[i];
    }
}

bool ContourNumberOk(int c) { return c >= 1 && c <= MaxContourNumber; }

// Abscissas of channels 0-3 of a vector's own track at entry en: the break point and the
// change when its contour failed there, else 0. The break point is the end held in the
// track moved by the change along the vector.
void SetBreakAbscissas(double (&breakPoint)[ModelContourCount][3], Arg9& track, const ContourWalk::Entry& en,
                       bool spatial, const Vector& vec) {
    if (!en.broken) {
        for (int j = 0; j < 4; ++j) track.Channels[j].CurX = 0.0;
        return;
    }
    const double dl = en.change;
    const double a = vec.Value[1], b = vec.Value[2];
    double B[3] = {track.Channels[ChannelX].CurY, track.Channels[ChannelY].CurY,
                   track.Channels[ChannelZ].CurY};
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

TrackPoint MemberComponents(bool spatial, long double r, long double alpha, long double beta,
                            const long double rate[3], const long double accel[3]) {
    const Jet R{r, rate[0], accel[0]};
    const Jet A{alpha, rate[1], accel[1]};
    TrackPoint m;
    if (!spatial) {
        Put(m, 0, Mul(R, Cos(A)));
        Put(m, 1, Mul(R, Sin(A)));
        return m;
    }
    const Jet B{beta, rate[2], accel[2]};
    const Jet h = Mul(R, Cos(A));  // horizontal length
    Put(m, 0, Mul(h, Cos(B)));
    Put(m, 1, Mul(R, Sin(A)));
    Put(m, 2, Mul(h, Sin(B)));
    return m;
}

TrackPoint AddMotion(const TrackPoint& a, const TrackPoint& b) {
    TrackPoint s;
    for (int i = 0; i < 3; ++i) {
        s.p[i] = a.p[i] + b.p[i];
        s.v[i] = a.v[i] + b.v[i];
        s.a[i] = a.a[i] + b.a[i];
    }
    return s;
}

void ContourWalk::Build(int spatial, int contourCount, const int32_t* contourOrder,
                        const CONTUR* contours, const Vector* table, bool lengthenBroken,
                        const Point_K* startTracks) {
    spatial_ = spatial != 0;
    table_ = table;
    entries_.clear();
    usedStartTracks_ = false;
    for (int& e : trackEntry_) e = -1;
    for (int& e : breakEntry_) e = -1;
    const int n = contourCount < 0 ? 0 : (contourCount > ModelContourCount ? ModelContourCount : contourCount);
    for (int i = 0; i < n; ++i) {
        const int c = contourOrder[i];
        if (!ContourNumberOk(c)) continue;
        const CONTUR& C = contours[c];
        TrackPoint cur;
        const double start[3] = {C.Start[0], C.Start[1], spatial_ ? C.Start[2] : 0.0};
        for (int j = 0; j < 3; ++j) cur.p[j] = start[j];
        if (C.StartMode != 0) {
            const int w = C.StartVector;
            const int e = TrackEntry(w);
            if (e >= 0) {
                const TrackPoint end = End(e);
                for (int j = 0; j < 3; ++j) {
                    cur.p[j] += end.p[j];
                    cur.v[j] = end.v[j];
                    cur.a[j] = end.a[j];
                }
            } else if (startTracks && w >= 1 && w <= MaxVectorNumber) {
                const Point_K& t = startTracks[w];
                usedStartTracks_ = true;
                for (int j = 0; j < 3; ++j) {
                    cur.p[j] += t.Channels[ChannelX + j].CurY;
                    cur.v[j] = t.Channels[ChannelVx + j].CurY;
                    cur.a[j] = t.Channels[ChannelWx + j].CurY;
                }
            }
            if (!spatial_) cur.p[2] = cur.v[2] = cur.a[2] = 0;
        }
        const int count = C.VectorCount < 0 ? 0 : (C.VectorCount > ContourVectorMax ? ContourVectorMax : C.VectorCount);
        for (int k = 0; k < count; ++k) {
            const int v = C.Vectors[k];
            if (v < 1 || v > MaxVectorNumber) continue;
            bool first = true;
            for (int q = 0; q < k; ++q)
                if (C.Vectors[q] == v) first = false;
            const Vector& vec = table[v];
            long double rate[3], accel[3];
            LoadRates(vec, rate, accel);
            const TrackPoint member = MemberComponents(spatial_, vec.Value[0], vec.Value[1], vec.Value[2], rate, accel);
            Entry en{i, c, k, v, first, false, 0.0, cur, AddMotion(cur, member)};
            if (first && C.Failure.Broken != 0 && C.Failure.Vector == v) {
                en.broken = true;
                en.change = C.Failure.LengthChange;
            }
            entries_.push_back(en);
            const int index = int(entries_.size()) - 1;
            if (first) trackEntry_[v] = index;
            if (en.broken) breakEntry_[v] = index;
            // Advance to the end of the vector (lengthened where the contour broke).
            if (en.broken && lengthenBroken)
                cur = AddMotion(cur, MemberComponents(spatial_, (long double)vec.Value[0] + en.change,
                                                      vec.Value[1], vec.Value[2], rate, accel));
            else
                cur = en.end;
        }
    }
}

TrackPoint ContourWalk::OffsetPoint(int e, const double offset[3]) const {
    const Entry& en = entries_[e];
    const Vector& vec = table_[en.vector];
    long double rate[3], accel[3];
    LoadRates(vec, rate, accel);
    TrackPoint m = en.end;
    if (offset[0] == 0.0) return m;
    // The offset vector keeps its length and turns with the vector.
    rate[0] = accel[0] = 0;
    return AddMotion(m, MemberComponents(spatial_, offset[0], (long double)vec.Value[1] + offset[1],
                                         (long double)vec.Value[2] + offset[2], rate, accel));
}

TrackPoint ContourWalk::CentrePoint(int e, double rho, double a, double b) const {
    const Entry& en = entries_[e];
    const Vector& vec = table_[en.vector];
    long double rate[3], accel[3];
    LoadRates(vec, rate, accel);
    rate[0] = accel[0] = 0;
    return AddMotion(en.start, MemberComponents(spatial_, rho, (long double)vec.Value[1] + a,
                                                (long double)vec.Value[2] + b, rate, accel));
}

void SetTrackValues(Arg9& track, const TrackPoint& m) {
    for (int j = 0; j < 3; ++j) {
        track.Channels[ChannelX + j].CurY = double(m.p[j]);
        track.Channels[ChannelVx + j].CurY = double(m.v[j]);
        track.Channels[ChannelWx + j].CurY = double(m.a[j]);
    }
}


bool ComputePointKinematics(SolveContext& ctx, Point_K& P, const ContourWalk& walk, int pos,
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

bool WriteBreakMarkers(SolveContext& ctx, const ContourWalk& walk, int pos, Point_K* vectorTracks) {
    bool ok = true;
    for (const ContourWalk::Entry& en : walk.Entries()) {
        if (!en.broken) continue;
        Point_K& t = vectorTracks[en.vector];
        SetBreakAbscissas(ctx.State().ContourBreakPoint, t, en, walk.Spatial(), walk.Table()[en.vector]);
        ok = WriteTrackRecord(ctx, t, pos) && ok;
    }
    return ok;
}

bool ComputePointKinematics(SolveContext& ctx, Point_K& P, int /*index*/, int spatial, int pos,
                            int /*positionCount*/, int contourCount, const int32_t* contourOrder,
                            int /*activeVectorCount*/, const int32_t* /*vectorList*/,
                            const CONTUR* contours, const ED_IZM& /*units*/, Vector* table,
                            Point_K* vectorTracks) {
    ContourWalk& walk = ctx.State().Walk;
    walk.Build(spatial, contourCount, contourOrder, contours, table, true, vectorTracks);
    // Every vector passed on the way has channels 0-3 of its track cleared; the failing
    // ones then get their markers.
    if (vectorTracks)
        for (const ContourWalk::Entry& en : walk.Entries())
            if (en.first && &vectorTracks[en.vector] != &P)
                for (int j = 0; j < 4; ++j) vectorTracks[en.vector].Channels[j].CurX = 0.0;
    bool ok = ComputePointKinematics(ctx, P, walk, pos, vectorTracks);
    if (vectorTracks) ok = WriteBreakMarkers(ctx, walk, pos, vectorTracks) && ok;
    return ok;
}
