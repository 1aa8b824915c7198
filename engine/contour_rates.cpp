#include "engine/contour_rates.h"

#include "engine/extended_math.h"

#include <cmath>

namespace {

using Real = long double;

// Longest vector list of a contour (and of the link pass's working lists).
constexpr int kMaxListed = 64;

Real Det3(const Real m[3][3]) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Sines and cosines of a vector's angles, computed once per call and shared by both passes.
struct VectorTrig {
    Real ca, sa, cb, sb;
};

void Trig(const Vector& v, bool spatial, VectorTrig& t) {
    SinCosExt(Real(v.Value[1]), t.sa, t.ca);
    if (spatial)
        SinCosExt(Real(v.Value[2]), t.sb, t.cb);
    else
        t.sb = 0, t.cb = 1;
}

// Derivatives of one vector's components by its parameters at the current state:
// d[p] = dP/dp for p = r, alpha, beta, and q = the velocity-product part of the second
// derivative (everything of d2P/dt2 that does not multiply a second derivative).
struct VectorDerivatives {
    Real d[3][3];  // [parameter][component]
    Real q[3];     // [component]
};

// Planar: X = r cos a, Y = r sin a (beta and Z play no part).
void PlanarDerivatives(const Vector& v, const VectorTrig& t, VectorDerivatives& out) {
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
void SpatialDerivatives(const Vector& v, const VectorTrig& t, VectorDerivatives& out) {
    const Real r = v.Value[0];
    const Real rd = v.Rate[0], ad = v.Rate[1], bd = v.Rate[2];
    const Real ca = t.ca, sa = t.sa, cb = t.cb, sb = t.sb;
    const auto [u, ua, ub, uab, ubb] = DirectionOf(ca, sa, cb, sb);
    for (int c = 0; c < 3; ++c) {
        out.d[0][c] = u[c];
        out.d[1][c] = r * ua[c];
        out.d[2][c] = r * ub[c];
        // 2 r'(a' ua + b' ub) + r(a'^2 uaa + 2 a' b' uab + b'^2 ubb), with uaa = -u
        out.q[c] = 2 * rd * (ad * ua[c] + bd * ub[c]) +
                   r * (-ad * ad * u[c] + 2 * ad * bd * uab[c] + bd * bd * ubb[c]);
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
    const Real d = Det3(m);
    Real di[3];
    for (int col = 0; col < 3; ++col) {
        Real mc[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) mc[i][j] = j == col ? s[i] : m[i][j];
        di[col] = Det3(mc);
    }
    const Real t = std::fabs(di[0]) + std::fabs(di[1]) + std::fabs(di[2]);
    const Real divisor = std::fabs(d) < 1e-6L * t ? 1e-5L * t : d;
    if (divisor == 0) return false;
    for (int i = 0; i < 3; ++i) x[i] = -di[i] / divisor;
    return true;
}

}  // namespace

bool CramerSolve(int three, double& x0, double& x1, double& x2, const double matrix[3][3],
                 double s0, double s1, double s2) {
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

bool SolveContourRates(int spatial, int count, const int32_t* vectors, int u0, int u1, int u2,
                       int k0, int k1, int k2, Vector* table) {
    const int present = (k0 != 3) + (k1 != 3) + (k2 != 3);
    if (present < 2) return true;
    if (k0 == 3) u0 = u1, k0 = k1, u1 = u2, k1 = k2;
    if (k1 == 3) u1 = u2, k1 = k2;
    const bool three = spatial && present == 3;
    // A spatial model differentiates every vector in space, also with two unknowns: the
    // planar X/Y equations would drop each vector's azimuth and give wrong rates.
    const bool inSpace = spatial != 0;
    const int params = three ? 3 : 2;
    const int uv[3] = {u0, u1, u2};
    const int uk[3] = {k0, k1, k2};
    for (int c = 0; c < params; ++c)
        if (uk[c] < 0 || uk[c] > 2) return false;  // a kind without a parameter: no system
    if (count < 0) count = 0;
    if (count > kMaxListed) return false;

    // Per listed vector: its sines and cosines and the system column of each parameter
    // (-1 for a known one).
    VectorTrig trig[kMaxListed];
    int column[kMaxListed][3];
    for (int n = 0; n < count; ++n) {
        const int v = vectors[n];
        Trig(table[v], inSpace, trig[n]);
        for (int p = 0; p < 3; ++p) {
            column[n][p] = -1;
            for (int c = 0; c < params; ++c)
                if (uv[c] == v && uk[c] == p) column[n][p] = c;
        }
    }

    // The derivatives of one vector, in space or in the plane; the acceleration pass takes
    // them again because their velocity products use the rates just found.
    const auto derivatives = inSpace ? SpatialDerivatives : PlanarDerivatives;

    // The closure Jacobian is the same for both systems.
    Real m[3][3] = {};
    Real sv[3] = {};
    VectorDerivatives d;
    for (int n = 0; n < count; ++n) {
        const Vector& vec = table[vectors[n]];
        derivatives(vec, trig[n], d);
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
    if (inSpace && !three) {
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
        derivatives(vec, trig[n], d);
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
