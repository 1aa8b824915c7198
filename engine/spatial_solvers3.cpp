#include "engine/spatial_solvers3.h"

#include <algorithm>
#include <cmath>

#include "engine/planar_solvers.h"
#include "engine/spatial_solvers.h"
#include "engine/vector_products.h"
#include "model/clamp_count.h"
#include "model/fp_region.h"
#include "model/pi.h"

using spatial_detail::ByCosine;
using spatial_detail::SolveTriangle;
using spatial_detail::StoreAngle;
using spatial_detail::SumComponents;
using spatial_detail::Triangle;
using spatial_detail::UnitDirection;
using spatial_detail::VerticalOf;

namespace {

void Direction(const Vector* t, int v, Real e[3]) { UnitDirection(t[v].Value[1], t[v].Value[2], e); }

// The distinguished vector of codes 22/23 (kind `kind`) and the two others, named by the
// slot in which it stands: first -> (second, third), second -> (third, first),
// third -> (second, first).
bool Distinguish(int kind, const int k[3], const int v[3], int& d, int& o1, int& o2) {
  if (k[0] == kind)
    d = v[0], o1 = v[1], o2 = v[2];
  else if (k[1] == kind)
    d = v[1], o1 = v[2], o2 = v[0];
  else if (k[2] == kind)
    d = v[2], o1 = v[1], o2 = v[0];
  else
    return false;
  return InVectorTable(d) && InVectorTable(o1) && InVectorTable(o2) && d != o1 && d != o2 && o1 != o2;
}

// Root of a cos(x) + b sin(x) + k = 0. Both roots are phi +- delta; when |first| < |second|
// (the coefficients in the order the code names them) variant 1 takes +delta and the other
// variants -delta, otherwise every variant takes +delta. False when there is no root.
bool TrigRoot(Real a, Real b, Real k, Real first, Real second, int variantCode, Real& x) {
  const Real m = std::hypot(a, b);
  if (m == 0 || std::fabs(k) > m * (1 + 1e-12L)) return false;
  const Real phi = std::atan2(b, a);
  const Real delta = std::acos(std::clamp(-k / m, Real(-1), Real(1)));
  x = (std::fabs(first) < std::fabs(second) && variantCode != 1) ? phi - delta : phi + delta;
  return true;
}

// Lengths of two vectors of directions e1, e2 that close the sum s (least squares in their
// plane, exact when s lies in it). False when the directions are parallel.
bool TwoLengths(const Real e1[3], const Real e2[3], const Real s[3], Real& r1, Real& r2) {
  const Real c = Dot(e1, e2);
  const Real det = 1 - c * c;
  if (det <= 1e-14L) return false;
  const Real a = Dot(e1, s), b = Dot(e2, s);
  r1 = (-a + c * b) / det;
  r2 = (-b + c * a) / det;
  return true;
}

// Codes 22 and 23 after the angle of the distinguished vector d is set: the lengths of l1
// and l2 close the rest.
void CloseTwoLengths(int count, const int32_t* vectors, int d, int l1, int l2, Vector* table, Close_Contur& failure) {
  Real s[3];
  SumComponents(count, vectors, table, l1, l2, -1, s[0], s[1], s[2]);
  Real e1[3], e2[3], r1, r2;
  Direction(table, l1, e1);
  Direction(table, l2, e2);
  if (!TwoLengths(e1, e2, s, r1, r2)) {
    SetContourBroken(failure, l1, 0.0);
    return;
  }
  table[l2].Value[0] = double(r2);
  table[l1].Value[0] = double(r1);
  (void)d;
}

}  // namespace

