#include "engine/spatial_solvers.h"

#include <algorithm>
#include <cmath>

#include "engine/planar_solvers.h"
#include "model/clamp_count.h"
#include "model/pi.h"

namespace spatial_detail {

void SumComponents(int count, const int32_t* vectors, const Vector* table, int ex1, int ex2, int ex3, Real& sx,
                   Real& sy, Real& sz) {
  sx = sy = sz = 0;
  const int n = ClampCount(count, kContourVectorMax);
  for (int i = 0; i < n; ++i) {
    const int v = vectors[i];
    if (!InVectorTable(v) || v == ex1 || v == ex2 || v == ex3) continue;
    const Real r = table[v].Value[0], a = table[v].Value[1], b = table[v].Value[2];
    sx += r * std::cos(a) * std::cos(b);
    sy += r * std::sin(a);
    sz += r * std::cos(a) * std::sin(b);
  }
}

Real VerticalOf(int count, const int32_t* vectors, const Vector* table, int v1, int v2) {
  Real y = 0;
  const int n = ClampCount(count, kContourVectorMax);
  for (int i = 0; i < n; ++i) {
    const int v = vectors[i];
    if (v < 0 || (v != v1 && v != v2)) continue;
    y += Real(table[v].Value[0]) * std::sin(Real(table[v].Value[1]));
  }
  return y;
}

void UnitDirection(Real a, Real b, Real e[3]) {
  e[0] = std::cos(a) * std::cos(b);
  e[1] = std::sin(a);
  e[2] = std::cos(a) * std::sin(b);
}

void StoreAngle(Vector* table, int v, int k, Real angle) {
  const Real old = table[v].Value[k];
  Real turns = std::nearbyint((old - angle) / kTwoPi);
  if (!std::isfinite(turns)) turns = 0;
  table[v].Value[k] = double(angle + kTwoPi * turns);
}

Triangle SolveTriangle(Real x, Real y, Real la, Real lb, int branch, Real oldA) {
  Triangle t;
  const Real ra = std::fabs(la), rb = std::fabs(lb);
  const Real c = std::hypot(x, y);
  Real gamma = (x == 0 && y == 0) ? oldA : std::atan2(-y, -x);
  const Real eps = 1e-10L;
  Real phiA = 0, phiB = 0;
  if (c <= (ra + rb) * eps) {
    // The other vectors close by themselves: a and b must cancel each other.
    gamma = oldA;
    if (std::fabs(ra - rb) >= (ra + rb) * eps || ra + rb == 0) {
      phiA = phiB = kHalfPi;
      if (ra <= rb) {
        t.failMember = 1;
        t.change = rb - ra;
      } else {
        t.failMember = 2;
        t.change = ra - rb;
      }
    } else {
      phiA = 0;
      phiB = kPi;
    }
  } else {
    if (ra + rb < c) t.failMember = 1, t.change = c - ra - rb;
    if (c + rb < ra) t.failMember = 1, t.change = c + rb - ra;
    if (c + ra < rb) t.failMember = 2, t.change = c + ra - rb;
    if (ra < 1e-6L * c) t.failMember = 1, t.change = c - rb;
    if (rb < 1e-6L * c) t.failMember = 2, t.change = c - ra;
    if (!t.failMember) TriangleChordAngles(ra, rb, c, phiA, phiB);
  }
  if (branch == 1) {
    t.a = gamma + phiA;
    t.b = gamma - phiB;
  } else {
    t.a = gamma - phiA;
    t.b = gamma + phiB;
  }
  // A negative length points its vector the other way.
  if (la < 0) t.a += kPi;
  if (lb < 0) t.b += kPi;
  return t;
}

Real ByCosine(Real change, Real elevation) {
  const Real c = std::cos(elevation);
  return std::fabs(c) > 1e-12L ? change / c : change;
}

}  // namespace spatial_detail

