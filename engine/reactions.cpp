#include "engine/reactions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/dynamics.h"
#include "engine/point_motion.h"
#include "engine/engine_state.h"
#include "engine/solve_context.h"

namespace {

using ld = long double;
constexpr ld Pi = 3.141592653589793L;
constexpr ld HalfPi = 1.5707963267948966L;

struct Vec2 {
    ld x = 0, y = 0;
};
Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }

// The walk of the reactions is planar: points on a vector take no beta.
const AngleSines kPlanarBeta{0, 0, 1};
Vec2 Along(ld length, const AngleSines& a) { return {length * a.c, length * a.s}; }
Vec2 Along(ld length, ld angle) { return Along(length, AngleSines::Of(angle)); }

// Alpha of vector v with its sine and cosine, from the run's cache.
AngleSines AlphaOf(VectorTrig& trig, const Vector* table, int v) {
    return AngleSines::Of(v, 1, table[v].Value[1], &trig);
}

// Length and angle of the vector that closes a sum (x, y), the one-vector closure rule of
// the planar solvers: the length is never negative.
void ClosingVector(ld x, ld y, ld& length, ld& angle) {
    if (std::fabs(x) > 1e-7L * std::fabs(y)) {
        const ld g = std::fabs(std::atan(double(y / x)));
        if (x > 0)
            angle = y > 0 ? g - Pi : Pi - g;
        else
            angle = y > 0 ? -g : g;
        length = std::sqrt(x * x + y * y);
    } else if (y >= 0) {
        length = y;
        angle = -HalfPi;
    } else {
        length = -y;
        angle = HalfPi;
    }
}

// Lengths x, y along the directions a1, a2 with x e(a1) + y e(a2) + s = 0. Parallel
// directions cannot split s: the whole component along a2 goes to x (as the two-length
// contour solver does) and y is 0.
void TwoLengths(Vec2 s, ld a1, ld a2, ld& x, ld& y) {
    const AngleSines t2 = AngleSines::Of(a2);
    const ld p = s.x * t2.c + s.y * t2.s;
    const ld q = -s.x * t2.s + s.y * t2.c;
    const AngleSines delta = AngleSines::Of(a2 - a1);
    if (std::fabs(delta.s) <= 1e-5L) {
        x = -p;
        y = 0;
    } else if (std::fabs(q) < 1e-5L * std::fabs(p)) {
        x = 0;
        y = -p;
    } else {
        x = q / delta.s;
        y = -p - x * delta.c;
    }
}

// Stores a force as magnitude and direction at joint `end` (0 start, 1 end) of a vector.
void StoreForce(double mag[2], double alpha[2], int end, Vec2 f) {
    ld length, angle;
    ClosingVector(f.x, f.y, length, angle);
    mag[end] = static_cast<double>(length);
    alpha[end] = static_cast<double>(length > 0 ? angle + Pi : angle);
}

void Store(Vector* table, int vn, int end, Vec2 f) {
    double mag[2] = {table[vn].LoadMag[0], table[vn].LoadMag[1]};
    double alpha[2] = {table[vn].LoadAlpha[0], table[vn].LoadAlpha[1]};
    StoreForce(mag, alpha, end, f);
    table[vn].LoadMag[end] = mag[end];
    table[vn].LoadAlpha[end] = alpha[end];
}

Vec2 Stored(const Vector* table, int vn, int end) {
    return Along(table[vn].LoadMag[end], table[vn].LoadAlpha[end]);
}

// Balancing moment on a vector that is the alpha coordinate of a reduced-loads curve:
// -(Sum1 + Sum3) / w, or 0 when the vector stands still (|w| <= minRate).
ld BalancingMoment(const Dinam& dinam, int vn, ld w, ld minRate) {
    const Pr_n_i& set = dinam.ReducedLoads;
    const int curves = std::clamp<int>(set.CurveCount, 0, ZavCurveMax);
    for (int k = 0; k < curves; ++k) {
        if (set.Curves[k].YVector == vn && set.Curves[k].YComponent == 1) {
            if (std::fabs(w) <= minRate) return 0;
            return -(static_cast<ld>(set.Sum1) + set.Sum3) / w;
        }
    }
    return 0;
}

