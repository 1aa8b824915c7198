// Reactions in the kinematic pairs against the textbook kinetostatic solution of the same
// linkages, solved here by balancing every link (pin forces and input torque unknown).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/dynamics.h"
#include "engine/engine_state.h"
#include "engine/reactions.h"
#include "linkage_fixtures.h"

using namespace fixture;

namespace {

constexpr int Positions = 16;
double TimeOf(int pos) { return 0.05 + pos * 0.37; }

void Reduce(Rig& rig, int position) {
    ComputeReducedLoads(*rig.ctx, *rig.dinam, 0, position, rig.contourCount, rig.order.data(),
                        rig.contours.data(), rig.units, rig.table.data());
}
void React(Rig& rig, int position) {
    ComputeReactions(*rig.ctx, *rig.dinam, 0, position, rig.contourCount, rig.order.data(),
                     rig.contours.data(), rig.units, rig.table.data());
}
void ReactAlt(Rig& rig, int position) {
    ComputeReactionsAlt(*rig.ctx, *rig.dinam, 0, position, rig.contourCount, rig.order.data(),
                        rig.contours.data(), rig.units, rig.table.data());
}

V2 Reaction(const Rig& rig, int v, int end) {
    const double mag = rig.table[v].LoadMag[end], alpha = rig.table[v].LoadAlpha[end];
    return mag * E(alpha);
}

void ExpectForce(const Rig& rig, int v, int end, V2 expected, const char* what, int pos) {
    const V2 got = Reaction(rig, v, end);
    const double tol = 1e-8 * (std::hypot(expected.x, expected.y) + 1);
    EXPECT_NEAR(got.x, expected.x, tol) << what << " vector " << v << " end " << end << " position " << pos;
    EXPECT_NEAR(got.y, expected.y, tol) << what << " vector " << v << " end " << end << " position " << pos;
}

// Loads of a link from the closed-form motion: resultant force and moment about `ref`.
struct LinkLoad {
    V2 f;
    double m = 0;
    void Add(V2 force, V2 at, V2 ref) {
        f = f + force;
        m += Cross(at - ref, force);
    }
};
LinkLoad Inertial(const Motion& centre, double mass, double j, double eps, V2 ref) {
    LinkLoad l;
    l.Add(-mass * centre.a + V2{0, -mass * G}, centre.p, ref);
    l.m += -j * eps;
    return l;
}

// Pin forces of the four-bar: on the crank from the frame at O_A, on the coupler from the
// crank at A, on the rocker from the coupler at B, on the rocker from the frame at O_B, and
// the input torque on the crank.
struct FourBarSolution {
    V2 oa, a, b, ob;
    double torque;
};

FourBarSolution SolveFourBar(const FourBar& fb, const FourBarLoads* loads, int pos) {
    const V2 O{0, 0};
    LinkLoad l1 = Inertial(fb.Centre(0), fb.mass[0].m, fb.mass[0].j, fb.e[0], O);
    LinkLoad l2 = Inertial(fb.Centre(1), fb.mass[1].m, fb.mass[1].j, fb.e[1], fb.A);
    LinkLoad l3 = Inertial(fb.Centre(2), fb.mass[2].m, fb.mass[2].j, fb.e[2], fb.B);
    if (loads) {
        l2.Add(loads->F0(pos) * E(-1.0), fb.A + 0.2 * E(fb.th[1] + 0.3), fb.A);
        l3.Add(loads->F1(pos) * E(fb.th[2] + PI / 2), fb.B + 0.25 * E(fb.th[2]), fb.B);
        l3.m += loads->M0(pos);
    }
    // Unknowns: oa.x oa.y a.x a.y b.x b.y ob.x ob.y torque
    std::vector<double> m(81, 0.0), r(9, 0.0);
    auto row = [&](int i, std::initializer_list<std::pair<int, double>> terms, double rhs) {
        for (auto [k, c] : terms) m[i * 9 + k] += c;
        r[i] = rhs;
    };
    const V2 A = fb.A, BA = fb.B - fb.A, OBB = fb.OB - fb.B;
    row(0, {{0, 1}, {2, -1}}, -l1.f.x);
    row(1, {{1, 1}, {3, -1}}, -l1.f.y);
    row(2, {{2, A.y}, {3, -A.x}, {8, 1}}, -l1.m);  // A x (-R_A) + torque
    row(3, {{2, 1}, {4, -1}}, -l2.f.x);
    row(4, {{3, 1}, {5, -1}}, -l2.f.y);
    row(5, {{4, BA.y}, {5, -BA.x}}, -l2.m);  // (B - A) x (-R_B)
    row(6, {{4, 1}, {6, 1}}, -l3.f.x);
    row(7, {{5, 1}, {7, 1}}, -l3.f.y);
    row(8, {{6, -OBB.y}, {7, OBB.x}}, -l3.m);  // (O_B - B) x R_OB
    const std::vector<double> x = SolveLinear(m, r);
    return {{x[0], x[1]}, {x[2], x[3]}, {x[4], x[5]}, {x[6], x[7]}, x[8]};
}

void UseCrankAsCoordinate(Rig& rig) {
    Pr_n_i& set = rig.dinam->ReducedLoads;
    set.CurveCount = 1;
    set.Curves[0].YVector = 1;
    set.Curves[0].YComponent = 1;
}

// The loaded four-bar under gravity along -Y: one contour of vectors 1-4, the crank as the
// coordinate of the reduced loads, the loads' series in a temporary folder.
struct LoadedFourBar {
    TempDir dir;
    Rig rig;  // gravity along -Y, the program's default
    FourBarLoads loads;