using spatial_detail::ByCosine;
using spatial_detail::SolveTriangle;
using spatial_detail::StoreAngle;
using spatial_detail::SumComponents;
using spatial_detail::Triangle;
using spatial_detail::UnitDirection;
using spatial_detail::VerticalOf;

namespace {

int BranchOf(int variantCode) { return variantCode == 1 ? 1 : 2; }

Real R(const Vector* t, int v) { return t[v].Value[0]; }
Real A(const Vector* t, int v) { return t[v].Value[1]; }
Real B(const Vector* t, int v) { return t[v].Value[2]; }

bool ValidSlots(int first, int second, int third) {
  return InVectorTable(first) && InVectorTable(second) && InVectorTable(third);
}

// Across and along sums about the azimuth b0 of a horizontal sum (sx, sz).
void AboutAzimuth(Real sx, Real sz, Real b0, Real& across, Real& along) {
  across = -sx * std::sin(b0) + sz * std::cos(b0);
  along = sx * std::cos(b0) + sz * std::sin(b0);
}

// Points vector p against the sum s of the rest of the contour (its length stays), writing
// its elevation and azimuth; the azimuth keeps its value when s is vertical.
void PointAgainst(Vector* table, int p, Real sx, Real sy, Real sz) {
  const Real h = std::hypot(sx, sz);
  if (h == 0 && sy == 0) return;
  StoreAngle(table, p, 1, std::atan2(-sy, h));
  if (h > 0) StoreAngle(table, p, 2, std::atan2(-sz, -sx));
}

// The pair's in-plane closure of codes 13 and 14: P lies in its own vertical plane and
// closes the along and vertical sums.
void ClosePairInPlane(Vector* table, int p, Real along, Real vertical) {
  const Real r = std::hypot(along, vertical);
  table[p].Value[0] = double(r);
  if (r > 0) StoreAngle(table, p, 1, std::atan2(-vertical, -along));
}

}  // namespace

bool SpatialPairAndSingle(int first, int second, int third, int& pair, int& single) {
  bool found = false;
  if (first == second) pair = first, single = third, found = true;
  if (second == third) pair = second, single = first, found = true;
  if (first == third) pair = first, single = second, found = true;
  return found;
}

namespace {

// The slots of a two-vector spatial contour: the vector with two unknowns (pair) and the
// one with a single unknown. Slots that name no such split report the contour.
bool PairAndSingleOrReport(int first, int second, int third, int& pair, int& single, Close_Contur& failure) {
  if (ValidSlots(first, second, third) && SpatialPairAndSingle(first, second, third, pair, single)) return true;
  SetContourBroken(failure, first, 0.0);
  return false;
}

}  // namespace

void SolveContourOneVectorSpatial(int count, const int32_t* vectors, int u, Vector* table) {
  if (!InVectorTable(u)) return;
  Real sx, sy, sz;
  SumComponents(count, vectors, table, u, -1, -1, sx, sy, sz);
  const Real h = std::hypot(sx, sz);
  const Real r = std::hypot(h, sy);
  table[u].Value[0] = double(r);
  if (r > 0) StoreAngle(table, u, 1, std::atan2(-sy, h));
  if (h > 0) StoreAngle(table, u, 2, std::atan2(-sz, -sx));
}

void SolveSpatialLengthElevationAndLength(int count, const int32_t* vectors, int first, int second, int third,
                                          Vector* table, Close_Contur& failure) {
  int p, q;
  if (!PairAndSingleOrReport(first, second, third, p, q, failure)) return;
  Real sx, sy, sz;
  SumComponents(count, vectors, table, p, q, -1, sx, sy, sz);
  Real across, along;
  AboutAzimuth(sx, sz, B(table, p), across, along);
  const Real ca = std::cos(A(table, q)), sd = std::sin(B(table, q) - B(table, p));
  if (std::fabs(ca) < 1e-4L || std::fabs(sd) < 1e-4L) {
    // Q lies in the vertical plane of P (or is vertical): its length is not fixed.
    SetContourBroken(failure, q, 0.0);
    return;
  }
  table[q].Value[0] = double(-across / (ca * sd));
  SolveContourOneVectorSpatial(count, vectors, p, table);
}

