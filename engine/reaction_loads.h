#pragma once
// What the two methods of the force analysis share: planar vectors in extended precision,
// the storing of a force as a reaction entry, and the loads that act on a vector at a solved
// position. Included by the force analysis only.
#include <algorithm>
#include <cmath>

#include "engine/dynamics.h"
#include "engine/engine_state.h"
#include "engine/point_motion.h"
#include "engine/solve_context.h"
#include "engine/trig_math.h"
#include "model/clamp_count.h"
#include "model/loads.h"
#include "model/pi.h"
#include "model/vector_record.h"

namespace reaction_detail {

struct Vec2 {
  Real x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Real PlaneCross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// The walk of the reactions is planar: points on a vector take no beta.
inline const AngleSines kPlanarBeta{0, 0, 1};
inline Vec2 Along(Real length, const AngleSines& a) { return {length * a.c, length * a.s}; }
inline Vec2 Along(Real length, Real angle) { return Along(length, AngleSines::Of(angle)); }

// Alpha of vector v with its sine and cosine, from the run's cache.
inline AngleSines AlphaOf(VectorTrig& trig, const Vector* table, int v) {
  return AngleSines::Of(v, 1, table[v].Value[1], &trig);
}

// Length and angle of the vector that closes a sum (x, y), the one-vector closure rule of
// the planar solvers: the length is never negative.
inline void ClosingVector(Real x, Real y, Real& length, Real& angle) {
  if (std::fabs(x) > 1e-7L * std::fabs(y)) {
    const Real g = std::fabs(std::atan(double(y / x)));
    if (x > 0)
      angle = y > 0 ? g - kPi : kPi - g;
    else
      angle = y > 0 ? -g : g;
    length = std::sqrt(x * x + y * y);
  } else if (y >= 0) {
    length = y;
    angle = -kHalfPi;
  } else {
    length = -y;
    angle = kHalfPi;
  }
}

// Lengths x, y along the directions a1, a2 with x e(a1) + y e(a2) + s = 0. Parallel
// directions cannot split s: the whole component along a2 goes to x (as the two-length
// contour solver does) and y is 0.
inline void LengthsAtAngles(Vec2 s, Real a1, Real a2, Real& x, Real& y) {
  const AngleSines t2 = AngleSines::Of(a2);
  const Real p = s.x * t2.c + s.y * t2.s;
  const Real q = -s.x * t2.s + s.y * t2.c;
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
inline void StoreForce(double mag[2], double alpha[2], int end, Vec2 f) {
  Real length, angle;
  ClosingVector(f.x, f.y, length, angle);
  mag[end] = static_cast<double>(length);
  alpha[end] = static_cast<double>(length > 0 ? angle + kPi : angle);
}

// Stores the force on end `end` of vector vn and marks the entry in `stored` (the run's
// ReactionStored) as computed by this call.
inline void Store(bool (*stored)[2], Vector* table, int vn, int end, Vec2 f) {
  double mag[2] = {table[vn].LoadMag[0], table[vn].LoadMag[1]};
  double alpha[2] = {table[vn].LoadAlpha[0], table[vn].LoadAlpha[1]};
  StoreForce(mag, alpha, end, f);
  table[vn].LoadMag[end] = mag[end];
  table[vn].LoadAlpha[end] = alpha[end];
  stored[vn][end] = true;
}

inline Vec2 Stored(const Vector* table, int vn, int end) {
  return Along(table[vn].LoadMag[end], table[vn].LoadAlpha[end]);
}

// Balancing moment on a vector that is the alpha coordinate of a reduced-loads curve:
// -(Sum1 + Sum3) / w, or 0 when the vector stands still (|w| <= 1e-6).
inline Real BalancingMoment(const Dinam& modelLoads, int vn, Real w) {
  const Pr_n_i& set = modelLoads.ReducedLoads;
  const int curves = ClampCount(set.CurveCount, kGraphSetCurveMax);
  for (int k = 0; k < curves; ++k) {
    if (set.Curves[k].YVector == vn && set.Curves[k].YComponent == 1) {
      if (std::fabs(w) <= 1e-6L) return 0;
      return -(static_cast<Real>(set.Sum1) + set.Sum3) / w;
    }
  }
  return 0;
}

// One applied load of a vector: force f at the point (x, y) relative to the vector's start.
struct PointLoad {
  Vec2 f, at;
};

// Visits the inertia forces with weights of the centres of mass (masses above 1e-6 kg) and
// the applied forces (from 1e-5 N in magnitude) of the vector of entry e of a planar walk;
// returns the moment acting on the vector: its inertia moment and the applied moments above
// 1e-5 N*m in magnitude.
template <class Visit>
inline Real VisitLoads(SolveContext& ctx, Dinam& modelLoads, int position, const ContourWalk& walk, int e,
                       Vector* table, Visit visit) {
  const int vn = walk.Entries()[e].vector;
  const Vector& v = table[vn];
  const Real alpha = v.Value[1];
  const int centres = std::clamp<int>(v.MassProps.CentreCount, 0, 2);
  for (int k = 0; k < centres; ++k) {
    const Real m = v.MassProps.Masses[k];
    if (m <= 1e-6L) continue;
    const Real r = v.MassProps.Radius[k];
    const AngleSines a = AngleSines::Of(alpha + v.MassProps.Angle1[k]);
    const PointMotion c = walk.PointOnVector(e, r, a, kPlanarBeta);
    visit(PointLoad{{-m * c.a[0], -m * (c.a[1] + kGravityAcceleration)}, {r * a.c, r * a.s}});
  }
  const int forceCount = ClampCount(modelLoads.ForceCount, kLoadRecordCount);
  for (int k = 0; k < forceCount; ++k) {
    Force_1& fo = modelLoads.Forces[k];
    if (fo.ApplVector != vn) continue;
    const Real value = ctx.ReadLoad(fo, position);
    if (std::fabs(value) < 1e-5L) continue;
    Real d = fo.AngleA;
    const int dn = fo.DirVector;
    if (IsModelVector(dn)) {
      d += table[dn].Value[1];
      if (table[dn].Value[0] < 0) d += kPi;
    }
    Real pa = alpha + fo.PointA;
    if (v.Value[0] < 0) pa += kPi;
    const Real pr = fo.PointR;
    const AngleSines at = AngleSines::Of(pa);
    visit(PointLoad{Along(value, d), {pr * at.c, pr * at.s}});
  }
  Real moment = -static_cast<Real>(v.MassProps.Inertia[2]) * v.Accel[1];
  const int momentCount = ClampCount(modelLoads.MomentCount, kLoadRecordCount);
  for (int k = 0; k < momentCount; ++k) {
    Moment& mo = modelLoads.Moments[k];
    if (mo.ApplVector != vn) continue;
    const Real value = ctx.ReadLoad(mo, position);
    if (std::fabs(value) > 1e-5L) moment += value;
  }
  return moment;
}

}  // namespace reaction_detail