    LoadedFourBar() {
        rig.AddContour(1, {1, 2, 3, 4}, 4);
        UseCrankAsCoordinate(rig);
        loads.Install(rig, dir.path(), Positions);
    }
};

}  // namespace

TEST(Reactions, FourBarPinForcesMatchTheTextbookSolution) {
    LoadedFourBar setup;
    Rig& rig = setup.rig;
    FourBarLoads& loads = setup.loads;
    FourBar fb;
    for (int pos = 0; pos < Positions; ++pos) {
        fb.At(TimeOf(pos));
        fb.Write(rig);
        Reduce(rig, pos);
        React(rig, pos);
        const FourBarSolution s = SolveFourBar(fb, &loads, pos);
        ExpectForce(rig, 1, 0, s.oa, "crank at O_A", pos);
        ExpectForce(rig, 1, 1, -s.a, "crank at A", pos);
        ExpectForce(rig, 2, 0, s.a, "coupler at A", pos);
        ExpectForce(rig, 2, 1, -s.b, "coupler at B", pos);
        ExpectForce(rig, 3, 0, s.b, "rocker at B", pos);
        ExpectForce(rig, 3, 1, s.ob, "rocker at O_B", pos);
        ExpectForce(rig, 4, 0, -s.ob, "frame at O_B", pos);
        ExpectForce(rig, 4, 1, -s.oa, "frame at O_A", pos);
        // The balancing moment of the reduced loads is the textbook input torque, and the
        // crank's transverse force at A balances it with the crank's own loads.
        const Dinam& d = *rig.dinam;
        const double balancing = -(double{d.ReducedLoads.Sum1} + d.ReducedLoads.Sum3) / fb.w[0];
        EXPECT_NEAR(balancing, s.torque, 1e-8 * (std::fabs(s.torque) + 1)) << "position " << pos;
        EXPECT_NEAR(rig.ctx->State().ReactionComponents[1][1], Dot(-s.a, N(fb.th[0])),
                    1e-8 * (std::hypot(s.a.x, s.a.y) + 1)) << "position " << pos;
    }
}