void SolveSpatialLengthElevationAndElevation(int count, const int32_t* vectors, int first, int second, int third,
                                             int variantCode, Vector* table, Close_Contur& failure) {
  int p, q;
  if (!PairAndSingleOrReport(first, second, third, p, q, failure)) return;
  Real sx, sy, sz;
  SumComponents(count, vectors, table, p, q, -1, sx, sy, sz);
  const Real bp = B(table, p), bq = B(table, q), rq = R(table, q);
  Real across, along;
  AboutAzimuth(sx, sz, bp, across, along);
  const Real d = rq * std::sin(bq - bp);
  Real aq;
  if (d != 0 && std::fabs(d) >= std::fabs(across)) {
    aq = std::acos(std::clamp(-across / d, Real(-1), Real(1)));
  } else if (std::fabs(d) < 1e-4L) {
    // Q lies in the vertical plane of P: its elevation is not fixed by the contour.
    SetContourBroken(failure, q, 0.0);
    return;
  } else {
    SetContourBroken(failure, q, double(std::fabs(d - across)));
    aq = 0;
  }
  if (variantCode == 2) aq = -aq;
  along += rq * std::cos(aq) * std::cos(bq - bp);
  sy += rq * std::sin(aq);
  ClosePairInPlane(table, p, along, sy);
  StoreAngle(table, q, 1, aq);
}

void SolveSpatialLengthElevationAndAzimuth(int count, const int32_t* vectors, int first, int second, int third,
                                           int variantCode, Vector* table, Close_Contur& failure) {
  int p, q;
  if (!PairAndSingleOrReport(first, second, third, p, q, failure)) return;
  Real sx, sy, sz;
  SumComponents(count, vectors, table, p, q, -1, sx, sy, sz);
  const Real bp = B(table, p), rq = R(table, q), aq = A(table, q);
  Real across, along;
  AboutAzimuth(sx, sz, bp, across, along);
  const Real d = rq * std::cos(aq);
  Real bq;
  if (d != 0 && std::fabs(d) >= std::fabs(across)) {
    bq = std::asin(std::clamp(-across / d, Real(-1), Real(1))) + bp;
  } else if (std::fabs(d) < 1e-4L) {
    // Q is vertical: its azimuth does not move it.
    SetContourBroken(failure, q, 0.0);
    return;
  } else {
    SetContourBroken(failure, q, double(std::fabs(d - across)));
    bq = 0;
  }
  if (variantCode == 2) bq = 2 * bp + kPi - bq;
  along += d * std::cos(bq - bp);
  sy += rq * std::sin(aq);
  ClosePairInPlane(table, p, along, sy);
  StoreAngle(table, q, 2, bq);
}