// One applied load of a vector: force f at the point (x, y) relative to the vector's start,
// moving with velocity v; isMass marks the inertia force with weight of a centre of mass.
struct PointLoad {
    Vec2 f, at, vel;
    bool isMass;
};

// Visits the inertia forces with weights of the centres of mass (masses above 1e-6 kg, or
// from 1e-6 kg when `inclusive`) and the applied forces (from 1e-5 N in magnitude) of the
// vector of entry e of a planar walk; returns the moment acting on the vector: its inertia moment and the applied
// moments above 1e-5 N*m in magnitude (from 1e-5 when `inclusive`).
template <class Visit>
ld VisitLoads(SolveContext& ctx, Dinam& dinam, int position, const ContourWalk& walk, int e, Vector* table,
              bool inclusive, Visit visit) {
    const int vn = walk.Entries()[e].vector;
    const Vector& v = table[vn];
    const ld alpha = v.Value[1];
    const int centres = std::clamp<int>(v.MassProps.CentreCount, 0, 2);
    for (int k = 0; k < centres; ++k) {
        const ld m = v.MassProps.Masses[k];
        if (inclusive ? m < 1e-6L : m <= 1e-6L) continue;
        const ld r = v.MassProps.Radius[k];
        const AngleSines a = AngleSines::Of(alpha + v.MassProps.Angle1[k]);
        const PointMotion c = walk.PointOnVector(e, r, a, kPlanarBeta);
        visit(PointLoad{{-m * c.a[0], -m * (c.a[1] + GravityAcceleration)},
                        {r * a.c, r * a.s},
                        {c.v[0], c.v[1]},
                        true});
    }
    const int forceCount = std::clamp<int>(dinam.ForceCount, 0, LoadRecordCount);
    for (int k = 0; k < forceCount; ++k) {
        Force_1& fo = dinam.Forces[k];
        if (fo.ApplVector != vn) continue;
        const ld value = ctx.ReadLoad(fo, position);
        if (std::fabs(value) < 1e-5L) continue;
        ld d = fo.AngleA;
        const int dn = fo.DirVector;
        if (IsModelVector(dn)) {
            d += table[dn].Value[1];
            if (table[dn].Value[0] < 0) d += Pi;
        }
        ld pa = alpha + fo.PointA;
        if (v.Value[0] < 0) pa += Pi;
        const ld pr = fo.PointR;
        const AngleSines at = AngleSines::Of(pa);
        const PointMotion p = walk.PointOnVector(e, pr, at, kPlanarBeta);
        visit(PointLoad{Along(value, d), {pr * at.c, pr * at.s}, {p.v[0], p.v[1]},
                        false});
    }
    ld moment = -static_cast<ld>(v.MassProps.Inertia[2]) * v.Accel[1];
    const int momentCount = std::clamp<int>(dinam.MomentCount, 0, LoadRecordCount);
    for (int k = 0; k < momentCount; ++k) {
        Moment& mo = dinam.Moments[k];
        if (mo.ApplVector != vn) continue;
        const ld value = ctx.ReadLoad(mo, position);
        if (inclusive ? std::fabs(value) >= 1e-5L : std::fabs(value) > 1e-5L) moment += value;
    }
    return moment;
}

// Load sums of a vector for the group method.
struct Loads {
    Vec2 f;       // resultant of the forces on the vector
    ld ms = 0;    // moment about the vector's start
    ld me = 0;    // about its end
    ld mp = 0;    // about the start of the previous vector of the contour
    ld mb = 0;    // balancing moment
};

