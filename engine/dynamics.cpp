#include "engine/dynamics.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/engine_state.h"
#include "engine/solve_context.h"
#include "model/model_record.h"

namespace {

constexpr long double Pi = 3.141592653589793L;
// Below this radius (m) the polar rates of a radius vector are taken as 0.
constexpr long double TinyRadius = 1e-9L;

}  // namespace

PointMotion MemberMotion(bool spatial, long double r, long double alpha, long double beta,
                         long double rRate, long double alphaRate, long double betaRate,
                         long double rAccel, long double alphaAccel, long double betaAccel) {
    if (!spatial) beta = betaRate = betaAccel = 0;
    const long double ca = std::cos(alpha), sa = std::sin(alpha);
    const long double cb = spatial ? std::cos(beta) : 1, sb = spatial ? std::sin(beta) : 0;
    // Unit direction u and its derivatives; the member is r u.
    const long double u[3] = {ca * cb, sa, ca * sb};
    const long double du[3] = {-sa * cb * alphaRate - ca * sb * betaRate, ca * alphaRate,
                               -sa * sb * alphaRate + ca * cb * betaRate};
    const long double w2 = alphaRate * alphaRate + betaRate * betaRate;
    const long double ab = alphaRate * betaRate;
    const long double ddu[3] = {
        -ca * cb * w2 + 2 * sa * sb * ab - sa * cb * alphaAccel - ca * sb * betaAccel,
        -sa * alphaRate * alphaRate + ca * alphaAccel,
        -ca * sb * w2 - 2 * sa * cb * ab - sa * sb * alphaAccel + ca * cb * betaAccel};
    PointMotion m;
    for (int i = 0; i < 3; ++i) {
        m.p[i] = r * u[i];
        m.v[i] = rRate * u[i] + r * du[i];
        m.a[i] = rAccel * u[i] + 2 * rRate * du[i] + r * ddu[i];
    }
    if (!spatial) m.p[2] = m.v[2] = m.a[2] = 0;
    return m;
}

void PolarRates(bool spatial, const long double p[3], const long double v[3],
                const long double a[3], double rate[3], double accel[3]) {
    for (int i = 0; i < 3; ++i) rate[i] = accel[i] = 0;
    const long double x = p[0], y = p[1], z = spatial ? p[2] : 0;
    const long double vx = v[0], vy = v[1], vz = spatial ? v[2] : 0;
    const long double ax = a[0], ay = a[1], az = spatial ? a[2] : 0;
    const long double rho2 = x * x + y * y + z * z;
    const long double rho = std::sqrt(rho2);
    if (rho <= TinyRadius) return;
    const long double rhoRate = (x * vx + y * vy + z * vz) / rho;
    const long double rhoAccel = (vx * vx + vy * vy + vz * vz + x * ax + y * ay + z * az -
                                  rhoRate * rhoRate) / rho;
    rate[0] = static_cast<double>(rhoRate);
    accel[0] = static_cast<double>(rhoAccel);
    if (!spatial) {
        const long double w = (x * vy - y * vx) / rho2;
        rate[1] = static_cast<double>(w);
        accel[1] = static_cast<double>((x * ay - y * ax) / rho2 - 2 * rhoRate * w / rho);
        return;
    }
    // alpha = elevation above the XZ plane, beta = azimuth in it.
    const long double h = std::sqrt(x * x + z * z);
    if (h <= TinyRadius) return;
    const long double hRate = (x * vx + z * vz) / h;
    const long double hAccel = (vx * vx + vz * vz + x * ax + z * az - hRate * hRate) / h;
    const long double w = (h * vy - y * hRate) / rho2;
    rate[1] = static_cast<double>(w);
    accel[1] = static_cast<double>((h * ay - y * hAccel) / rho2 - 2 * rhoRate * w / rho);
    const long double wb = (x * vz - z * vx) / (h * h);
    rate[2] = static_cast<double>(wb);
    accel[2] = static_cast<double>((x * az - z * ax) / (h * h) - 2 * hRate * wb / h);
}

void ContourChain::Reset() {
    cur_ = PointMotion{};
    std::fill(&reached_[0], &reached_[0] + VectorTableSize, false);
    for (int i = 0; i < 3; ++i) startV_[i] = startA_[i] = 0;
}

void ContourChain::BeginContour(const CONTUR& contour) {
    cur_ = PointMotion{};
    const int sv = contour.StartVector;
    const bool moving = contour.StartMode != 0 && IsModelVector(sv) && reached_[sv];
    for (int i = 0; i < 3; ++i) {
        startV_[i] = moving ? endV_[sv][i] : 0;
        startA_[i] = moving ? endA_[sv][i] : 0;
        cur_.v[i] = startV_[i];
        cur_.a[i] = startA_[i];
    }
}