void SolveContourThreeLengths(int count, const int32_t* vectors, int first, int second, int third, Vector* table,
                              Close_Contur& failure) {
  const int slot[3] = {first, second, third};
  for (int v : slot)
    if (!InVectorTable(v)) {
      SetContourBroken(failure, first, 0.0);
      return;
    }
  Real col[3][3] = {};
  Real s[3] = {};
  const int n = ClampCount(count, kContourVectorMax);
  for (int i = 0; i < n; ++i) {
    const int v = vectors[i];
    if (!InVectorTable(v)) continue;
    Real e[3];
    Direction(table, v, e);
    // A vector named in several slots fills the last of them.
    int c = -1;
    for (int k = 0; k < 3; ++k)
      if (slot[k] == v) c = k;
    if (c >= 0) {
      for (int j = 0; j < 3; ++j) col[c][j] += e[j];
    } else {
      const Real r = table[v].Value[0];
      for (int j = 0; j < 3; ++j) s[j] += r * e[j];
    }
  }
  const Real det = Det3(col[0], col[1], col[2]);
  if (!(std::fabs(det) > 1e-8L)) {
    // The three directions do not span space: the lengths are not fixed.
    SetContourBroken(failure, first, 0.0);
    return;
  }
  const Real rhs[3] = {-s[0], -s[1], -s[2]};
  const Real x0 = Det3(rhs, col[1], col[2]) / det;
  const Real x1 = Det3(col[0], rhs, col[2]) / det;
  const Real x2 = Det3(col[0], col[1], rhs) / det;
  table[first].Value[0] = double(x0);
  table[second].Value[0] = double(x1);
  table[third].Value[0] = double(x2);
}

namespace {

// The sum s of the contour's vectors other than the angle vector x and the two unknown
// lengths l1, l2, and the normal n of the plane of l1 and l2, in which the rest must lie.
void SumAndLengthPlane(int count, const int32_t* vectors, const Vector* table, int x, int l1, int l2, Real s[3],
                       Real n[3]) {
  Real e1[3], e2[3];
  SumComponents(count, vectors, table, x, l1, l2, s[0], s[1], s[2]);
  Direction(table, l1, e1);
  Direction(table, l2, e2);
  Cross(e1, e2, n);
}

}  // namespace

void SolveSpatialTwoLengthsElevation(int count, const int32_t* vectors, int k0, int first, int k1, int second, int k2,
                                     int third, int variantCode, Vector* table, Close_Contur& failure) {
  const int k[3] = {k0, k1, k2}, v[3] = {first, second, third};
  int a, l1, l2;
  if (!Distinguish(1, k, v, a, l1, l2)) {
    SetContourBroken(failure, first, 0.0);
    return;
  }
  Real s[3], n[3];
  SumAndLengthPlane(count, vectors, table, a, l1, l2, s, n);
  // The rest must lie in the plane of L1 and L2: n . (S + rA eA(alpha)) = 0.
  const Real ra = table[a].Value[0], ba = table[a].Value[2];
  const Real p = ra * (n[0] * std::cos(ba) + n[2] * std::sin(ba));  // factor of cos(alpha)
  const Real q = ra * n[1];                                         // factor of sin(alpha)
  const Real kk = Dot(n, s);
  Real alpha;
  if (!TrigRoot(p, q, kk, p, q, variantCode, alpha)) {
    SetContourBroken(failure, a, 0.0);
    return;
  }
  StoreAngle(table, a, 1, alpha);
  CloseTwoLengths(count, vectors, a, l1, l2, table, failure);
}

void SolveSpatialTwoLengthsAzimuth(int count, const int32_t* vectors, int k0, int first, int k1, int second, int k2,
                                   int third, int variantCode, Vector* table, Close_Contur& failure) {
  const int k[3] = {k0, k1, k2}, v[3] = {first, second, third};
  int b, l1, l2;
  if (!Distinguish(2, k, v, b, l1, l2)) {
    SetContourBroken(failure, first, 0.0);
    return;
  }
  Real s[3], n[3];
  SumAndLengthPlane(count, vectors, table, b, l1, l2, s, n);
  const Real rb = table[b].Value[0], ab = table[b].Value[1];
  const Real p = rb * std::cos(ab) * n[2];  // factor of sin(beta)
  const Real q = rb * std::cos(ab) * n[0];  // factor of cos(beta)
  const Real kk = Dot(n, s) + rb * std::sin(ab) * n[1];
  Real beta;
  if (!TrigRoot(q, p, kk, p, q, variantCode, beta)) {
    SetContourBroken(failure, b, 0.0);
    return;
  }
  StoreAngle(table, b, 2, beta);
  CloseTwoLengths(count, vectors, b, l1, l2, table, failure);
}