Loads GroupLoads(SolveContext& ctx, Dinam& dinam, int position, const ContourWalk& walk, int e, ld x0, ld y0,
                 Vector* table) {
    const int vn = walk.Entries()[e].vector;
    const Vector& v = table[vn];
    const AngleSines alpha = AlphaOf(ctx.State().Trig, table, vn);
    const ld vx = v.Value[0] * alpha.c;
    const ld vy = v.Value[0] * alpha.s;
    Loads l;
    const ld extra = VisitLoads(ctx, dinam, position, walk, e, table, false,
                                [&](const PointLoad& p) {
                                    const ld x = p.at.x, y = p.at.y, fx = p.f.x, fy = p.f.y;
                                    l.f = l.f + p.f;
                                    l.ms += fy * x - fx * y;
                                    l.me += (vy - y) * fx - (vx - x) * fy;
                                    l.mp += (x + x0) * fy - (y + y0) * fx;
                                });
    l.ms += extra;
    l.me += extra;
    l.mp += extra;
    l.mb = BalancingMoment(dinam, walk.Entries()[e].vector, v.Rate[1], 1e-6L);
    return l;
}

Vec2 Normal(ld angle, ld t) { return Along(t, angle + HalfPi); }

// One contour solved as a structural group: what its steps share.
struct Group {
    Vector* table;
    VectorTrig& trig;                          // the run's sines and cosines
    double (&components)[VectorTableSize][2];  // the run's ReactionComponents
    int type;                                  // the contour's type code
    int count;                                 // its vectors
    int vecs[ContourVectorMax];
    Loads loads[ContourVectorMax];
    int u;        // its first unknown vector
    int w = -1;   // type 1: the vector that turns with u by an angle link
};

// Joints around a solved group: the first vector of the contour (balanced by its own loads
// and the force from the group), the start of the vector after the group and the end of
// the last vector, which joins the first vector's start.
void FinishGroup(Group& g, int j) {
    Vector* table = g.table;
    const int f = g.vecs[0], p = g.vecs[j - 1], v = g.vecs[j];
    if (p != f) {
        const Vec2 r1f = -Stored(table, p, 0);
        Store(table, f, 1, r1f);
        Store(table, f, 0, -(g.loads[0].f + r1f));
    }
    if (j + 1 < g.count) Store(table, g.vecs[j + 1], 0, -Stored(table, v, 1));
    const int last = g.vecs[g.count - 1];
    if (last != f && last != v) Store(table, last, 1, -Stored(table, f, 0));
}

// Type 1: the vector before j (P) and vector j turn together as one link, a rocker with a
// slider at P's start: the moments of the link about P's start give the transverse force
// at this vector's end (across the chord of the two), the force balance of the link gives
// the force along the chord and the slider's force across P.
void RockerWithSlider(Group& g, int j) {
    Vector* table = g.table;
    const int vn = g.vecs[j], p = g.vecs[j - 1];
    const Loads& l = g.loads[j];
    const ld r = table[vn].Value[0];
    const AngleSines alpha = AlphaOf(g.trig, table, vn);
    const Vector& pv = table[p];
    const ld ap = pv.Value[1];
    const AngleSines apSines = AlphaOf(g.trig, table, p);
    ld c, gamma;
    ClosingVector(pv.Value[0] * apSines.c + r * alpha.c, pv.Value[0] * apSines.s + r * alpha.s, c, gamma);
    const ld t = std::fabs(c) > 1e-6L ? (static_cast<ld>(g.components[p][1]) + l.mp) / c : 0;
    g.components[vn][1] = static_cast<double>(t);
    ld n, s;
    TwoLengths(g.loads[j - 1].f + l.f + Normal(gamma, t), gamma + Pi, ap + HalfPi, n, s);
    g.components[vn][0] = static_cast<double>(n);
    Store(table, vn, 1, Normal(gamma, t) + Along(n, gamma + Pi));
    const Vec2 slide = Along(s, ap + HalfPi);
    Store(table, p, 0, slide);
    const Vec2 r1p = -(g.loads[j - 1].f + slide);
    Store(table, p, 1, r1p);
    Store(table, vn, 0, -r1p);
    FinishGroup(g, j);
}

