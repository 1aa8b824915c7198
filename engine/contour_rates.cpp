#include "engine/contour_rates.h"

#include "engine/trig_math.h"
#include "engine/vector_products.h"
#include "engine/vector_trig.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Longest vector list of a contour (and of the link pass's working lists).
constexpr int kMaxListed = 64;

// Sines and cosines of a vector's angles, computed once per call and shared by both passes.
struct AngleTrig {
  Real ca, sa, cb, sb;
};

void Trig(const Vector& v, bool spatial, AngleTrig& t) {
  double s, c;
  SinCosOf(v.Value[1], s, c);
  t.sa = s, t.ca = c;
  if (spatial) {
    SinCosOf(v.Value[2], s, c);
    t.sb = s, t.cb = c;
  } else {
    t.sb = 0, t.cb = 1;
  }
}

// Both angles of vector `number` in space, from the run's cache when there is one.
void SpatialTrig(const Vector& v, int number, VectorTrig* cache, AngleTrig& t) {
  if (!cache) {
    Trig(v, true, t);
    return;
  }
  double s, c;
  cache->SinCos(number, 1, v.Value[1], s, c);
  t.sa = s, t.ca = c;
  cache->SinCos(number, 2, v.Value[2], s, c);
  t.sb = s, t.cb = c;
}

// Derivatives of one vector's components by its parameters at the current state:
// d[p] = dP/dp for p = r, alpha, beta, and q = the velocity-product part of the second
// derivative (everything of d2P/dt2 that does not multiply a second derivative).
struct VectorDerivatives {
  Real d[3][3];  // [parameter][component]
  Real q[3];     // [component]
};

// Planar: X = r cos a, Y = r sin a (beta and Z play no part).
void PlanarDerivatives(const Vector& v, const AngleTrig& t, VectorDerivatives& out) {
  const Real r = v.Value[0];
  const Real rd = v.Rate[0], ad = v.Rate[1];
  const Real ca = t.ca, sa = t.sa;
  out.d[0][0] = ca, out.d[0][1] = sa, out.d[0][2] = 0;
  out.d[1][0] = -r * sa, out.d[1][1] = r * ca, out.d[1][2] = 0;
  out.d[2][0] = out.d[2][1] = out.d[2][2] = 0;
  // 2 r' a' (-sin a, cos a) - r a'^2 (cos a, sin a)
  out.q[0] = -2 * sa * rd * ad - r * ca * ad * ad;
  out.q[1] = 2 * ca * rd * ad - r * sa * ad * ad;
  out.q[2] = 0;
}

// Spatial: P = r u, u = (cos a cos b, sin a, cos a sin b).
void SpatialDerivatives(const Vector& v, const AngleTrig& t, VectorDerivatives& out) {
  const Real r = v.Value[0];
  const Real rd = v.Rate[0], ad = v.Rate[1], bd = v.Rate[2];
  const Real ca = t.ca, sa = t.sa, cb = t.cb, sb = t.sb;
  const auto [u, ua, ub, uab, ubb] = DirectionOf(ca, sa, cb, sb);
  for (int c = 0; c < 3; ++c) {
    out.d[0][c] = u[c];
    out.d[1][c] = r * ua[c];
    out.d[2][c] = r * ub[c];
    // 2 r'(a' ua + b' ub) + r(a'^2 uaa + 2 a' b' uab + b'^2 ubb), with uaa = -u
    out.q[c] = 2 * rd * (ad * ua[c] + bd * ub[c]) + r * (-ad * ad * u[c] + 2 * ad * bd * uab[c] + bd * bd * ubb[c]);
  }
}

}  // namespace

namespace {

// Solves m * x = -s in extended precision; x is left as it was when the system is singular.
bool SolveSystem(bool three, const Real m[3][3], const Real s[3], Real x[3]) {
  if (!three) {
    const Real det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    if (!(std::fabs(det) > 1e-10L)) return false;
    x[0] = -(s[0] * m[1][1] - m[0][1] * s[1]) / det;
    x[1] = -(s[1] * m[0][0] - s[0] * m[1][0]) / det;
    return true;
  }
  const Real d = Det3(m[0], m[1], m[2]);
  Real di[3];
  for (int col = 0; col < 3; ++col) {
    Real mc[3][3];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) mc[i][j] = j == col ? s[i] : m[i][j];
    di[col] = Det3(mc[0], mc[1], mc[2]);
  }
  const Real t = std::fabs(di[0]) + std::fabs(di[1]) + std::fabs(di[2]);
  const Real divisor = std::fabs(d) < 1e-6L * t ? 1e-5L * t : d;
  if (divisor == 0) return false;
  for (int i = 0; i < 3; ++i) x[i] = -di[i] / divisor;
  return true;
}

}  // namespace