PointMotion ContourChain::PointOnVector(bool spatial, const Vector& v, long double r,
                                        long double alpha, long double beta) const {
    PointMotion m = MemberMotion(spatial, r, alpha, beta, 0, v.Rate[1], v.Rate[2], 0,
                                 v.Accel[1], v.Accel[2]);
    for (int i = 0; i < 3; ++i) {
        m.p[i] += cur_.p[i];
        m.v[i] += cur_.v[i];
        m.a[i] += cur_.a[i];
    }
    return m;
}

void ContourChain::Advance(bool spatial, int number, const Vector& v, double rate[3],
                           double accel[3]) {
    const PointMotion m = MemberMotion(spatial, v.Value[0], v.Value[1], v.Value[2], v.Rate[0],
                                       v.Rate[1], v.Rate[2], v.Accel[0], v.Accel[1],
                                       v.Accel[2]);
    long double relV[3], relA[3];
    for (int i = 0; i < 3; ++i) {
        cur_.p[i] += m.p[i];
        cur_.v[i] += m.v[i];
        cur_.a[i] += m.a[i];
        relV[i] = cur_.v[i] - startV_[i];
        relA[i] = cur_.a[i] - startA_[i];
    }
    if (IsModelVector(number)) {
        for (int i = 0; i < 3; ++i) {
            endV_[number][i] = cur_.v[i];
            endA_[number][i] = cur_.a[i];
        }
        reached_[number] = true;
    }
    PolarRates(spatial, cur_.p, relV, relA, rate, accel);
}

int ClampedContourCount(int contourCount) {
    return std::clamp(contourCount, 0, ModelContourCount);
}

const CONTUR* OrderedContour(int i, const int32_t* contourOrder, const CONTUR* contours) {
    const int c = contourOrder[i];
    if (c < 1 || c >= ModelContourCount) return nullptr;
    return &contours[c];
}

int ClampedVectorCount(const CONTUR& contour) {
    return std::clamp<int>(contour.VectorCount, 0, ContourVectorMax);
}