// Types 2 and 4 at their third vector: a dyad (type 4), whose transverse components are
// known and whose components along the two vectors close the force balance of the pair,
// or two sliding pairs (type 2), which take a force across the first vector at its start
// and a force across the second at its end.
void DyadOrTwoSliders(Group& g, int j) {
    Vector* table = g.table;
    const int vn = g.vecs[j], p = g.vecs[1];
    const Loads& l = g.loads[j];
    const ld r = table[vn].Value[0], alpha = table[vn].Value[1];
    const ld ap = table[p].Value[1];
    // Transverse force on this vector at its end from its moments about its start.
    if (std::fabs(r) > 1e-6L) g.components[vn][1] = static_cast<double>(-l.ms / r);
    const ld tp = g.components[p][1], tv = g.components[vn][1];
    Vec2 r0p, r1v;
    if (g.type == 4) {
        ld np, nv;
        const Vec2 s = g.loads[1].f + l.f + Normal(ap, tp) + Normal(alpha, tv);
        TwoLengths(s, ap, alpha, np, nv);
        g.components[p][0] = static_cast<double>(np);
        g.components[vn][0] = static_cast<double>(nv);
        r0p = Normal(ap, tp) + Along(np, ap);
        r1v = Normal(alpha, tv) + Along(nv, alpha);
    } else {
        const ld a1 = ap + HalfPi;
        const ld a2 = alpha + HalfPi;
        ld pp, qq;
        TwoLengths(g.loads[1].f + l.f, a1, a2, pp, qq);
        r0p = Along(pp, a1);
        r1v = Along(qq, a2);
    }
    Store(table, p, 0, r0p);
    Store(table, vn, 1, r1v);
    const Vec2 r1p = -(g.loads[1].f + r0p);
    Store(table, p, 1, r1p);
    Store(table, vn, 0, -r1p);
    FinishGroup(g, j);
}

// Type 3 at its fourth vector: a rod (B) and a slider (C) on a guide along D. The rod's
// transverse force is known; the force along the rod and the guide's normal force close
// the balance of B, C and D.
void RodAndSlider(Group& g, int j) {
    Vector* table = g.table;
    const int vn = g.vecs[j];
    const ld alpha = table[vn].Value[1];
    const int a = g.vecs[0], b = g.vecs[1], c = g.vecs[2];
    const ld ab = table[b].Value[1];
    const ld tb = g.components[b][1];
    const Vec2 s = g.loads[1].f + g.loads[2].f + g.loads[j].f + Normal(ab, tb);
    ld normal, along;
    TwoLengths(s, alpha + HalfPi, ab + Pi, normal, along);
    g.components[b][0] = static_cast<double>(along);
    const Vec2 r0b = Normal(ab, tb) + Along(along, ab + Pi);
    Store(table, b, 0, r0b);
    const Vec2 r1b = -(g.loads[1].f + r0b);
    Store(table, b, 1, r1b);
    Store(table, c, 0, -r1b);
    const Vec2 r1c = -(g.loads[2].f + -r1b);
    Store(table, c, 1, r1c);
    Store(table, vn, 0, -r1c);
    const Vec2 r1a = -r0b;
    Store(table, a, 1, r1a);
    const Vec2 r0a = -(g.loads[0].f + r1a);
    Store(table, a, 0, r0a);
    const int last = g.vecs[g.count - 1];
    if (last != a) Store(table, last, 1, -r0a);
}