// Pin forces of the crank-slider: on the crank from the frame at O, on the rod from the crank
// at A, on the slider from the rod at B, the guide's normal force on the slider and the input
// torque on the crank.
TEST(Reactions, CrankSliderPinForcesMatchTheTextbookSolution) {
    TempDir dir;
    Rig rig;
    rig.ctx->Settings.GravityAxis = -2;
    rig.AddContour(1, {1, 2, 3, 4}, 3);
    UseCrankAsCoordinate(rig);
    std::vector<double> gas;
    for (int i = 0; i < Positions; ++i) gas.push_back(150.0 + 20.0 * i);
    Dinam& d = *rig.dinam;
    d.ForceCount = 1;
    WriteSeries(rig, d.Forces[0], dir.path(), "gas", gas);
    d.Forces[0].ApplVector = 3;
    d.Forces[0].DirVector = 4;  // along the guide vector, toward the crank
    CrankSlider cs;
    for (int pos = 0; pos < Positions; ++pos) {
        cs.At(TimeOf(pos));
        cs.Write(rig);
        Reduce(rig, pos);
        React(rig, pos);
        const V2 O{0, 0};
        const Motion a = cs.CrankEnd();
        const V2 pin = a.p + cs.b * E(cs.th[1]);
        LinkLoad l1 = Inertial(cs.Centre(0), cs.mass[0].m, cs.mass[0].j, cs.e[0], O);
        LinkLoad l2 = Inertial(cs.Centre(1), cs.mass[1].m, cs.mass[1].j, cs.e[1], a.p);
        LinkLoad l3 = Inertial(cs.Centre(2), cs.mass[2].m, 0, 0, pin);
        l3.Add(gas[pos] * V2{-1, 0}, pin, pin);
        // Unknowns: o.x o.y a.x a.y b.x b.y normal torque
        std::vector<double> m(64, 0.0), r(8, 0.0);
        auto row = [&](int i, std::initializer_list<std::pair<int, double>> terms, double rhs) {
            for (auto [k, c] : terms) m[i * 8 + k] += c;
            r[i] = rhs;
        };
        const V2 BA = pin - a.p;
        row(0, {{0, 1}, {2, -1}}, -l1.f.x);
        row(1, {{1, 1}, {3, -1}}, -l1.f.y);
        row(2, {{2, a.p.y}, {3, -a.p.x}, {7, 1}}, -l1.m);
        row(3, {{2, 1}, {4, -1}}, -l2.f.x);
        row(4, {{3, 1}, {5, -1}}, -l2.f.y);
        row(5, {{4, BA.y}, {5, -BA.x}}, -l2.m);
        row(6, {{4, 1}}, -l3.f.x);
        row(7, {{5, 1}, {6, 1}}, -l3.f.y);
        const std::vector<double> x = SolveLinear(m, r);
        const V2 ro{x[0], x[1]}, ra{x[2], x[3]}, rb{x[4], x[5]}, normal{0, x[6]};
        ExpectForce(rig, 1, 0, ro, "crank at O", pos);
        ExpectForce(rig, 1, 1, -ra, "crank at A", pos);
        ExpectForce(rig, 2, 0, ra, "rod at A", pos);
        ExpectForce(rig, 2, 1, -rb, "rod at B", pos);
        ExpectForce(rig, 3, 0, rb, "slider at B", pos);
        ExpectForce(rig, 3, 1, normal, "slider on the guide", pos);
        ExpectForce(rig, 4, 0, -normal, "guide under the slider", pos);
        ExpectForce(rig, 4, 1, -ro, "frame at O", pos);
        const double balancing = -(double{d.ReducedLoads.Sum1} + d.ReducedLoads.Sum3) / cs.w[0];
        EXPECT_NEAR(balancing, x[7], 1e-8 * (std::fabs(x[7]) + 1)) << "position " << pos;
    }
}