namespace {

// The vector of kind `kind` of codes 28/29 and the two azimuth vectors: first ->
// (B2 = second, B1 = third), second -> (B2 = third, B1 = first), third -> (B2 = second,
// B1 = first).
bool DistinguishAzimuths(int kind, const int k[3], const int v[3], int& d, int& b1, int& b2) {
  if (k[0] == kind)
    d = v[0], b2 = v[1], b1 = v[2];
  else if (k[1] == kind)
    d = v[1], b2 = v[2], b1 = v[0];
  else if (k[2] == kind)
    d = v[2], b2 = v[1], b1 = v[0];
  else
    return false;
  return InVectorTable(d) && InVectorTable(b1) && InVectorTable(b2) && d != b1 && d != b2 && b1 != b2;
}

// The horizontal triangle of codes 28 and 29: B1 and B2 turn about the vertical to close the
// horizontal sum (hx, hz) of the rest. Failures name the member with its length change.
void CloseTwoAzimuths(Real hx, Real hz, int b1, int b2, int branch, Vector* table, Close_Contur& failure,
                      bool keepFailure) {
  const Real a1 = table[b1].Value[1], a2 = table[b2].Value[1];
  const Triangle t = SolveTriangle(hx, hz, Real(table[b1].Value[0]) * std::cos(a1),
                                   Real(table[b2].Value[0]) * std::cos(a2), branch, table[b1].Value[2]);
  if (!keepFailure && t.failMember == 1) SetContourBroken(failure, b1, double(ByCosine(t.change, a1)));
  if (!keepFailure && t.failMember == 2) SetContourBroken(failure, b2, double(ByCosine(t.change, a2)));
  StoreAngle(table, b1, 2, t.a);
  StoreAngle(table, b2, 2, t.b);
}

}  // namespace

void SolveSpatialLengthTwoAzimuths(int count, const int32_t* vectors, int k0, int first, int k1, int second, int k2,
                                   int third, int variantCode, Vector* table, Close_Contur& failure) {
  const int k[3] = {k0, k1, k2}, v[3] = {first, second, third};
  int r, b1, b2;
  if (!DistinguishAzimuths(0, k, v, r, b1, b2)) {
    SetContourBroken(failure, first, 0.0);
    return;
  }
  Real sx, sy, sz;
  SumComponents(count, vectors, table, r, b1, b2, sx, sy, sz);
  const Real vy = sy + VerticalOf(count, vectors, table, b1, b2);
  const Real ar = table[r].Value[1], br = table[r].Value[2];
  if (std::fabs(std::sin(ar)) < 1e-6L) {
    // A horizontal R cannot take up the vertical closure: its length is not fixed.
    SetContourBroken(failure, r, 0.0);
    return;
  }
  const Real rr = -vy / std::sin(ar);
  table[r].Value[0] = double(rr);
  CloseTwoAzimuths(sx + rr * std::cos(ar) * std::cos(br), sz + rr * std::cos(ar) * std::sin(br), b1, b2,
                   variantCode == 1 ? 1 : 2, table, failure, false);
}

void SolveSpatialElevationTwoAzimuths(int count, const int32_t* vectors, int k0, int first, int k1, int second, int k2,
                                      int third, int variantCode, Vector* table, Close_Contur& failure) {
  const int k[3] = {k0, k1, k2}, v[3] = {first, second, third};
  int a, b1, b2;
  if (!DistinguishAzimuths(1, k, v, a, b1, b2)) {
    SetContourBroken(failure, first, 0.0);
    return;
  }
  Real sx, sy, sz;
  SumComponents(count, vectors, table, a, b1, b2, sx, sy, sz);
  const Real vy = sy + VerticalOf(count, vectors, table, b1, b2);
  const Real ra = table[a].Value[0], ba = table[a].Value[2];
  Real alpha = table[a].Value[1];
  if (std::fabs(ra) > std::fabs(vy)) {
    alpha = std::asin(-vy / ra);
  } else {
    SetContourBroken(failure, a, double(std::fabs(vy) - std::fabs(ra)));
    if (vy != 0) alpha = vy > 0 ? -kHalfPi : kHalfPi;
  }
  int branch = variantCode == 1 ? 1 : 2;
  if (variantCode >= 3 && variantCode <= 6) {
    alpha = kPi - alpha;
    branch = 2;
  }
  const bool keep = failure.Broken != 0;
  StoreAngle(table, a, 1, alpha);
  CloseTwoAzimuths(sx + ra * std::cos(alpha) * std::cos(ba), sz + ra * std::cos(alpha) * std::sin(ba), b1, b2, branch,
                   table, failure, keep);
}