// Vector j of the group, its loads taken: the transverse components its place in the group
// gives, and the group's reactions once its last unknown is reached. True when the group
// is solved (the rest of the contour takes no part).
bool GroupStep(Group& g, int j) {
    const int vn = g.vecs[j];
    const Vector& v = g.table[vn];
    const Loads& l = g.loads[j];
    const ld r = v.Value[0];
    if (j == 0 && std::fabs(r) > 1e-6L) g.components[vn][1] = static_cast<double>(-(l.mb + l.ms) / r);
    if (g.type == 1) {
        if (j == 0) return false;
        if (v.LinkSource[1] == g.u && v.LinkSourceParam[1] != LinkParamNone) g.w = vn;
        if (vn == g.u) g.components[g.u][1] = static_cast<double>(l.ms);
        if (vn != g.w) return false;
        RockerWithSlider(g, j);
        return true;
    }
    if (j == 1) {
        // Transverse force on the vector at its start from its moments about its end.
        g.components[vn][1] = static_cast<double>(std::fabs(r) > 1e-6L ? l.me / r : 0);
        return false;
    }
    if ((g.type == 2 || g.type == 4) && j == 2) {
        DyadOrTwoSliders(g, j);
        return true;
    }
    if (g.type == 3 && j == 3) {
        RodAndSlider(g, j);
        return true;
    }
    return false;
}

}  // namespace

void ComputeReactions(SolveContext& ctx, Dinam& dinam, int /*tipMod*/, int position, int contourCount,
                      const int32_t* contourOrder, const CONTUR* contours, ED_IZM /*units*/,
                      Vector* table) {
    EngineState& st = ctx.State();
    if (position == 0) {
        for (int i = 0; i < VectorTableSize; ++i) {
            table[i].LoadMag[0] = table[i].LoadMag[1] = 0;
            table[i].LoadAlpha[0] = table[i].LoadAlpha[1] = 0;
        }
        std::memset(st.ReactionComponents, 0, sizeof st.ReactionComponents);
    }
    // The computation is planar: the walk takes lengths and alpha angles only.
    ContourWalk& walk = st.Walk;
    walk.Build(0, contourCount, contourOrder, contours, table, false, nullptr, &st.Trig);

    const int nContours = ClampedContourCount(contourCount);
    for (int ci = 0; ci < nContours; ++ci) {
        const CONTUR* contour = OrderedContour(ci, contourOrder, contours);
        if (!contour) continue;
        Group g{table, st.Trig, st.ReactionComponents, contour->TypeCode, ClampedVectorCount(*contour), {}, {},
                contour->UnknownVector[0]};
        bool valid = true;
        for (int j = 0; j < g.count; ++j) {
            g.vecs[j] = contour->Vectors[j];
            if (!IsModelVector(g.vecs[j])) valid = false;
        }
        // A contour naming a vector outside the table gets no reactions; nor does a type
        // code that is not a structural group.
        if (!valid || g.type < 1 || g.type > 4) continue;
        ld x0 = 0, y0 = 0;  // the vector before, from its start to its end
        for (int j = 0; j < g.count; ++j) {
            g.loads[j] = GroupLoads(ctx, dinam, position, walk, walk.EntryAt(ci, j), x0, y0, table);
            if (GroupStep(g, j)) break;
            const Vector& v = table[g.vecs[j]];
            const AngleSines alpha = AlphaOf(st.Trig, table, g.vecs[j]);
            x0 = v.Value[0] * alpha.c;
            y0 = v.Value[0] * alpha.s;
        }
    }
}