bool CramerSolve(int three, double& x0, double& x1, double& x2, const double matrix[3][3], double s0, double s1,
                 double s2) {
  Real m[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = matrix[i][j];
  const Real s[3] = {s0, s1, s2};
  Real x[3] = {x0, x1, x2};
  if (!SolveSystem(three != 0, m, s, x)) return false;
  x0 = double(x[0]);
  x1 = double(x[1]);
  if (three) x2 = double(x[2]);
  return true;
}

namespace {

// The unknowns of a rate system: how many, their vectors and their kinds.
struct RateUnknowns {
  int params;
  int uv[3], uk[3];
};

// Planar rates: X = r cos a, Y = r sin a. The terms of beta are zero; only a known beta
// rate or acceleration that is not finite adds to X and Y (a NaN, as the full products
// would), so the sums are those of the spatial form taken in the same order.
bool PlanarContourRates(int count, const int32_t* vectors, const RateUnknowns& u, Vector* table, VectorTrig* trig) {
  struct Listed {
    double ca, sa;
    int column[3];
  };
  Listed listed[kMaxListed];
  for (int n = 0; n < count; ++n) {
    const int v = vectors[n];
    Listed& l = listed[n];
    if (trig)
      trig->SinCos(v, 1, table[v].Value[1], l.sa, l.ca);
    else
      SinCosOf(table[v].Value[1], l.sa, l.ca);
    l.column[0] = l.column[1] = l.column[2] = -1;
    // The last unknown slot of a parameter names its column.
    for (int c = 0; c < u.params; ++c)
      if (u.uv[c] == v) l.column[u.uk[c]] = c;
  }

  // Velocities: the Jacobian of the unknowns and the known rates' terms.
  Real m[3][3] = {};
  Real sv[2] = {};
  for (int n = 0; n < count; ++n) {
    const Vector& vec = table[vectors[n]];
    const Listed& l = listed[n];
    const Real r = vec.Value[0];
    // dX/dp and dY/dp for p = r and alpha.
    const Real d[2][2] = {{l.ca, l.sa}, {-r * l.sa, r * l.ca}};
    for (int p = 0; p < 2; ++p) {
      const int c = l.column[p];
      if (c >= 0) {
        m[0][c] += d[p][0];
        m[1][c] += d[p][1];
      } else {
        const Real known = vec.Rate[p];
        sv[0] += d[p][0] * known;
        sv[1] += d[p][1] * known;
      }
    }
    if (l.column[2] < 0 && !std::isfinite(vec.Rate[2])) {
      const Real z = 0 * Real(vec.Rate[2]);
      sv[0] += z;
      sv[1] += z;
    }
  }
  bool ok = true;
  const Real s3[3] = {sv[0], sv[1], 0};
  Real x[3];
  for (int c = 0; c < u.params; ++c) x[c] = table[u.uv[c]].Rate[u.uk[c]];
  if (SolveSystem(false, m, s3, x)) {
    for (int c = 0; c < u.params; ++c) table[u.uv[c]].Rate[u.uk[c]] = double(x[c]);
  } else {
    ok = false;
  }

  // Accelerations: known second derivatives and the velocity products, with the rates
  // just found.
  Real sa[3] = {};
  for (int n = 0; n < count; ++n) {
    const Vector& vec = table[vectors[n]];
    const Listed& l = listed[n];
    const Real r = vec.Value[0];
    const Real rd = vec.Rate[0], ad = vec.Rate[1];
    const Real ca = l.ca, sn = l.sa;
    const Real d[2][2] = {{ca, sn}, {-r * sn, r * ca}};
    for (int p = 0; p < 2; ++p) {
      if (l.column[p] >= 0) continue;
      const Real known = vec.Accel[p];
      sa[0] += d[p][0] * known;
      sa[1] += d[p][1] * known;
    }
    if (l.column[2] < 0 && !std::isfinite(vec.Accel[2])) {
      const Real z = 0 * Real(vec.Accel[2]);
      sa[0] += z;
      sa[1] += z;
    }
    // 2 r' a' (-sin a, cos a) - r a'^2 (cos a, sin a)
    sa[0] += -2 * sn * rd * ad - r * ca * ad * ad;
    sa[1] += 2 * ca * rd * ad - r * sn * ad * ad;
  }
  for (int c = 0; c < u.params; ++c) x[c] = table[u.uv[c]].Accel[u.uk[c]];
  if (SolveSystem(false, m, sa, x)) {
    for (int c = 0; c < u.params; ++c) table[u.uv[c]].Accel[u.uk[c]] = double(x[c]);
  } else {
    ok = false;
  }
  return ok;
}

// Rates in space: P = r u(alpha, beta), with two or three unknowns.
bool SpatialContourRates(int count, const int32_t* vectors, const RateUnknowns& u, bool three, Vector* table,
                         VectorTrig* trig) {
  const int params = u.params;
  const int* uv = u.uv;
  const int* uk = u.uk;
  // Per listed vector: its sines and cosines and the system column of each parameter
  // (-1 for a known one).
  AngleTrig trigOf[kMaxListed];
  int column[kMaxListed][3];
  for (int n = 0; n < count; ++n) {
    const int v = vectors[n];
    SpatialTrig(table[v], v, trig, trigOf[n]);
    column[n][0] = column[n][1] = column[n][2] = -1;
    // The last unknown slot of a parameter names its column.
    for (int c = 0; c < params; ++c)
      if (uv[c] == v) column[n][uk[c]] = c;
  }

  // The closure Jacobian is the same for both systems.
  Real m[3][3] = {};
  Real sv[3] = {};
  VectorDerivatives d;
  for (int n = 0; n < count; ++n) {
    const Vector& vec = table[vectors[n]];
    SpatialDerivatives(vec, trigOf[n], d);
    for (int p = 0; p < 3; ++p) {
      const int c = column[n][p];
      if (c >= 0) {
        for (int row = 0; row < 3; ++row) m[row][c] += d.d[p][row];
      } else {
        const Real known = vec.Rate[p];
        for (int row = 0; row < 3; ++row) sv[row] += d.d[p][row] * known;
      }
    }
  }
  // Two unknowns in space: three consistent equations; solve the pair of components
  // whose 2 x 2 system is best conditioned (X and Y when the contour lies in that plane).
  int rowOrder[3] = {0, 1, 2};
  if (!three) {
    const int pairs[3][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}};
    Real best = -1;
    for (const auto& pr : pairs) {
      const Real det = std::fabs(m[pr[0]][0] * m[pr[1]][1] - m[pr[0]][1] * m[pr[1]][0]);
      if (det > best) {
        best = det;
        for (int i = 0; i < 3; ++i) rowOrder[i] = pr[i];
      }
    }
    Real pm[3][3], ps[3];
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) pm[i][j] = m[rowOrder[i]][j];
      ps[i] = sv[rowOrder[i]];
    }
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) m[i][j] = pm[i][j];
      sv[i] = ps[i];
    }
  }
  bool ok = true;
  Real x[3];
  for (int c = 0; c < params; ++c) x[c] = table[uv[c]].Rate[uk[c]];
  if (SolveSystem(three, m, sv, x)) {
    for (int c = 0; c < params; ++c) table[uv[c]].Rate[uk[c]] = double(x[c]);
  } else {
    ok = false;
  }

  // Accelerations: known second derivatives and the velocity products, with the rates
  // just found.
  Real sa[3] = {};
  for (int n = 0; n < count; ++n) {
    const Vector& vec = table[vectors[n]];
    SpatialDerivatives(vec, trigOf[n], d);
    for (int p = 0; p < 3; ++p) {
      if (column[n][p] >= 0) continue;
      const Real known = vec.Accel[p];
      for (int row = 0; row < 3; ++row) sa[row] += d.d[p][row] * known;
    }
    for (int row = 0; row < 3; ++row) sa[row] += d.q[row];
  }
  Real sar[3];
  for (int i = 0; i < 3; ++i) sar[i] = sa[rowOrder[i]];
  for (int c = 0; c < params; ++c) x[c] = table[uv[c]].Accel[uk[c]];
  if (SolveSystem(three, m, sar, x)) {
    for (int c = 0; c < params; ++c) table[uv[c]].Accel[uk[c]] = double(x[c]);
  } else {
    ok = false;
  }
  return ok;
}

}  // namespace

