#include "engine/dynamics.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/engine_state.h"
#include "engine/solve_context.h"
#include "engine/trig_math.h"
#include "model/clamp_count.h"
#include "model/model_record.h"
#include "model/pi.h"

namespace {

// The three power sums of a position.
struct LoadSums {
  long double power = 0;         // Sum1: power of the forces and moments
  long double twiceKinetic = 0;  // Sum2: sum of m v^2 + J w^2
  long double inertiaPower = 0;  // Sum3: power of the inertia forces, inertia moments and gravity
};

// Gravity: axis |g| (1 X, 2 Y, any other Z), sign of g. An axis of 0 has no direction, so
// the model is taken to be without gravity (axis -1).
struct Gravity {
  int axis;
  long double sign;
};

Gravity GravityOf(int g) {
  return {g == 0 ? -1 : (std::abs(g) == 1 ? 0 : std::abs(g) == 2 ? 1 : 2), g > 0 ? 1.0L : -1.0L};
}

// What one computation of the loads works with.
struct LoadStep {
  SolveContext& ctx;
  EngineState& st;
  Dinam& modelLoads;
  const Vector* table;
  const ContourWalk& walk;
  int position;
  bool spatial;
  int dims;
  Gravity gravity;
  LoadSums sums;
};

// The centres of mass of the vector of entry e: the power of their inertia forces and
// weights, and their kinetic energy.
void CentresOfMass(LoadStep& s, int e, int vn, const Vector& v) {
  const int centres = std::clamp<int>(v.MassProps.CentreCount, 0, 2);
  for (int k = 0; k < centres; ++k) {
    const long double m = v.MassProps.Masses[k];
    if (m < 1e-6L) continue;
    const PointMotion c =
        s.walk.PointOnVector(e, v.MassProps.Radius[k], (long double)v.Value[1] + v.MassProps.Angle1[k],
                             (long double)v.Value[2] + v.MassProps.Angle2[k]);
    long double f[3];
    for (int i = 0; i < 3; ++i) {
      s.st.MassCentreVelocity[vn][i] = static_cast<double>(c.v[i]);
      s.st.MassCentreAcceleration[vn][i] = static_cast<double>(c.a[i]);
      f[i] = -m * c.a[i];
    }
    if (s.gravity.axis >= 0) f[s.gravity.axis] += m * kGravityAcceleration * s.gravity.sign;
    for (int i = 0; i < s.dims; ++i) {
      s.sums.inertiaPower += f[i] * c.v[i];
      s.sums.twiceKinetic += m * c.v[i] * c.v[i];
    }
  }
}

// The rotation of the link: the power of its inertia moment and its kinetic energy.
void LinkRotation(LoadStep& s, const Vector& v) {
  const long double w = v.Rate[1], wb = v.Rate[2];
  const long double eps = v.Accel[1], epsb = v.Accel[2];
  const long double jz = v.MassProps.Inertia[2], jy = v.MassProps.Inertia[1];
  s.sums.inertiaPower += -jz * eps * w;
  s.sums.twiceKinetic += jz * w * w;
  if (s.spatial) {
    s.sums.inertiaPower += -jy * epsb * wb;
    s.sums.twiceKinetic += jy * wb * wb;
  }
}

// The power of the moments acting on vector vn.
void AppliedMoments(LoadStep& s, int vn, const Vector& v) {
  const int momentCount = ClampCount(s.modelLoads.MomentCount, kLoadRecordCount);
  for (int k = 0; k < momentCount; ++k) {
    Moment& mo = s.modelLoads.Moments[k];
    if (mo.ApplVector != vn) continue;
    const long double value = s.ctx.ReadLoad(mo, s.position);
    if (std::fabs(value) < 1e-5L) continue;
    s.sums.power += value * (long double)v.Rate[1];
    if (s.spatial) s.sums.power += value * (long double)v.Rate[2];
  }
}

// The power of the forces acting on the vector of entry e, and the motion of their points.
void AppliedForces(LoadStep& s, int e, int vn, const Vector& v) {
  const int forceCount = ClampCount(s.modelLoads.ForceCount, kLoadRecordCount);
  for (int k = 0; k < forceCount; ++k) {
    Force_1& fo = s.modelLoads.Forces[k];
    if (fo.ApplVector != vn) continue;
    const long double value = s.ctx.ReadLoad(fo, s.position);
    if (std::fabs(value) < 1e-5L) continue;
    // Direction: the direction vector's angles plus the force's own; a direction vector
    // of 0 leaves the angles alone.
    long double a = fo.AngleA, b = fo.AngleB;
    const int dn = fo.DirVector;
    if (IsModelVector(dn)) {
      a += s.table[dn].Value[1];
      b += s.table[dn].Value[2];
      if (s.table[dn].Value[0] < 0) {
        a += kPi;
        b += kPi;
      }
    }
    double sa, ca, sb = 0, cb = 1;
    SinCosOf(double(a), sa, ca);
    if (s.spatial) SinCosOf(double(b), sb, cb);
    const long double fv[3] = {s.spatial ? value * ca * cb : value * ca, value * sa, value * ca * sb};
    long double pa = (long double)v.Value[1] + fo.PointA, pb = (long double)v.Value[2] + fo.PointB;
    if (v.Value[0] < 0) {
      pa += kPi;
      pb += kPi;
    }
    const PointMotion p = s.walk.PointOnVector(e, fo.PointR, pa, pb);
    for (int i = 0; i < 3; ++i) {
      s.st.ForcePointVelocity[k][i] = static_cast<double>(p.v[i]);
      s.st.ForcePointAcceleration[k][i] = static_cast<double>(p.a[i]);
    }
    for (int i = 0; i < s.dims; ++i) s.sums.power += fv[i] * p.v[i];
  }
}

// The sums into the loads block, its reduced-loads set and its dynamic indicators.
void StoreLoadSums(Dinam& modelLoads, const LoadSums& sums) {
  modelLoads.ReducedSum1 = static_cast<double>(sums.power);
  modelLoads.ReducedSum2 = static_cast<double>(sums.twiceKinetic);
  modelLoads.ReducedSum3 = static_cast<double>(sums.inertiaPower);
  modelLoads.ReducedLoads.Sum1 = modelLoads.ReducedSum1;
  modelLoads.ReducedLoads.Sum2 = modelLoads.ReducedSum2;
  modelLoads.ReducedLoads.Sum3 = modelLoads.ReducedSum3;
  modelLoads.DynParams.Indicators.Load = static_cast<double>(-(sums.power + sums.inertiaPower));
  modelLoads.DynParams.Indicators.Inertia = modelLoads.ReducedSum2;
}

}  // namespace