void ComputeReducedLoads(SolveContext& ctx, Dinam& dinam, int tipMod, int position, int contourCount,
                         const int32_t* contourOrder, const CONTUR* contours, ED_IZM /*units*/,
                         Vector* table) {
    const bool spatial = tipMod != 0;
    const int dims = spatial ? 3 : 2;
    long double sum1 = 0, sum2 = 0, sum3 = 0;

    EngineState& st = ctx.State();
    auto& VectorEndRates = st.VectorEndRates;
    auto& VectorEndAccelerations = st.VectorEndAccelerations;
    auto& MassCentreVelocity = st.MassCentreVelocity;
    auto& MassCentreAcceleration = st.MassCentreAcceleration;
    auto& ForcePointVelocity = st.ForcePointVelocity;
    auto& ForcePointAcceleration = st.ForcePointAcceleration;
    std::memset(VectorEndRates, 0, sizeof VectorEndRates);
    std::memset(VectorEndAccelerations, 0, sizeof VectorEndAccelerations);
    std::memset(MassCentreVelocity, 0, sizeof MassCentreVelocity);
    std::memset(MassCentreAcceleration, 0, sizeof MassCentreAcceleration);
    std::memset(ForcePointVelocity, 0, sizeof ForcePointVelocity);
    std::memset(ForcePointAcceleration, 0, sizeof ForcePointAcceleration);

    // Gravity: axis |g| (1 X, 2 Y, any other Z), sign of g. An axis of 0 has no direction,
    // so the model is taken to be without gravity.
    const int g = ctx.Settings.GravityAxis;
    const int gravityAxis = g == 0 ? -1 : (std::abs(g) == 1 ? 0 : std::abs(g) == 2 ? 1 : 2);
    const long double gravitySign = g > 0 ? 1 : -1;

    const int forceCount = std::clamp<int>(dinam.ForceCount, 0, LoadRecordCount);
    const int momentCount = std::clamp<int>(dinam.MomentCount, 0, LoadRecordCount);

    ContourChain& chain = st.Chain;
    bool (&counted)[VectorTableSize] = st.Seen;
    chain.Reset();
    std::fill(counted, counted + VectorTableSize, false);

    const int nContours = ClampedContourCount(contourCount);
    for (int ci = 0; ci < nContours; ++ci) {
        const CONTUR* contour = OrderedContour(ci, contourOrder, contours);
        if (!contour) continue;
        chain.BeginContour(*contour);
        const int count = ClampedVectorCount(*contour);
        for (int j = 0; j < count; ++j) {
            const int vn = contour->Vectors[j];
            if (!IsModelVector(vn)) continue;
            const Vector& v = table[vn];
            if (!counted[vn]) {
                counted[vn] = true;
                const long double alpha = v.Value[1], beta = v.Value[2];
                const long double w = v.Rate[1], wb = v.Rate[2];
                const long double eps = v.Accel[1], epsb = v.Accel[2];

                // Centres of mass: inertia force and weight.
                const int centres = std::clamp<int>(v.MassProps.CentreCount, 0, 2);
                for (int k = 0; k < centres; ++k) {
                    const long double m = v.MassProps.Masses[k];
                    if (m < 1e-6L) continue;
                    const PointMotion c =
                        chain.PointOnVector(spatial, v, v.MassProps.Radius[k],
                                            alpha + v.MassProps.Angle1[k],
                                            beta + v.MassProps.Angle2[k]);
                    long double f[3];
                    for (int i = 0; i < 3; ++i) {
                        MassCentreVelocity[vn][i] = static_cast<double>(c.v[i]);
                        MassCentreAcceleration[vn][i] = static_cast<double>(c.a[i]);
                        f[i] = -m * c.a[i];
                    }
                    if (gravityAxis >= 0) f[gravityAxis] += m * GravityAcceleration * gravitySign;
                    for (int i = 0; i < dims; ++i) {
                        sum3 += f[i] * c.v[i];
                        sum2 += m * c.v[i] * c.v[i];
                    }
                }

                // Rotation of the link.
                const long double jz = v.MassProps.Inertia[2], jy = v.MassProps.Inertia[1];
                sum3 += -jz * eps * w;
                sum2 += jz * w * w;
                if (spatial) {
                    sum3 += -jy * epsb * wb;
                    sum2 += jy * wb * wb;
                }

                for (int k = 0; k < momentCount; ++k) {
                    Moment& mo = dinam.Moments[k];
                    if (mo.ApplVector != vn) continue;
                    const long double value = ctx.ReadLoad(mo, position);
                    if (std::fabs(value) < 1e-5L) continue;
                    sum1 += value * w;
                    if (spatial) sum1 += value * wb;
                }

                for (int k = 0; k < forceCount; ++k) {
                    Force_1& fo = dinam.Forces[k];
                    if (fo.ApplVector != vn) continue;
                    const long double value = ctx.ReadLoad(fo, position);
                    if (std::fabs(value) < 1e-5L) continue;
                    // Direction: the direction vector's angles plus the force's own; a
                    // direction vector of 0 leaves the angles alone.
                    long double a = fo.AngleA, b = fo.AngleB;
                    const int dn = fo.DirVector;
                    if (IsModelVector(dn)) {
                        a += table[dn].Value[1];
                        b += table[dn].Value[2];
                        if (table[dn].Value[0] < 0) {
                            a += Pi;
                            b += Pi;
                        }
                    }
                    const long double fv[3] = {
                        spatial ? value * std::cos(a) * std::cos(b) : value * std::cos(a),
                        value * std::sin(a), value * std::cos(a) * std::sin(b)};
                    long double pa = alpha + fo.PointA, pb = beta + fo.PointB;
                    if (v.Value[0] < 0) {
                        pa += Pi;
                        pb += Pi;
                    }
                    const PointMotion p = chain.PointOnVector(spatial, v, fo.PointR, pa, pb);
                    for (int i = 0; i < 3; ++i) {
                        ForcePointVelocity[k][i] = static_cast<double>(p.v[i]);
                        ForcePointAcceleration[k][i] = static_cast<double>(p.a[i]);
                    }
                    for (int i = 0; i < dims; ++i) sum1 += fv[i] * p.v[i];
                }
            }
            chain.Advance(spatial, vn, v, VectorEndRates[vn], VectorEndAccelerations[vn]);
        }
    }

    dinam.ReducedSum1 = static_cast<double>(sum1);
    dinam.ReducedSum2 = static_cast<double>(sum2);
    dinam.ReducedSum3 = static_cast<double>(sum3);
    dinam.ReducedLoads.Sum1 = dinam.ReducedSum1;
    dinam.ReducedLoads.Sum2 = dinam.ReducedSum2;
    dinam.ReducedLoads.Sum3 = dinam.ReducedSum3;
    dinam.DynParams.Indicators.Load = static_cast<double>(-(sum1 + sum3));
    dinam.DynParams.Indicators.Inertia = dinam.ReducedSum2;
}

void ComputeSpringForce(const Spring& spring, Force_1& force, const Vector* table) {
    const int vn = spring.SpringVector;
    if (!IsModelVector(vn)) return;
    const double r = table[vn].Value[0];
    const double free = spring.FreeLength, stiffness = spring.Stiffness;
    force.Curve.CurY = std::fabs(r - free) * stiffness * 1000.0;
}