// A dyad that ends the contour's list: the rocker's end is the crank's own pivot (the three
// links pivot at one point). The entry after the last one of the list holds a stale vector
// number that must not be touched, and the rocker's end keeps the dyad's force.
TEST(Reactions, DyadEndingTheListStaysInsideTheContour) {
    Rig rig;
    rig.ctx->Settings.GravityAxis = -2;
    CONTUR& c = rig.AddContour(1, {1, 2, 3}, 4);
    c.Vectors[3] = 9;  // stale entry beyond the count
    FourBar fb;
    fb.d = 0;
    for (int pos = 0; pos < 4; ++pos) {
        fb.At(TimeOf(pos));
        fb.Write(rig);
        rig.table[9].LoadMag[0] = 123.0;
        rig.table[9].LoadMag[1] = 456.0;
        React(rig, pos);
        if (pos > 0) {  // position 0 clears every vector first
            EXPECT_EQ(double{rig.table[9].LoadMag[0]}, 123.0);
            EXPECT_EQ(double{rig.table[9].LoadMag[1]}, 456.0);
        }
        const FourBarSolution s = SolveFourBar(fb, nullptr, pos);
        ExpectForce(rig, 1, 0, s.oa, "crank at O", pos);
        ExpectForce(rig, 2, 0, s.a, "coupler at A", pos);
        ExpectForce(rig, 3, 0, s.b, "rocker at B", pos);
        ExpectForce(rig, 3, 1, s.ob, "rocker at O", pos);
    }
}

TEST(Reactions, MechanismWithoutLoadsHasNoReactions) {
    Rig rig;
    rig.ctx->Settings.GravityAxis = -2;
    rig.AddContour(1, {1, 2, 3, 4}, 4);
    FourBar fb;
    for (auto& l : fb.mass) l = {0, 0, 0, 0};
    for (int pos = 0; pos < 5; ++pos) {
        fb.At(TimeOf(pos));
        fb.Write(rig);
        React(rig, pos);
        for (int v = 1; v <= 4; ++v)
            for (int end = 0; end < 2; ++end)
                EXPECT_NEAR(double{rig.table[v].LoadMag[end]}, 0.0, 1e-12) << v << " " << end;
    }
}

// Gravity acts along -Y in the reactions whatever the configured axis.
TEST(Reactions, GravityAlwaysAlongMinusY) {
    Rig a, b;
    a.AddContour(1, {1, 2, 3, 4}, 4);
    b.AddContour(1, {1, 2, 3, 4}, 4);
    FourBar fb;
    fb.At(0.7);
    fb.Write(a);
    fb.Write(b);
    a.ctx->Settings.GravityAxis = -2;
    React(a, 0);
    b.ctx->Settings.GravityAxis = 3;
    React(b, 0);
    for (int v = 1; v <= 4; ++v)
        for (int end = 0; end < 2; ++end)
            EXPECT_EQ(double{a.table[v].LoadMag[end]}, double{b.table[v].LoadMag[end]});
}

TEST(Reactions, OtherTypeCodesLeaveTheirVectorsUntouched) {
    for (int type : {5, 12, 0}) {
        Rig rig;
        rig.AddContour(1, {1, 2, 3, 4}, type);
        FourBar fb;
        fb.At(0.3);
        fb.Write(rig);
        for (int v = 1; v <= 4; ++v) rig.table[v].LoadMag[1] = 7.0 + v;
        React(rig, 2);
        for (int v = 1; v <= 4; ++v)
            EXPECT_EQ(double{rig.table[v].LoadMag[1]}, 7.0 + v) << "type " << type;
    }
}

TEST(Reactions, PositionZeroClearsEveryVector) {
    Rig rig;
    rig.table[99].LoadMag[0] = 3.0;
    rig.table[99].LoadAlpha[1] = 1.0;
    rig.ctx->State().ReactionComponents[99][1] = 2.0;
    React(rig, 1);
    EXPECT_EQ(double{rig.table[99].LoadMag[0]}, 3.0);
    React(rig, 0);
    EXPECT_EQ(double{rig.table[99].LoadMag[0]}, 0.0);
    EXPECT_EQ(double{rig.table[99].LoadAlpha[1]}, 0.0);
    EXPECT_EQ(rig.ctx->State().ReactionComponents[99][1], 0.0);
}