void ComputeReducedLoads(SolveContext& ctx, Dinam& modelLoads, int modelType, int position, int contourCount,
                         const int32_t* contourOrder, const CONTUR* contours, ED_IZM /*units*/, Vector* table) {
  EngineState& st = ctx.State();
  st.ClearVectorResults();
  std::memset(st.ForcePointVelocity, 0, sizeof st.ForcePointVelocity);
  std::memset(st.ForcePointAcceleration, 0, sizeof st.ForcePointAcceleration);

  const bool spatial = modelType != 0;
  ContourWalk& walk = st.Walk;
  walk.Build(spatial, contourCount, contourOrder, contours, table, false, &st.Trig);
  LoadStep s{ctx, st, modelLoads, table, walk, position, spatial, spatial ? 3 : 2, GravityOf(ctx.Settings.GravityAxis),
             {}};
  bool(&counted)[kVectorTableSize] = st.Seen;
  std::fill(counted, counted + kVectorTableSize, false);
  const auto& entries = walk.Entries();
  for (int e = 0; e < int(entries.size()); ++e) {
    const int vn = entries[e].vector;
    const Vector& v = table[vn];
    st.MarkVectorResult(vn);
    // A vector met in several contours counts once, at its first place.
    if (!counted[vn]) {
      counted[vn] = true;
      CentresOfMass(s, e, vn, v);
      LinkRotation(s, v);
      AppliedMoments(s, vn, v);
      AppliedForces(s, e, vn, v);
    }
    // The rates of the radius vector from the start of the contour to the vector's end.
    PolarRates(spatial, walk.EndFromOrigin(e), st.VectorEndRates[vn], st.VectorEndAccelerations[vn]);
  }
  StoreLoadSums(modelLoads, s.sums);
}

double MechanismMass(int contourCount, const int32_t* contourOrder, const CONTUR* contours, const Vector* table) {
  bool counted[kVectorTableSize] = {};
  long double total = 0;
  for (int i = 0; i < ClampCount(contourCount, kModelContourCount); ++i) {
    const int c = contourOrder[i];
    if (c < 1 || c > kMaxContourNumber) continue;
    const CONTUR& contour = contours[c];
    for (int k = 0; k < ClampCount(contour.VectorCount, kContourVectorMax); ++k) {
      const int v = contour.Vectors[k];
      if (!IsModelVector(v) || counted[v]) continue;
      counted[v] = true;
      const Mass& mass = table[v].MassProps;
      for (int j = 0; j < std::clamp<int>(mass.CentreCount, 0, 2); ++j)
        if (mass.Masses[j] >= 1e-6) total += mass.Masses[j];
    }
  }
  return static_cast<double>(total);
}

void ComputeSpringForce(const Spring& spring, Force_1& force, const Vector* table) {
  const int vn = spring.SpringVector;
  if (!IsModelVector(vn)) return;
  const double r = table[vn].Value[0];
  const double free = spring.FreeLength, stiffness = spring.Stiffness;
  force.Curve.CurY = (r - free) * stiffness * 1000.0;
}