void SolveSpatialContour(int typeCode, int count, const int32_t* vectors, int k0, int first, int k1, int second, int k2,
                         int third, int variantCode, Vector* table, Close_Contur& failure) {
  const int slot[3] = {first, second, third};
  for (int s = 0; s < 3; ++s) {
    // The slots of a code 11 contour with two unknowns may leave the third empty.
    if (typeCode == 11 && s > 0) break;
    if (!InVectorTable(slot[s])) {
      SetContourBroken(failure, first, 0.0);
      return;
    }
  }
  if (count < 1 || count > kContourVectorMax) {
    SetContourBroken(failure, first, 0.0);
    return;
  }
  // The unknown vectors as they were, put back when the arithmetic goes wrong.
  Vector saved[3];
  for (int s = 0; s < 3; ++s)
    if (InVectorTable(slot[s])) saved[s] = table[slot[s]];

  bool solvable = true;
  const FpError err = FpRun([&] {
    switch (typeCode) {
      case 11:
        SolveContourOneVectorSpatial(count, vectors, first, table);
        break;
      case 12:
        SolveSpatialLengthElevationAndLength(count, vectors, first, second, third, table, failure);
        break;
      case 13:
        SolveSpatialLengthElevationAndElevation(count, vectors, first, second, third, variantCode, table, failure);
        break;
      case 14:
        SolveSpatialLengthElevationAndAzimuth(count, vectors, first, second, third, variantCode, table, failure);
        break;
      case 15:
        SolveSpatialLengthAzimuthAndLength(count, vectors, first, second, third, variantCode, table, failure);
        break;
      case 17:
        SolveSpatialLengthAzimuthAndAzimuth(count, vectors, first, second, third, variantCode, table, failure);
        break;
      case 18:
        SolveSpatialDirectionAndLength(count, vectors, first, second, third, variantCode, table, failure);
        break;
      case 19:
        SolveSpatialDirectionAndElevation(count, vectors, first, second, third, variantCode, table, failure);
        break;
      case 20:
        SolveSpatialDirectionAndAzimuth(count, vectors, first, second, third, variantCode, table, failure);
        break;
      case 21:
        SolveContourThreeLengths(count, vectors, first, second, third, table, failure);
        break;
      case 22:
        SolveSpatialTwoLengthsElevation(count, vectors, k0, first, k1, second, k2, third, variantCode, table, failure);
        break;
      case 23:
        SolveSpatialTwoLengthsAzimuth(count, vectors, k0, first, k1, second, k2, third, variantCode, table, failure);
        break;
      case 28:
        SolveSpatialLengthTwoAzimuths(count, vectors, k0, first, k1, second, k2, third, variantCode, table, failure);
        break;
      case 29:
        SolveSpatialElevationTwoAzimuths(count, vectors, k0, first, k1, second, k2, third, variantCode, table, failure);
        break;
      default:
        solvable = false;
        break;  // 16, 24-27, 30: no solving method
    }
  });
  if (!solvable) {
    SetContourBroken(failure, first, 0.0);
    return;
  }
  bool finite = true;
  for (int s = 0; s < 3; ++s)
    if (InVectorTable(slot[s]))
      for (int p = 0; p < 3; ++p) finite = finite && std::isfinite(table[slot[s]].Value[p]);
  if (err != FpError::None || !finite) {
    for (int s = 0; s < 3; ++s)
      if (InVectorTable(slot[s])) table[slot[s]] = saved[s];
    SetContourBroken(failure, first, 0.0);
  }
}