// A first vector of zero length cannot give its transverse component: it keeps the value
// of the previous position.
TEST(Reactions, ZeroLengthFirstVectorKeepsItsTransverseComponent) {
    Rig rig;
    rig.ctx->Settings.GravityAxis = -2;
    rig.AddContour(1, {1, 2, 3, 4}, 4);
    FourBar fb;
    fb.At(0.4);
    fb.Write(rig);
    React(rig, 0);
    const double kept = rig.ctx->State().ReactionComponents[1][1];
    EXPECT_NE(kept, 0.0);
    rig.table[1].Value[0] = 0.0;
    React(rig, 1);
    EXPECT_EQ(rig.ctx->State().ReactionComponents[1][1], kept);
}

// The second method keeps its results apart: the group method's results stay for the plans
// and reports, and the rates of every vector end are formed before the reactions, so a
// vector met once gets its reactions.
TEST(ReactionsAlt, ResultsAreKeptApartAndVectorsMetOnceGetReactions) {
    LoadedFourBar setup;
    Rig& rig = setup.rig;
    FourBar fb;
    fb.At(0.6);
    fb.Write(rig);
    Reduce(rig, 0);
    React(rig, 0);
    std::vector<double> before;
    for (int v = 1; v <= 4; ++v)
        for (int end = 0; end < 2; ++end) {
            before.push_back(double{rig.table[v].LoadMag[end]});
            before.push_back(double{rig.table[v].LoadAlpha[end]});
        }
    rig.ctx->State().AltReactions[77].Mag[0] = 5.0;
    ReactAlt(rig, 0);
    std::size_t k = 0;
    for (int v = 1; v <= 4; ++v)
        for (int end = 0; end < 2; ++end) {
            EXPECT_EQ(double{rig.table[v].LoadMag[end]}, before[k++]);
            EXPECT_EQ(double{rig.table[v].LoadAlpha[end]}, before[k++]);
        }
    EXPECT_EQ(rig.ctx->State().AltReactions[77].Mag[0], 0.0);
    // The coupler is met once and both of its neighbouring ends move: regular systems.
    // (The crank and the rocker touch a fixed end, whose rates are zero: singular.)
    EXPECT_TRUE(std::isfinite(rig.ctx->State().AltReactions[2].Mag[0]) && std::isfinite(rig.ctx->State().AltReactions[2].Mag[1]));
    EXPECT_GT(rig.ctx->State().AltReactions[2].Mag[0], 0.0);
    EXPECT_GT(rig.ctx->State().AltReactions[2].Mag[1], 0.0);
}

// Standing still, every end rate is zero: both systems are singular and give no reactions.
TEST(ReactionsAlt, ZeroEndRatesGiveZeroReactions) {
    Rig rig;
    rig.ctx->Settings.GravityAxis = -2;
    rig.AddContour(1, {1, 2, 3, 4}, 4);
    FourBar fb;
    fb.law = {};
    fb.At(0.6);
    fb.Write(rig);
    for (int v = 1; v <= 4; ++v)
        for (int k = 0; k < 3; ++k) rig.table[v].Rate[k] = rig.table[v].Accel[k] = 0;
    ReactAlt(rig, 0);
    for (int v = 1; v <= 4; ++v)
        for (int end = 0; end < 2; ++end) EXPECT_EQ(rig.ctx->State().AltReactions[v].Mag[end], 0.0) << v;
}