void SolveSpatialLengthAzimuthAndLength(int count, const int32_t* vectors, int first, int second, int third,
                                        int variantCode, Vector* table, Close_Contur& failure) {
  int p, q;
  if (!PairAndSingleOrReport(first, second, third, p, q, failure)) return;
  Real sx, sy, sz;
  SumComponents(count, vectors, table, p, q, -1, sx, sy, sz);
  const Real ap = A(table, p), aq = A(table, q), bq = B(table, q);
  const Real c = std::cos(ap) * std::cos(ap), s = std::sin(ap) * std::sin(ap);
  const Real saq = std::sin(aq), caq = std::cos(aq), cbq = std::cos(bq), sbq = std::sin(bq);
  // The elevation of P fixes the ratio of the vertical to the horizontal closure:
  // cos^2(aP) Y^2 = sin^2(aP) (X^2 + Z^2), a quadratic in the length of Q.
  const Real a = saq * saq * c - caq * caq * (cbq * cbq + sbq * sbq) * s;
  const Real b = 2 * (saq * sy * c - caq * sx * cbq * s - caq * sz * sbq * s);
  const Real d = sy * sy * c - (sz * sz + sx * sx) * s;
  Real rq;
  if (std::fabs(a) <= 1e-9L) {
    if (std::fabs(b) <= 1e-12L) {
      SetContourBroken(failure, q, 0.0);
      return;
    }
    rq = -d / b;
  } else {
    const Real disc = b * b - 4 * a * d;
    if (disc < -1e-12L * (b * b + std::fabs(4 * a * d))) {
      SetContourBroken(failure, q, 0.0);
      return;
    }
    const Real root = std::sqrt(std::max<Real>(disc, 0));
    rq = (variantCode == 1 || variantCode == 2) ? (-b + root) / (2 * a) : (-b - root) / (2 * a);
  }
  sx += rq * caq * cbq;
  sy += rq * saq;
  sz += rq * caq * sbq;
  // P = -S. Its length takes the sign that matches its elevation to the vertical closure.
  Real rp = std::sqrt(sx * sx + sy * sy + sz * sz);
  if (rp * std::sin(ap) * sy > 0) rp = -rp;
  const Real h = rp * std::cos(ap);
  table[q].Value[0] = double(rq);
  table[p].Value[0] = double(rp);
  if (std::fabs(h) > 0 && (sx != 0 || sz != 0)) StoreAngle(table, p, 2, std::atan2(-sz / h, -sx / h));
}

void SolveSpatialLengthAzimuthAndAzimuth(int count, const int32_t* vectors, int first, int second, int third,
                                         int variantCode, Vector* table, Close_Contur& failure) {
  int p, q;
  if (!PairAndSingleOrReport(first, second, third, p, q, failure)) return;
  Real sx, sy, sz;
  SumComponents(count, vectors, table, p, q, -1, sx, sy, sz);
  const Real vy = sy + VerticalOf(count, vectors, table, q, -1);
  const Real ap = A(table, p), aq = A(table, q), rq = R(table, q);
  if (std::fabs(std::sin(ap)) < 1e-6L) {
    // A horizontal P cannot take up the vertical closure: its length is not fixed.
    SetContourBroken(failure, p, 0.0);
    return;
  }
  const Real rp = -vy / std::sin(ap);
  const Triangle t = SolveTriangle(sx, sz, rp * std::cos(ap), rq * std::cos(aq), BranchOf(variantCode), B(table, p));
  if (t.failMember == 1) SetContourBroken(failure, p, double(ByCosine(t.change, ap)));
  if (t.failMember == 2) SetContourBroken(failure, q, double(ByCosine(t.change, aq)));
  table[p].Value[0] = double(rp);
  StoreAngle(table, p, 2, t.a);
  StoreAngle(table, q, 2, t.b);
}

namespace {

// Codes 18 and 19: the part of P that lies in the vertical plane through the azimuth of Q.
// When P is too short to reach across that plane the failure names P and the part is 0.
Real PairInPlaneLength(Real rp, Real across, int p, Close_Contur& failure, bool& reached) {
  reached = std::fabs(across) <= std::fabs(rp);
  if (!reached) {
    SetContourBroken(failure, p, double(std::fabs(across) - std::fabs(rp)));
    return 0;
  }
  return std::sqrt(std::max<Real>(rp * rp - across * across, 0));
}

}  // namespace

