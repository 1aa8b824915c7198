#include "engine/planar_solvers.h"

#include "engine/extended_math.h"

#include <cmath>
#include <limits>

namespace {

using Real = long double;

constexpr Real kPi = SolverPi;
constexpr Real kTwoPi = SolverTwoPi;
constexpr Real kHalfPi = SolverHalfPi;

// Sum of the listed vectors other than the skipped ones, in the frame turned by `frame`
// (P along the frame's axis, Q across it).
void SumInFrame(int count, const int32_t* vectors, int skip1, int skip2, Real frame,
                const Vector* table, Real& p, Real& q) {
    p = 0;
    q = 0;
    for (int n = 0; n < count; ++n) {
        const int v = vectors[n];
        if (v == skip1 || v == skip2) continue;
        const Real r = table[v].Value[0];
        const Real a = Real(table[v].Value[1]) - frame;
        Real sa, ca;
        SinCosExt(a, sa, ca);
        p += r * ca;
        q += r * sa;
    }
}

}  // namespace

void SetContourBroken(Close_Contur& failure, int vector, double change) {
    failure.Broken = 1;
    failure.Vector = vector;
    failure.LengthChange = change;
}

void SolveContourOneVector(int count, const int32_t* vectors, int u, Vector* table) {
    Real x, y;
    SumInFrame(count, vectors, u, u, 0, table, x, y);
    Real r, alpha;
    if (std::fabs(x) > 1e-7L * std::fabs(y)) {
        const Real g = std::fabs(std::atan(y / x));
        if (x > 0)
            alpha = y > 0 ? g - kPi : kPi - g;
        else
            alpha = y > 0 ? -g : g;
        r = std::sqrt(x * x + y * y);
    } else if (y >= 0) {
        r = y;
        alpha = -kHalfPi;
    } else {
        r = -y;
        alpha = kHalfPi;
    }
    table[u].Value[0] = double(r);
    table[u].Value[1] = double(alpha);
}

void SolveContourTwoLengths(int count, const int32_t* vectors, int i, int j, Vector* table,
                            Close_Contur& failure) {
    const Real aj = table[j].Value[1];
    Real p, q;
    SumInFrame(count, vectors, i, j, aj, table, p, q);
    const Real delta = aj - Real(table[i].Value[1]);
    const Real sd = std::sin(delta);
    // Parallel or opposite directions (whatever whole turns lie between the two angles)
    // leave the two lengths undetermined.
    if (std::fabs(sd) <= 1e-5L) {
        table[i].Value[0] = double(-p);
        table[j].Value[0] = 0.0;
        SetContourBroken(failure, j, 0.0);
        return;
    }
    const Real ri = q / sd;
    table[i].Value[0] = double(ri);
    table[j].Value[0] = double(-p - ri * std::cos(delta));
}

void SolveContourLengthAngle(int count, const int32_t* vectors, int kind0, int first, int /*kind1*/,
                             int second, int branch, Vector* table, Close_Contur& failure) {
    const int lv = kind0 == 0 ? first : second;
    const int av = kind0 == 0 ? second : first;
    const Real al = table[lv].Value[1];
    Real p, q;
    SumInFrame(count, vectors, lv, av, al, table, p, q);
    const int s = q >= 0 ? -1 : 1;
    const Real ra = table[av].Value[0];
    Real d;
    if (std::fabs(ra) > std::fabs(q)) {
        d = std::sqrt(ra * ra - q * q);
        failure.Broken = 0;
    } else {
        d = 0;
        const Real lack = std::fabs(q) - std::fabs(ra);
        if (std::fabs(lack) > 1e-8L)
            SetContourBroken(failure, av, double(lack));
        else
            failure.Broken = 0;
    }
    const Real rl = branch == 1 ? -p + d : -p - d;
    Real theta;
    if (std::fabs(d) > 1e-8L) {
        if (branch == 1) {
            theta = std::atan(q / d) + al;
            if (s == -1)
                theta = theta > kPi ? theta - kPi : theta + kPi;
            else
                theta += kPi;
        } else {
            theta = al - std::atan(q / d);
        }
    } else {
        theta = al;
        if (s == -1)
            theta = theta > kHalfPi ? theta - kHalfPi : theta + kPi + kHalfPi;
        else
            theta += kHalfPi;
    }
    table[lv].Value[0] = double(rl);
    table[av].Value[1] = double(theta);
}

void TriangleChordAngles(Real ra, Real rb, Real c, Real& phiA, Real& phiB) {
    const Real p = (ra + rb + c) / 2;
    const Real k = p <= 5e-9L ? Real(1) : 1 - c / p;
    // Rounding at a stretched or folded position must not push a factor below zero.
    auto root = [](Real x) { return std::sqrt(x > 0 ? x : Real(0)); };
    const Real sk = root(k), sa = root(p - ra), sb = root(p - rb);
    // tan(phi / 2) as a quotient of roots: its limit at a zero denominator (the folded
    // position, p = rb or p = ra) is pi, where the shorter side lies back along the chord.
    phiA = 2 * std::atan2(sa * sk, sb);
    phiB = 2 * std::atan2(sb * sk, sa);
}