bool SolveContourRates(int spatial, int count, const int32_t* vectors, int u0, int u1, int u2, int k0, int k1, int k2,
                       Vector* table, VectorTrig* trig) {
  const int present = (k0 != 3) + (k1 != 3) + (k2 != 3);
  if (present < 2) return true;
  if (k0 == 3) u0 = u1, k0 = k1, u1 = u2, k1 = k2;
  if (k1 == 3) u1 = u2, k1 = k2;
  const bool three = spatial && present == 3;
  const RateUnknowns u{three ? 3 : 2, {u0, u1, u2}, {k0, k1, k2}};
  for (int c = 0; c < u.params; ++c)
    if (u.uk[c] < 0 || u.uk[c] > 2) return false;  // a kind without a parameter: no system
  if (count < 0) count = 0;
  if (count > kMaxListed) return false;
  // A spatial model differentiates every vector in space, also with two unknowns: the
  // planar X/Y equations would drop each vector's azimuth and give wrong rates.
  if (spatial) return SpatialContourRates(count, vectors, u, three, table, trig);
  return PlanarContourRates(count, vectors, u, table, trig);
}

namespace {

// Solves m x = -s for n unknowns (n <= 4) by elimination with partial pivoting; false when a
// pivot is negligible against the matrix's largest entry.
bool SolveByElimination(int n, Real m[4][4], Real s[4], Real x[4]) {
  Real scale = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) scale = std::max(scale, std::fabs(m[i][j]));
  if (!(scale > 0)) return false;
  for (int c = 0; c < n; ++c) {
    int pivot = c;
    for (int r = c + 1; r < n; ++r)
      if (std::fabs(m[r][c]) > std::fabs(m[pivot][c])) pivot = r;
    if (!(std::fabs(m[pivot][c]) > 1e-13L * scale)) return false;
    std::swap(m[c], m[pivot]);
    std::swap(s[c], s[pivot]);
    for (int r = c + 1; r < n; ++r) {
      const Real q = m[r][c] / m[c][c];
      for (int j = c; j < n; ++j) m[r][j] -= q * m[c][j];
      s[r] -= q * s[c];
    }
  }
  for (int i = n - 1; i >= 0; --i) {
    Real v = -s[i];
    for (int j = i + 1; j < n; ++j) v -= m[i][j] * x[j];
    x[i] = v / m[i][i];
  }
  return true;
}

}  // namespace