// Scotch yoke: crank 1 (O->A), the block's travel along the vertical slot 2 (A down to the
// yoke's line), the yoke's travel 3 (back to O along -X); two unknown lengths. The yoke
// carries a mass and a resisting force; the block has none.
TEST(Reactions, ScotchYokeMatchesTheTextbookSolution) {
    Rig rig;
    rig.ctx->Settings.GravityAxis = -2;
    rig.AddContour(1, {1, 2, 3}, 2);
    UseCrankAsCoordinate(rig);
    const double a = 0.12, my = 5.0, force = -80.0;
    const LinkMass crank{1.2, 0.05, 0.2, 0.003};
    Dinam& d = *rig.dinam;
    d.ForceCount = 1;
    d.Forces[0].ApplVector = 3;
    d.Forces[0].Curve.CurY = force;  // along +X (angles alone), no series file
    CrankLaw law;
    for (int pos = 0; pos < Positions; ++pos) {
        const double t = TimeOf(pos);
        const double ph = law.Phi(t), w = law.W(t), e = law.Eps(t);
        rig.SetPlanar(1, a, ph, w, e);
        rig.SetPlanar(2, a * std::sin(ph), -PI / 2, 0, 0, a * w * std::cos(ph),
                      a * (e * std::cos(ph) - w * w * std::sin(ph)));
        const double xdd = -a * (e * std::sin(ph) + w * w * std::cos(ph));
        rig.SetPlanar(3, a * std::cos(ph), PI, 0, 0, -a * w * std::sin(ph), xdd);
        rig.SetMass(1, crank.m, crank.radius, crank.offset, crank.j);
        rig.SetMass(3, my, 0, 0, 0);
        Reduce(rig, pos);
        React(rig, pos);

        const Motion c1 = OnLink(Motion{}, crank.radius, ph, crank.offset, w, e);
        const LinkLoad l1 = Inertial(c1, crank.m, crank.j, e, V2{0, 0});
        const double h = -(-my * xdd + force);  // slot force on the yoke, along X
        const double ny = my * G;               // guide force on the yoke
        const V2 ro = -(l1.f + V2{-h, 0});
        const V2 A = a * E(ph);
        const double torque = -(l1.m + Cross(A, V2{-h, 0}));
        ExpectForce(rig, 1, 0, ro, "crank at O", pos);
        ExpectForce(rig, 1, 1, {-h, 0}, "crank at A", pos);
        ExpectForce(rig, 2, 0, {h, 0}, "block at A", pos);
        ExpectForce(rig, 2, 1, {-h, 0}, "block in the slot", pos);
        ExpectForce(rig, 3, 0, {h, 0}, "yoke at the slot", pos);
        ExpectForce(rig, 3, 1, {0, ny}, "yoke on its guide", pos);
        const double balancing = -(double{d.ReducedLoads.Sum1} + d.ReducedLoads.Sum3) / w;
        EXPECT_NEAR(balancing, torque, 1e-8 * (std::fabs(torque) + 1)) << "position " << pos;
    }
}