void SolveContourTwoAngles(int count, const int32_t* vectors, int a, int b, int branch,
                           Vector* table, Close_Contur& failure) {
    // Vector 0 closes the other vectors: a + b must equal it.
    int32_t rest[ContourVectorMax + 1];
    int n = 0;
    rest[n++] = 0;
    for (int k = 0; k < count && n < ContourVectorMax + 1; ++k)
        if (vectors[k] != a && vectors[k] != b) rest[n++] = vectors[k];
    SolveContourOneVector(n, rest, 0, table);
    const Real c = table[0].Value[0];
    Real gamma = table[0].Value[1];
    const Real ra = std::fabs(Real(table[a].Value[0]));
    const Real rb = std::fabs(Real(table[b].Value[0]));
    table[a].Value[0] = double(ra);
    table[b].Value[0] = double(rb);
    failure.Broken = 0;
    constexpr Real eps = 1e-10L;
    Real pa, pb;
    if (c <= (ra + rb) * eps) {
        pa = pb = kHalfPi;
        if (std::fabs(ra - rb) >= (ra + rb) * eps) {
            if (ra <= rb)
                SetContourBroken(failure, a, double(rb - ra));
            else
                SetContourBroken(failure, b, double(ra - rb));
        } else {
            gamma = table[a].Value[1];
            pa = 0;
            pb = kPi;
        }
    } else {
        pa = pb = 0;
        bool broken = false;
        auto fail = [&](int v, Real change) {
            SetContourBroken(failure, v, double(change));
            broken = true;
        };
        if (ra + rb < c) fail(a, c - ra - rb);
        if (c + rb < ra) fail(a, c - ra - rb);
        if (c + ra < rb) fail(b, c - ra - rb);
        if (ra < 1e-6L * c) fail(a, c - rb);
        if (rb < 1e-6L * c) fail(b, c - ra);
        if (!broken) TriangleChordAngles(ra, rb, c, pa, pb);
    }
    if (branch == 1) {
        table[a].Value[1] = double(gamma + pa);
        table[b].Value[1] = double(gamma - pb);
    } else {
        table[a].Value[1] = double(gamma - pa);
        table[b].Value[1] = double(gamma + pb);
    }
}

int AngleSweepStepCount() {
    const Real q = Real(SolverTwoPi) / Real(SolverDegree);
    return int(q);
}

void SolveContourAngleSweep(int count, const int32_t* vectors, int nextCount,
                            const int32_t* nextVectors, int a1, int a2, int a3, int /*b1*/, int b2,
                            int b3, int branch, Vector* table, const ED_IZM& units,
                            Close_Contur& failure, Close_Contur& nextFailure,
                            VectorLinkEvaluator linkEval) {
    // The follower is the one of B2, B3 whose alpha follows A2 or A3; B3 is tested last.
    auto follows = [&](int v) {
        const int src = table[v].LinkSource[1];
        return table[v].LinkSourceParam[1] != LinkParamNone && (src == a2 || src == a3);
    };
    int f = 0, k = 0;
    if (follows(b2)) f = b2, k = b3;
    if (follows(b3)) f = b3, k = b2;
    if (f == 0 || linkEval == nullptr) {
        SetContourBroken(failure, a1, 0.0);
        return;
    }

    const Real step = SolverDegree;
    const double rK = table[k].Value[0];
    const Real alpha1 = table[a1].Value[1];
    int digits = units.LengthDigits;
    if (digits < 0) digits = 0;
    if (digits > 15) digits = 15;
    const Real tau = std::pow(Real(10), Real(-digits));
    const int n = AngleSweepStepCount();
    // The best residual starts unbounded so that the first matching step is always kept.
    Real best = std::numeric_limits<Real>::infinity();
    Real bestAngle = alpha1;

    auto closeNext = [&]() -> Real {
        linkEval(1, f, 1, table);
        nextFailure = Close_Contur();
        SolveContourOneVector(nextCount, nextVectors, k, table);
        return Real(table[k].Value[0]) - Real(rK);
    };
    auto turnA1 = [&](Real delta) { table[a1].Value[1] = double(Real(table[a1].Value[1]) + delta); };

    int i = 0;
    while (i < n) {
        turnA1(step);
        SolveContourTwoAngles(count, vectors, a2, a3, branch, table, failure);
        Real e;
        for (;;) {
            e = std::fabs(closeNext());
            if (e <= tau && failure.Broken == 0) break;
            ++i;
            if (i < n)
                turnA1(step);
            else if (i == n)
                table[a1].Value[1] = double(alpha1);
            else
                turnA1(-step);
            SolveContourTwoAngles(count, vectors, a2, a3, branch, table, failure);
            if (i >= 2 * n) break;
        }
        if (e < best) {
            best = e;
            bestAngle = table[a1].Value[1];
        }
        ++i;
    }

    failure = Close_Contur();
    table[a1].Value[1] = double(bestAngle);
    SolveContourTwoAngles(count, vectors, a2, a3, branch, table, failure);
    const Real e = closeNext();
    if (std::fabs(e) > tau) {
        SetContourBroken(nextFailure, k, double(e));
        table[k].Value[0] = rK;
    }
}

void FiniteDifference(double newValue, double oldValue, double& rate, double& accel, double dt) {
    const Real h = dt;
    if (std::fabs(h) < 1e-8L) return;
    const Real previous = rate;
    const Real change = Real(newValue) - Real(oldValue);
    Real r = previous;
    if (std::fabs(h) > 1e-7L * std::fabs(change)) r = change / h;
    rate = double(r);
    const Real dr = Real(rate) - previous;
    accel = std::fabs(h) > 1e-8L * std::fabs(dr) ? double(dr / h) : 0.0;
}

void FiniteDifferenceParam(Vector& v, int k, double newValue, double oldValue, double dt) {
    double rate = v.Rate[k];
    double accel = v.Accel[k];
    FiniteDifference(newValue, oldValue, rate, accel, dt);
    v.Rate[k] = rate;
    v.Accel[k] = accel;
}