bool SolveAngleSweepRates(int count, const int32_t* vectors, int nextCount, const int32_t* nextVectors, int a1, int a2,
                          int a3, int b2, int b3, Vector* table, VectorLinkEvaluator linkEval) {
  int f = 0, k = 0;
  if (linkEval == nullptr || !AngleSweepFollower(table, a2, a3, b2, b3, f, k)) return false;
  if (count < 0 || count > kMaxListed || nextCount < 0 || nextCount > kMaxListed) return false;
  const int source = table[f].LinkSource[1];

  // The follower's rate for a unit rate of its source, by its link's own rule; the
  // follower's record is put back afterwards (an accumulating link must not add twice).
  Real ratio;
  {
    const Vector keptFollower = table[f];
    const double keptRate = table[source].Rate[1], keptAccel = table[source].Accel[1];
    table[source].Rate[1] = 1.0;
    table[source].Accel[1] = 0.0;
    linkEval(1, f, 1, table);
    ratio = table[f].Rate[1];
    table[source].Rate[1] = keptRate;
    table[source].Accel[1] = keptAccel;
    table[f] = keptFollower;
  }

  // Columns: the angles of a1, a2, a3 and K; the follower's angle is its source's column
  // times the ratio. Rows: X and Y of this contour, then of the next one.
  const int unknown[4] = {a1, a2, a3, k};
  auto columnOf = [&](int v, Real& factor) {
    factor = 1;
    for (int c = 0; c < 4; ++c)
      if (unknown[c] == v) return c;
    factor = ratio;
    for (int c = 0; c < 4; ++c)
      if (v == f && unknown[c] == source) return c;
    return -1;
  };
  const int32_t* lists[2] = {vectors, nextVectors};
  const int counts[2] = {count, nextCount};

  // One pass over both contours: the matrix, and the right-hand side of the known
  // derivatives (first derivatives for the rates, second for the accelerations with the
  // velocity products of every vector).
  Real m[4][4] = {};
  Real rhs[4] = {};
  auto assemble = [&](bool second) {
    for (auto& row : rhs) row = 0;
    for (int l = 0; l < 2; ++l)
      for (int i = 0; i < counts[l]; ++i) {
        const int v = lists[l][i];
        if (!InVectorTable(v)) continue;
        const Vector& vec = table[v];
        AngleTrig t;
        Trig(vec, false, t);
        VectorDerivatives d;
        PlanarDerivatives(vec, t, d);
        Real factor;
        const int c = columnOf(v, factor);
        for (int row = 0; row < 2; ++row) {
          Real& out = rhs[2 * l + row];
          out += d.d[0][row] * (second ? vec.Accel[0] : vec.Rate[0]);
          if (second) out += d.q[row];
          if (c < 0)
            out += d.d[1][row] * (second ? vec.Accel[1] : vec.Rate[1]);
          else if (!second)
            m[2 * l + row][c] += factor * d.d[1][row];
        }
      }
  };
  auto solve = [&](bool second) {
    Real a[4][4], s[4], x[4];
    for (int i = 0; i < 4; ++i) {
      s[i] = rhs[i];
      for (int j = 0; j < 4; ++j) a[i][j] = m[i][j];
    }
    if (!SolveByElimination(4, a, s, x)) return false;
    auto write = [&](int v, Real value) {
      if (second)
        table[v].Accel[1] = double(value);
      else
        table[v].Rate[1] = double(value);
    };
    for (int c = 0; c < 4; ++c) write(unknown[c], x[c]);
    Real factor;
    write(f, ratio * x[columnOf(source, factor)]);
    return true;
  };
  assemble(false);
  if (!solve(false)) return false;
  assemble(true);
  return solve(true);
}