// Slotted lever: crank 1 (O_A->A) drives a block sliding on a rocker that turns about O_B.
// Vector 2 runs from A along the rocker to a point C of it (length and angle unknown),
// vector 3 from C to O_B is fixed on the rocker (its angle linked to vector 2), vector 4 is
// the frame O_B->O_A.
TEST(Reactions, SlottedLeverMatchesTheTextbookSolution) {
    Rig rig;
    rig.ctx->Settings.GravityAxis = -2;
    CONTUR& c = rig.AddContour(1, {1, 2, 3, 4}, 1);
    c.UnknownVector[0] = 2;
    c.UnknownKind[0] = 0;
    c.UnknownVector[1] = 2;
    c.UnknownKind[1] = 1;
    UseCrankAsCoordinate(rig);
    rig.table[3].LinkSource[1] = 2;
    rig.table[3].LinkSourceParam[1] = 1;
    const double a = 0.1, dist = 0.25, part = 0.05;
    const LinkMass crank{1.0, 0.04, 0.0, 0.001};
    const LinkMass rocker{3.0, 0.15, PI + 0.1, 0.05};
    const double resisting = -5.0;
    Dinam& d = *rig.dinam;
    d.MomentCount = 1;
    d.Moments[0].ApplVector = 3;
    d.Moments[0].Curve.CurY = resisting;
    const V2 OB{0, -dist};
    CrankLaw law;
    for (int pos = 0; pos < Positions; ++pos) {
        const double t = TimeOf(pos);
        const double ph = law.Phi(t), w = law.W(t), e = law.Eps(t);
        const Motion A = OnLink(Motion{}, a, ph, 0, w, e);
        const V2 toB = OB - A.p;
        const double L = std::hypot(toB.x, toB.y);
        const double psi = std::atan2(toB.y, toB.x);
        const V2 u = E(psi), n = N(psi);
        const double Ld = -Dot(u, A.v), psid = -Dot(n, A.v) / L;
        const double Ldd = -Dot(u, A.a) + L * psid * psid;
        const double psidd = (-Dot(n, A.a) - 2 * Ld * psid) / L;
        rig.SetPlanar(1, a, ph, w, e);
        rig.SetPlanar(2, L - part, psi, psid, psidd, Ld, Ldd);
        rig.SetPlanar(3, part, psi, psid, psidd);
        rig.SetPlanar(4, dist, PI / 2, 0, 0);
        rig.SetMass(1, crank.m, crank.radius, crank.offset, crank.j);
        rig.SetMass(3, rocker.m, rocker.radius, rocker.offset, rocker.j);
        Reduce(rig, pos);
        React(rig, pos);

        // Textbook: unknowns R_OA (2), the block's force S across the rocker, R_OB (2), torque.
        const LinkLoad l1 = Inertial(OnLink(Motion{}, crank.radius, ph, crank.offset, w, e),
                                     crank.m, crank.j, e, V2{0, 0});
        const Motion onRocker{OB, {0, 0}, {0, 0}};
        const Motion cC = OnLink(OnLink(onRocker, part, psi, PI, psid, psidd), rocker.radius, psi,
                                 rocker.offset, psid, psidd);
        LinkLoad lr = Inertial(cC, rocker.m, rocker.j, psidd, OB);
        lr.m += resisting;
        std::vector<double> m(36, 0.0), r(6, 0.0);
        auto row = [&](int i, std::initializer_list<std::pair<int, double>> terms, double rhs) {
            for (auto [k, cf] : terms) m[i * 6 + k] += cf;
            r[i] = rhs;
        };
        // Unknowns: oa.x oa.y s ob.x ob.y torque
        row(0, {{0, 1}, {2, -n.x}}, -l1.f.x);
        row(1, {{1, 1}, {2, -n.y}}, -l1.f.y);
        row(2, {{2, -Cross(A.p, n)}, {5, 1}}, -l1.m);
        row(3, {{2, n.x}, {3, 1}}, -lr.f.x);
        row(4, {{2, n.y}, {4, 1}}, -lr.f.y);
        row(5, {{2, Cross(A.p - OB, n)}}, -lr.m);
        const std::vector<double> x = SolveLinear(m, r);
        const V2 roa{x[0], x[1]}, slide = x[2] * n, rob{x[3], x[4]};
        ExpectForce(rig, 1, 0, roa, "crank at O_A", pos);
        ExpectForce(rig, 1, 1, -slide, "crank at A", pos);
        ExpectForce(rig, 2, 0, slide, "rocker at the block", pos);
        ExpectForce(rig, 3, 1, rob, "rocker at O_B", pos);
        ExpectForce(rig, 4, 0, -rob, "frame at O_B", pos);
        ExpectForce(rig, 4, 1, -roa, "frame at O_A", pos);
        const double balancing = -(double{d.ReducedLoads.Sum1} + d.ReducedLoads.Sum3) / w;
        EXPECT_NEAR(balancing, x[5], 1e-8 * (std::fabs(x[5]) + 1)) << "position " << pos;
    }
}