void SolveSpatialDirectionAndLength(int count, const int32_t* vectors, int first, int second, int third,
                                    int variantCode, Vector* table, Close_Contur& failure) {
  int p, q;
  if (!PairAndSingleOrReport(first, second, third, p, q, failure)) return;
  Real sx, sy, sz;
  SumComponents(count, vectors, table, p, q, -1, sx, sy, sz);
  const Real aq = A(table, q), bq = B(table, q), apOld = A(table, p);
  Real across, along;
  AboutAzimuth(sx, sz, bq, across, along);
  bool reached;
  const Real h = PairInPlaneLength(R(table, p), across, p, failure, reached);
  // In the plane of Q: Q runs along aq with unknown length, P's part h turns.
  const Real par = along * std::cos(aq) + sy * std::sin(aq);
  const Real perp = -along * std::sin(aq) + sy * std::cos(aq);
  Real d = 0;
  if (h > std::fabs(perp)) {
    d = std::sqrt(h * h - perp * perp);
  } else if (reached && std::fabs(h - std::fabs(perp)) > 1e-8L) {
    SetContourBroken(failure, p, double(ByCosine(std::fabs(perp) - h, apOld)));
  }
  const Real rq = BranchOf(variantCode) == 1 ? -par + d : -par - d;
  Real e[3];
  UnitDirection(aq, bq, e);
  table[q].Value[0] = double(rq);
  PointAgainst(table, p, sx + rq * e[0], sy + rq * e[1], sz + rq * e[2]);
}

void SolveSpatialDirectionAndElevation(int count, const int32_t* vectors, int first, int second, int third,
                                       int variantCode, Vector* table, Close_Contur& failure) {
  int p, q;
  if (!PairAndSingleOrReport(first, second, third, p, q, failure)) return;
  Real sx, sy, sz;
  SumComponents(count, vectors, table, p, q, -1, sx, sy, sz);
  const Real rq = R(table, q), bq = B(table, q);
  Real across, along;
  AboutAzimuth(sx, sz, bq, across, along);
  bool reached;
  const Real h = PairInPlaneLength(R(table, p), across, p, failure, reached);
  const Triangle t = SolveTriangle(along, sy, rq, h, BranchOf(variantCode), A(table, q));
  if (reached && t.failMember) SetContourBroken(failure, t.failMember == 1 ? q : p, double(t.change));
  const Real aq = t.a;
  Real e[3];
  UnitDirection(aq, bq, e);
  StoreAngle(table, q, 1, aq);
  PointAgainst(table, p, sx + rq * e[0], sy + rq * e[1], sz + rq * e[2]);
}

void SolveSpatialDirectionAndAzimuth(int count, const int32_t* vectors, int first, int second, int third,
                                     int variantCode, Vector* table, Close_Contur& failure) {
  int p, q;
  if (!PairAndSingleOrReport(first, second, third, p, q, failure)) return;
  Real sx, sy, sz;
  SumComponents(count, vectors, table, p, q, -1, sx, sy, sz);
  const Real vy = sy + VerticalOf(count, vectors, table, q, -1);
  const Real rp = R(table, p), rq = R(table, q), aq = A(table, q);
  Real ap = A(table, p);
  if (std::fabs(rp) > std::fabs(vy)) {
    ap = std::asin(-vy / rp);
  } else {
    // P cannot reach the height: it points straight against the vertical sum (and keeps
    // its elevation when there is no vertical sum to point against).
    SetContourBroken(failure, p, double(std::fabs(vy) - std::fabs(rp)));
    if (vy != 0) ap = vy > 0 ? -kHalfPi : kHalfPi;
  }
  const bool brokenBefore = failure.Broken != 0;
  const Triangle t = SolveTriangle(sx, sz, rp * std::cos(ap), rq * std::cos(aq), BranchOf(variantCode), B(table, p));
  if (!brokenBefore && t.failMember == 1) SetContourBroken(failure, p, double(ByCosine(t.change, ap)));
  if (!brokenBefore && t.failMember == 2) SetContourBroken(failure, q, double(ByCosine(t.change, aq)));
  StoreAngle(table, p, 1, ap);
  StoreAngle(table, p, 2, t.a);
  StoreAngle(table, q, 2, t.b);
}