void ComputeReactionsAlt(SolveContext& ctx, Dinam& dinam, int /*tipMod*/, int position, int contourCount,
                         const int32_t* contourOrder, const CONTUR* contours, ED_IZM /*units*/,
                         Vector* table) {
    AltReaction (&alt)[VectorTableSize] = ctx.State().AltReactions;
    std::memset(alt, 0, sizeof alt);
    // The computation is planar: the walk takes lengths and alpha angles only.
    ContourWalk& walk = ctx.State().Walk;
    walk.Build(0, contourCount, contourOrder, contours, table, false, nullptr, &ctx.State().Trig);

    const int nContours = ClampedContourCount(contourCount);
    for (int ci = 0; ci < nContours; ++ci) {
        const CONTUR* contour = OrderedContour(ci, contourOrder, contours);
        if (!contour) continue;
        // The valid vectors of the contour, in order, with their places in the walk.
        int vecs[ContourVectorMax], entry[ContourVectorMax];
        int count = 0;
        for (int j = 0; j < ClampedVectorCount(*contour); ++j)
            if (IsModelVector(contour->Vectors[j])) {
                vecs[count] = contour->Vectors[j];
                entry[count++] = walk.EntryAt(ci, j);
            }
        if (count == 0) continue;

        // End rates of every vector of the contour first, so that each vector's systems
        // use the rates of its own end and of the end before it at this position: the rates
        // of the radius vector from the contour's start to the end.
        ld uEnd[ContourVectorMax], wEnd[ContourVectorMax];
        for (int j = 0; j < count; ++j) {
            double rate[3], accel[3];
            PolarRates(false, walk.EndFromOrigin(entry[j]), rate, accel);
            uEnd[j] = rate[0];
            wEnd[j] = rate[1];
        }

        for (int j = 0; j < count; ++j) {
            const int vn = vecs[j];
            const int qj = j == 0 ? count - 1 : j - 1;
            const Vector& v = table[vn];
            const AngleSines alpha = AlphaOf(ctx.State().Trig, table, vn);
            const ld a = v.Value[0] * alpha.s;  // V_y
            const ld b = v.Value[0] * alpha.c;  // V_x
            ld a1 = 0, a2 = 0, b1 = 0, b2 = 0, p1 = 0, p2 = 0;
            // Masses count their moment arms only where the vector has a component above
            // 1e-6 and their power with it; forces use 1e-8 and always count their power.
            ld m = VisitLoads(ctx, dinam, position, walk, entry[j], table, true,
                              [&](const PointLoad& p) {
                                  const ld limit = p.isMass ? 1e-6L : 1e-8L;
                                  if (std::fabs(a) > limit) {
                                      a1 += p.f.x * p.at.y;
                                      a2 += (a - p.at.y) * p.f.x;
                                      if (p.isMass) p1 += p.f.x * p.vel.x;
                                  }
                                  if (std::fabs(b) > limit) {
                                      b1 += p.f.y * p.at.x;
                                      b2 += (b - p.at.x) * p.f.y;
                                      if (p.isMass) p2 += p.f.y * p.vel.y;
                                  }
                                  if (!p.isMass) {
                                      p1 += p.f.x * p.vel.x;
                                      p2 += p.f.y * p.vel.y;
                                  }
                              });
            m += BalancingMoment(dinam, vn, v.Rate[1], 1e-8L);
            const ld wq = table[vecs[qj]].Rate[1];
            const ld d1 = -(m + a1 + b1), d2 = -(m + a2 + b2);
            const ld d3 = -(m * wq + p1), d4 = -(m * wq + p2);
            const ld uQ = uEnd[qj], wQ = wEnd[qj], uV = uEnd[j], wV = wEnd[j];

            Vec2 start, end;
            const ld den1 = b * b * uV * wQ - a * a * uQ * wV;
            if (std::fabs(den1) > 1e-6L) {
                const ld x1 = (d1 * a * uV * wV - d2 * b * uV * wQ - (d3 * a * wV - d4 * b * uV) * a) / den1;
                const ld y1 = (d1 * b * uV * wV + d2 * a * uQ * wV - (d3 * a * wV + d4 * b * uV) * b) / den1;
                start = Along(x1, Pi) + Along(y1, -HalfPi);
            }
            const ld den2 = a * a * uQ * wV - b * b * uV * wQ;
            if (std::fabs(den2) > 1e-6L) {
                const ld g = d2 * uQ * wQ + d3 * b * wQ - d4 * a * uQ;
                const ld x2 = (d1 * a * uQ * wV - g * b) / den2;
                const ld y2 = (d1 * b * uV * wQ - g * a) / den2;
                end = Along(x2, Pi) + Along(y2, -HalfPi);
            }
            StoreForce(alt[vn].Mag, alt[vn].Alpha, 0, start);
            StoreForce(alt[vn].Mag, alt[vn].Alpha, 1, end);
        }
    }
}
