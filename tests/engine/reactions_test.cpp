// Reactions in the kinematic pairs, by the group method and by the whole-mechanism system,
// against the textbook kinetostatic solution of the same linkages, solved here by balancing
// every link (pin forces and input torque unknown), and against each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <utility>

#include "engine/dynamics.h"
#include "engine/engine_state.h"
#include "engine/reactions.h"
#include "engine_test_support.h"
#include "linkage_fixtures.h"
#include "model/contour_start.h"
#include "tests/support/temp_folder.h"

using enginetest::SeenFromTheEnd;
using fixture::CrankLaw;
using fixture::CrankSlider;
using fixture::Cross;
using fixture::Dot;
using fixture::E;
using fixture::FourBar;
using fixture::FourBarLoads;
using fixture::kGravity;
using fixture::LinkMass;
using fixture::N;
using fixture::OnLink;
using fixture::Reduce;
using fixture::Rig;
using fixture::SixBar;
using fixture::SolveLinear;
using fixture::V2;
using fixture::WriteSeries;

namespace {

// The positions of the closed-form linkages and their times.
constexpr int kReactionPositions = 16;
double ReactionTime(int pos) { return 0.05 + pos * 0.37; }
void React(Rig& rig, int position) {
  ComputeReactions(*rig.ctx, *rig.modelLoads, 0, position, rig.contourCount, rig.order.data(), rig.contours.data(),
                   rig.units, rig.table.data());
}
void ReactAlt(Rig& rig, int position) {
  ComputeReactionsAlt(*rig.ctx, *rig.modelLoads, 0, position, rig.contourCount, rig.order.data(), rig.contours.data(),
                      rig.units, rig.table.data());
}
// The reduced loads, then the reactions by both methods.
void ReduceAndReact(Rig& rig, int position) {
  Reduce(rig, position);
  React(rig, position);
  ReactAlt(rig, position);
}

// The two computations of the reactions: the group method, which writes the vector
// records, and the second method, which writes the run's AltReactions.
enum class Method { Groups, Whole };
constexpr Method kMethods[] = {Method::Groups, Method::Whole};
const char* NameOf(Method m) { return m == Method::Groups ? "group method" : "second method"; }

void Compute(Rig& rig, Method m, int position) {
  if (m == Method::Groups)
    React(rig, position);
  else
    ReactAlt(rig, position);
}

// The force of method m on end `end` of vector v, from the vector table and the run.
V2 Reaction(const Vector* table, const EngineState& st, Method m, int v, int end) {
  if (m == Method::Whole) {
    const AltReaction& r = st.AltReactions[v];
    return r.Mag[end] * E(r.Alpha[end]);
  }
  const double mag = table[v].LoadMag[end], alpha = table[v].LoadAlpha[end];
  return mag * E(alpha);
}
V2 Reaction(const Rig& rig, Method m, int v, int end) {
  return Reaction(rig.table.data(), rig.ctx->State(), m, v, end);
}

void ExpectForce(const Vector* table, const EngineState& st, Method m, int v, int end, V2 expected, const char* what,
                 int pos) {
  const V2 got = Reaction(table, st, m, v, end);
  const double tol = 1e-8 * (std::hypot(expected.x, expected.y) + 1);
  EXPECT_NEAR(got.x, expected.x, tol) << NameOf(m) << ": " << what << " vector " << v << " end " << end << " position "
                                      << pos;
  EXPECT_NEAR(got.y, expected.y, tol) << NameOf(m) << ": " << what << " vector " << v << " end " << end << " position "
                                      << pos;
}
void ExpectForce(const Rig& rig, Method m, int v, int end, V2 expected, const char* what, int pos) {
  ExpectForce(rig.table.data(), rig.ctx->State(), m, v, end, expected, what, pos);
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
LinkLoad Inertial(const fixture::Motion& centre, double mass, double j, double eps, V2 ref) {
  LinkLoad l;
  l.Add(-mass * centre.a + V2{0, -mass * kGravity}, centre.p, ref);
  l.m += -j * eps;
  return l;
}

// The textbook kinetostatics of rigid bodies joined by pins: body i carries the loads
// `loads[i]` (their resultant and their moment about the origin); pin k joins body a to
// body b (-1: the frame) at a point, its unknown force acting on b and reversed on a; body
// `driven` takes the unknown driving moment. Gives the pin forces and that moment.
struct Pin {
  int a, b;
  V2 at;
};
struct PinForces {
  std::vector<V2> pin;
  double torque;
};
PinForces SolveBodies(const std::vector<LinkLoad>& loads, const std::vector<Pin>& pins, int driven) {
  const std::size_t n = 3 * loads.size();
  EXPECT_EQ(n, 2 * pins.size() + 1) << "bodies and pins do not make a square system";
  std::vector<double> m(n * n, 0.0), r(n, 0.0);
  for (std::size_t i = 0; i < loads.size(); ++i) {
    r[3 * i] = -loads[i].f.x;
    r[3 * i + 1] = -loads[i].f.y;
    r[3 * i + 2] = -loads[i].m;
  }
  for (std::size_t k = 0; k < pins.size(); ++k) {
    const Pin& p = pins[k];
    for (auto [body, sign] : {std::pair{p.b, 1.0}, std::pair{p.a, -1.0}}) {
      if (body < 0) continue;
      m[3 * body * n + 2 * k] += sign;
      m[(3 * body + 1) * n + 2 * k + 1] += sign;
      m[(3 * body + 2) * n + 2 * k] -= sign * p.at.y;
      m[(3 * body + 2) * n + 2 * k + 1] += sign * p.at.x;
    }
  }
  m[(3 * driven + 2) * n + n - 1] = 1;
  const std::vector<double> x = SolveLinear(m, r);
  PinForces out{{}, x[n - 1]};
  for (std::size_t k = 0; k < pins.size(); ++k) out.pin.push_back({x[2 * k], x[2 * k + 1]});
  return out;
}

// Loads of the crank, the coupler and the rocker of the four-bar about the origin, with the
// applied loads of the four-bar when given.
std::vector<LinkLoad> FourBarBodies(const FourBar& fb, const FourBarLoads* loads, int pos) {
  const V2 O{0, 0};
  std::vector<LinkLoad> l;
  for (int i = 0; i < 3; ++i) l.push_back(Inertial(fb.Centre(i), fb.mass[i].m, fb.mass[i].j, fb.e[i], O));
  if (loads) {
    l[1].Add(loads->F0(pos) * E(-1.0), fb.A + 0.2 * E(fb.th[1] + 0.3), O);
    l[2].Add(loads->F1(pos) * E(fb.th[2] + kHalfPi), fb.B + 0.25 * E(fb.th[2]), O);
    l[2].m += loads->M0(pos);
  }
  return l;
}
std::vector<Pin> FourBarPins(const FourBar& fb) {
  return {{-1, 0, {0, 0}}, {0, 1, fb.A}, {1, 2, fb.B}, {-1, 2, fb.OB}};
}

// Pin forces of the four-bar: on the crank from the frame at O_A, on the coupler from the
// crank at A, on the rocker from the coupler at B, on the rocker from the frame at O_B, and
// the input torque on the crank.
struct FourBarSolution {
  V2 oa, a, b, ob;
  double torque;
};

FourBarSolution SolveFourBar(const FourBar& fb, const FourBarLoads* loads, int pos) {
  const PinForces s = SolveBodies(FourBarBodies(fb, loads, pos), FourBarPins(fb), 0);
  return {s.pin[0], s.pin[1], s.pin[2], s.pin[3], s.torque};
}

void UseCrankAsCoordinate(Rig& rig) {
  Pr_n_i& set = rig.modelLoads->ReducedLoads;
  set.CurveCount = 1;
  set.Curves[0].YVector = 1;
  set.Curves[0].YComponent = 1;
}

// The loaded four-bar under gravity along -Y: one contour of vectors 1-4, the crank as the
// coordinate of the reduced loads, the loads' series in a temporary folder.
struct LoadedFourBar {
  velt_test::TempFolder dir;
  Rig rig;  // gravity along -Y, the program's default
  FourBarLoads loads;

  LoadedFourBar() {
    rig.AddContour(1, {1, 2, 3, 4}, 4);
    UseCrankAsCoordinate(rig);
    loads.Install(rig, dir.path(), kReactionPositions);
  }
};

// The crank-slider with a gas force on the slider along the guide (from a series file) and
// a moment on the rod (a value without a series file), the crank as the coordinate.
struct LoadedCrankSlider {
  static constexpr double kRodMoment = 6.5;
  velt_test::TempFolder dir;
  Rig rig;
  CrankSlider cs;
  std::vector<double> gas;

  LoadedCrankSlider() {
    rig.AddContour(1, {1, 2, 3, 4}, 3);
    UseCrankAsCoordinate(rig);
    for (int i = 0; i < kReactionPositions; ++i) gas.push_back(150.0 + 20.0 * i);
    Dinam& d = *rig.modelLoads;
    d.ForceCount = 1;
    WriteSeries(rig, d.Forces[0], dir.path(), "gas", gas);
    d.Forces[0].ApplVector = 3;
    d.Forces[0].DirVector = 4;  // along the guide vector, toward the crank
    d.MomentCount = 1;
    d.Moments[0].ApplVector = 2;
    d.Moments[0].Curve.CurY = kRodMoment;
  }
  // Both methods at position `pos`.
  void At(int pos) {
    cs.At(ReactionTime(pos));
    cs.Write(rig);
    ReduceAndReact(rig, pos);
  }
};

// The force of `magnitude` that the six-bars put on their coupler (vector 6): along the frame
// turned by 0.7 rad, at 0.1 m from the vector's start and 0.2 rad off it.
void SetCouplerForce(Force_1& f, double magnitude) {
  f.FileName[0] = '\0';
  f.ApplVector = 6;
  f.DirVector = 0;
  f.AngleA = 0.7;
  f.PointR = 0.1;
  f.PointA = 0.2;
  f.Curve.CurY = magnitude;
}

}  // namespace

TEST(Reactions, FourBarPinForcesMatchTheTextbookSolution) {
  LoadedFourBar setup;
  Rig& rig = setup.rig;
  FourBarLoads& loads = setup.loads;
  FourBar fb;
  for (int pos = 0; pos < kReactionPositions; ++pos) {
    fb.At(ReactionTime(pos));
    fb.Write(rig);
    ReduceAndReact(rig, pos);
    const FourBarSolution s = SolveFourBar(fb, &loads, pos);
    for (Method m : kMethods) {
      ExpectForce(rig, m, 1, 0, s.oa, "crank at O_A", pos);
      ExpectForce(rig, m, 1, 1, -s.a, "crank at A", pos);
      ExpectForce(rig, m, 2, 0, s.a, "coupler at A", pos);
      ExpectForce(rig, m, 2, 1, -s.b, "coupler at B", pos);
      ExpectForce(rig, m, 3, 0, s.b, "rocker at B", pos);
      ExpectForce(rig, m, 3, 1, s.ob, "rocker at O_B", pos);
      ExpectForce(rig, m, 4, 0, -s.ob, "frame at O_B", pos);
      ExpectForce(rig, m, 4, 1, -s.oa, "frame at O_A", pos);
    }
    // The balancing moment of the reduced loads is the textbook input torque, and the
    // crank's transverse force at A balances it with the crank's own loads.
    const Dinam& d = *rig.modelLoads;
    const double balancing = -(double{d.ReducedLoads.Sum1} + d.ReducedLoads.Sum3) / fb.w[0];
    EXPECT_NEAR(balancing, s.torque, 1e-8 * (std::fabs(s.torque) + 1)) << "position " << pos;
    EXPECT_NEAR(rig.ctx->State().ReactionComponents[1][1], Dot(-s.a, N(fb.th[0])),
                1e-8 * (std::hypot(s.a.x, s.a.y) + 1))
        << "position " << pos;
  }
}

// The loaded four-bar with its loop written from the frame, every vector the other way round:
// the frame 4 (O_A->O_B), the rocker 3 (O_B->B), the coupler 2 (B->A) and the crank 1 (A->O_A),
// whose driven angle is half a turn on; the centres and the loads' points seen from the other
// ends, the same loads in the plane. The dyad then stands between the frame and the crank: the
// crank after it balances its own loads by the force of the pivot O_A, which the frame takes
// reversed. Both methods give the textbook's forces at every pin, as the loop written forward.
TEST(Reactions, FourBarWrittenFromTheFrameMatchesTheTextbookSolution) {
  LoadedFourBar setup;
  Rig& rig = setup.rig;
  FourBarLoads& loads = setup.loads;
  CONTUR& c = rig.contours[1];
  const int32_t list[] = {4, 3, 2, 1};
  std::copy(std::begin(list), std::end(list), c.Vectors);
  c.UnknownVector[0] = 3, c.UnknownVector[1] = 2;
  Dinam& d = *rig.modelLoads;
  FourBar fb;
  const double len[4] = {fb.a, fb.b, fb.c, fb.d};
  for (int f = 0; f < 2; ++f) {
    Force_1& force = d.Forces[f];
    const auto [r, a] = SeenFromTheEnd(force.ApplVector == 2 ? fb.b : fb.c, force.PointR, force.PointA);
    force.PointR = r;
    force.PointA = a;
  }
  d.Forces[1].AngleA = d.Forces[1].AngleA + kPi;  // along vector 3's direction, turned half a turn back
  for (int pos = 0; pos < kReactionPositions; ++pos) {
    fb.At(ReactionTime(pos));
    for (int i = 0; i < 4; ++i) rig.SetPlanar(i + 1, len[i], fb.th[i] + kPi, fb.w[i], fb.e[i]);
    for (int i = 0; i < 3; ++i) {
      const auto [r, a] = SeenFromTheEnd(len[i], fb.mass[i].radius, fb.mass[i].offset);
      rig.SetMass(i + 1, fb.mass[i].m, r, a, fb.mass[i].j);
    }
    ReduceAndReact(rig, pos);
    const FourBarSolution s = SolveFourBar(fb, &loads, pos);
    for (Method m : kMethods) {
      ExpectForce(rig, m, 1, 0, -s.a, "crank at A", pos);
      ExpectForce(rig, m, 1, 1, s.oa, "crank at O_A", pos);
      ExpectForce(rig, m, 2, 0, -s.b, "coupler at B", pos);
      ExpectForce(rig, m, 2, 1, s.a, "coupler at A", pos);
      ExpectForce(rig, m, 3, 0, s.ob, "rocker at O_B", pos);
      ExpectForce(rig, m, 3, 1, s.b, "rocker at B", pos);
      ExpectForce(rig, m, 4, 0, -s.oa, "frame at O_A", pos);
      ExpectForce(rig, m, 4, 1, -s.ob, "frame at O_B", pos);
    }
    const double balancing = -(double{d.ReducedLoads.Sum1} + d.ReducedLoads.Sum3) / fb.w[0];
    EXPECT_NEAR(balancing, s.torque, 1e-8 * (std::fabs(s.torque) + 1)) << "position " << pos;
  }
}

// Pin forces of the crank-slider: on the crank from the frame at O, on the rod from the crank
// at A, on the slider from the rod at B, the guide's normal force on the slider and the input
// torque on the crank.
TEST(Reactions, CrankSliderPinForcesMatchTheTextbookSolution) {
  LoadedCrankSlider setup;
  Rig& rig = setup.rig;
  const Dinam& d = *rig.modelLoads;
  const CrankSlider& cs = setup.cs;
  for (int pos = 0; pos < kReactionPositions; ++pos) {
    setup.At(pos);
    const V2 O{0, 0};
    const fixture::Motion a = cs.CrankEnd();
    const V2 pin = a.p + cs.b * E(cs.th[1]);
    LinkLoad l1 = Inertial(cs.Centre(0), cs.mass[0].m, cs.mass[0].j, cs.e[0], O);
    LinkLoad l2 = Inertial(cs.Centre(1), cs.mass[1].m, cs.mass[1].j, cs.e[1], a.p);
    l2.m += LoadedCrankSlider::kRodMoment;
    LinkLoad l3 = Inertial(cs.Centre(2), cs.mass[2].m, 0, 0, pin);
    l3.Add(setup.gas[pos] * V2{-1, 0}, pin, pin);
    // Unknowns: o.x o.y a.x a.y b.x b.y normal torque
    std::vector<double> mat(64, 0.0), r(8, 0.0);
    auto row = [&](int i, std::initializer_list<std::pair<int, double>> terms, double rhs) {
      for (auto [k, c] : terms) mat[i * 8 + k] += c;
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
    const std::vector<double> x = SolveLinear(mat, r);
    const V2 ro{x[0], x[1]}, ra{x[2], x[3]}, rb{x[4], x[5]}, normal{0, x[6]};
    for (Method m : kMethods) {
      ExpectForce(rig, m, 1, 0, ro, "crank at O", pos);
      ExpectForce(rig, m, 1, 1, -ra, "crank at A", pos);
      ExpectForce(rig, m, 2, 0, ra, "rod at A", pos);
      ExpectForce(rig, m, 2, 1, -rb, "rod at B", pos);
      ExpectForce(rig, m, 3, 0, rb, "slider at B", pos);
      ExpectForce(rig, m, 3, 1, normal, "slider on the guide", pos);
      ExpectForce(rig, m, 4, 0, -normal, "guide under the slider", pos);
      ExpectForce(rig, m, 4, 1, -ro, "frame at O", pos);
    }
    // The guide's couple on the slider about C, the end of the slider's vector where the
    // guide's force acts: the slider's own balance of moments, which places that force's line.
    const V2 C = pin + cs.off * E(cs.th[2]);
    const double couple = -(Cross(pin - C, rb + l3.f) + l3.m);
    for (const EngineState::SlideCouple* couples : {rig.ctx->State().SlideCouples, rig.ctx->State().AltSlideCouples}) {
      EXPECT_EQ(couples[4].guide, 3) << "position " << pos;
      EXPECT_NEAR(couples[4].value, couple, 1e-8 * (std::hypot(rb.x, rb.y) + 1)) << "position " << pos;
    }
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
    fb.At(ReactionTime(pos));
    fb.Write(rig);
    rig.table[9].LoadMag[0] = 123.0;
    rig.table[9].LoadMag[1] = 456.0;
    React(rig, pos);
    ReactAlt(rig, pos);
    if (pos > 0) {  // position 0 clears every vector first
      EXPECT_EQ(double{rig.table[9].LoadMag[0]}, 123.0);
      EXPECT_EQ(double{rig.table[9].LoadMag[1]}, 456.0);
    }
    const FourBarSolution s = SolveFourBar(fb, nullptr, pos);
    for (Method m : kMethods) {
      ExpectForce(rig, m, 1, 0, s.oa, "crank at O", pos);
      ExpectForce(rig, m, 2, 0, s.a, "coupler at A", pos);
      ExpectForce(rig, m, 3, 0, s.b, "rocker at B", pos);
      ExpectForce(rig, m, 3, 1, s.ob, "rocker at O", pos);
    }
  }
}

TEST(Reactions, MechanismWithoutLoadsHasNoReactions) {
  Rig rig;
  rig.ctx->Settings.GravityAxis = -2;
  rig.AddContour(1, {1, 2, 3, 4}, 4);
  FourBar fb;
  for (auto& l : fb.mass) l = {0, 0, 0, 0};
  for (int pos = 0; pos < 5; ++pos) {
    fb.At(ReactionTime(pos));
    fb.Write(rig);
    React(rig, pos);
    ReactAlt(rig, pos);
    for (Method m : kMethods)
      for (int v = 1; v <= 4; ++v)
        for (int end = 0; end < 2; ++end) {
          const V2 f = Reaction(rig, m, v, end);
          EXPECT_NEAR(std::hypot(f.x, f.y), 0.0, 1e-12) << NameOf(m) << " " << v << " " << end;
        }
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
  b.ctx->Settings.GravityAxis = 3;
  for (Method m : kMethods) {
    Compute(a, m, 0);
    Compute(b, m, 0);
    for (int v = 1; v <= 4; ++v)
      for (int end = 0; end < 2; ++end) {
        EXPECT_EQ(Reaction(a, m, v, end).x, Reaction(b, m, v, end).x) << NameOf(m);
        EXPECT_EQ(Reaction(a, m, v, end).y, Reaction(b, m, v, end).y) << NameOf(m);
      }
  }
}

TEST(Reactions, OtherTypeCodesLeaveTheirVectorsUntouched) {
  for (int type : {5, 12, 0}) {
    Rig rig;
    rig.AddContour(1, {1, 2, 3, 4}, type);
    FourBar fb;
    fb.At(0.3);
    fb.Write(rig);
    for (int v = 1; v <= 4; ++v) rig.table[v].LoadMag[1] = 7.0 + v;
    rig.ctx->State().AltReactions[2].Mag[1] = 5.0;
    React(rig, 2);
    ReactAlt(rig, 2);
    // The second method finds no group either: nothing to solve, every reaction 0.
    EXPECT_FALSE(rig.ctx->State().AltReactionsSingular) << "type " << type;
    for (int v = 1; v <= 4; ++v) {
      EXPECT_EQ(double{rig.table[v].LoadMag[1]}, 7.0 + v) << "type " << type;
      EXPECT_EQ(rig.ctx->State().AltReactions[v].Mag[1], 0.0) << "type " << type;
    }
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

// The second method keeps its results apart: the group method's results in the vector
// records stay for the plans and reports, and its own are cleared at every call.
TEST(ReactionsAlt, ResultsAreKeptApartFromTheVectorRecords) {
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
  EXPECT_GT(rig.ctx->State().AltReactions[2].Mag[0], 0.0);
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
  Dinam& d = *rig.modelLoads;
  d.ForceCount = 1;
  d.Forces[0].ApplVector = 3;
  d.Forces[0].Curve.CurY = force;  // along +X (angles alone), no series file
  CrankLaw law;
  for (int pos = 0; pos < kReactionPositions; ++pos) {
    const double t = ReactionTime(pos);
    const double ph = law.Phi(t), w = law.W(t), e = law.Eps(t);
    rig.SetPlanar(1, a, ph, w, e);
    rig.SetPlanar(2, a * std::sin(ph), -kHalfPi, 0, 0, a * w * std::cos(ph),
                  a * (e * std::cos(ph) - w * w * std::sin(ph)));
    const double xdd = -a * (e * std::sin(ph) + w * w * std::cos(ph));
    rig.SetPlanar(3, a * std::cos(ph), kPi, 0, 0, -a * w * std::sin(ph), xdd);
    rig.SetMass(1, crank.m, crank.radius, crank.offset, crank.j);
    rig.SetMass(3, my, 0, 0, 0);
    ReduceAndReact(rig, pos);

    const fixture::Motion c1 = OnLink(fixture::Motion{}, crank.radius, ph, crank.offset, w, e);
    const LinkLoad l1 = Inertial(c1, crank.m, crank.j, e, V2{0, 0});
    const double h = -(-my * xdd + force);  // slot force on the yoke, along X
    const double ny = my * kGravity;        // guide force on the yoke
    const V2 ro = -(l1.f + V2{-h, 0});
    const V2 A = a * E(ph);
    const double torque = -(l1.m + Cross(A, V2{-h, 0}));
    for (Method m : kMethods) {
      ExpectForce(rig, m, 1, 0, ro, "crank at O", pos);
      ExpectForce(rig, m, 1, 1, {-h, 0}, "crank at A", pos);
      ExpectForce(rig, m, 2, 0, {h, 0}, "block at A", pos);
      ExpectForce(rig, m, 2, 1, {-h, 0}, "block in the slot", pos);
      ExpectForce(rig, m, 3, 0, {h, 0}, "yoke at the slot", pos);
      ExpectForce(rig, m, 3, 1, {0, ny}, "yoke on its guide", pos);
    }
    const double balancing = -(double{d.ReducedLoads.Sum1} + d.ReducedLoads.Sum3) / w;
    EXPECT_NEAR(balancing, torque, 1e-8 * (std::fabs(torque) + 1)) << "position " << pos;
  }
}

namespace {

// Slotted lever: crank 1 (O_A->A) drives a block sliding on a rocker that turns about O_B.
// Vector 2 runs from A along the rocker to a point C of it (length and angle unknown),
// vector 3 from C to O_B is fixed on the rocker (its angle linked to vector 2), vector 4 is
// the frame O_B->O_A. Listed from either ground pivot, both methods give every joint force of
// the textbook. SlottedLever holds its crank, block and lever at time t, from geometry: the crank's end A, the
// distance L from A to O_B along the lever (the block's place) and the lever's angle psi, with
// their rates; the crank's and the lever's loads (the lever's resisting moment included), and
// the four vectors and two masses written into the rig.
struct SlottedLever {
  static constexpr double a = 0.1, dist = 0.25, part = 0.05, resisting = -5.0;
  const LinkMass crank{1.0, 0.04, 0.0, 0.001};
  const LinkMass rocker{3.0, 0.15, kPi + 0.1, 0.05};
  const V2 OB{0, -dist};
  const fixture::Motion onRocker{OB, {0, 0}, {0, 0}};
  CrankLaw law;
  double ph = 0, w = 0, e = 0, L = 0, Ld = 0, Ldd = 0, psi = 0, psid = 0, psidd = 0;
  fixture::Motion A;
  V2 n;  // across the lever

  void At(double t) {
    ph = law.Phi(t), w = law.W(t), e = law.Eps(t);
    A = OnLink(fixture::Motion{}, a, ph, 0, w, e);
    const V2 toB = OB - A.p;
    L = std::hypot(toB.x, toB.y);
    psi = std::atan2(toB.y, toB.x);
    const V2 u = E(psi);
    n = N(psi);
    Ld = -Dot(u, A.v), psid = -Dot(n, A.v) / L;
    Ldd = -Dot(u, A.a) + L * psid * psid;
    psidd = (-Dot(n, A.a) - 2 * Ld * psid) / L;
  }
  void Write(Rig& rig) const {
    rig.SetPlanar(1, a, ph, w, e);
    rig.SetPlanar(2, L - part, psi, psid, psidd, Ld, Ldd);
    rig.SetPlanar(3, part, psi, psid, psidd);
    rig.SetPlanar(4, dist, kHalfPi, 0, 0);
    rig.SetMass(1, crank.m, crank.radius, crank.offset, crank.j);
    rig.SetMass(3, rocker.m, rocker.radius, rocker.offset, rocker.j);
  }
  // The crank's loads about O_A; the lever's about O_B.
  LinkLoad CrankLoad() const {
    return Inertial(OnLink(fixture::Motion{}, crank.radius, ph, crank.offset, w, e), crank.m, crank.j, e, V2{0, 0});
  }
  LinkLoad LeverLoad() const {
    const fixture::Motion centre =
        OnLink(OnLink(onRocker, part, psi, kPi, psid, psidd), rocker.radius, psi, rocker.offset, psid, psidd);
    LinkLoad l = Inertial(centre, rocker.m, rocker.j, psidd, OB);
    l.m += resisting;
    return l;
  }
};

// The slotted lever with its contour listed as given.
void SlottedLeverAgainstTheTextbook(const std::vector<int>& list) {
  Rig rig;
  rig.ctx->Settings.GravityAxis = -2;
  CONTUR& c = rig.AddContour(1, list, 1);
  SlottedLever sl;
  c.Start[1] = list[0] == 4 ? -sl.dist : 0;
  c.UnknownVector[0] = 2;
  c.UnknownKind[0] = 0;
  c.UnknownVector[1] = 2;
  c.UnknownKind[1] = 1;
  UseCrankAsCoordinate(rig);
  rig.table[3].LinkSource[1] = 2;
  rig.table[3].LinkSourceParam[1] = 1;
  Dinam& d = *rig.modelLoads;
  d.MomentCount = 1;
  d.Moments[0].ApplVector = 3;
  d.Moments[0].Curve.CurY = sl.resisting;
  for (int pos = 0; pos < kReactionPositions; ++pos) {
    sl.At(ReactionTime(pos));
    sl.Write(rig);
    ReduceAndReact(rig, pos);

    // Textbook: unknowns R_OA (2), the block's force S across the rocker, R_OB (2), torque.
    const LinkLoad l1 = sl.CrankLoad(), lr = sl.LeverLoad();
    const V2 n = sl.n, A = sl.A.p;
    std::vector<double> m(36, 0.0), r(6, 0.0);
    auto row = [&](int i, std::initializer_list<std::pair<int, double>> terms, double rhs) {
      for (auto [k, cf] : terms) m[i * 6 + k] += cf;
      r[i] = rhs;
    };
    // Unknowns: oa.x oa.y s ob.x ob.y torque
    row(0, {{0, 1}, {2, -n.x}}, -l1.f.x);
    row(1, {{1, 1}, {2, -n.y}}, -l1.f.y);
    row(2, {{2, -Cross(A, n)}, {5, 1}}, -l1.m);
    row(3, {{2, n.x}, {3, 1}}, -lr.f.x);
    row(4, {{2, n.y}, {4, 1}}, -lr.f.y);
    row(5, {{2, Cross(A - sl.OB, n)}}, -lr.m);
    const std::vector<double> x = SolveLinear(m, r);
    const V2 roa{x[0], x[1]}, slide = x[2] * n, rob{x[3], x[4]};
    for (Method m : kMethods) {
      ExpectForce(rig, m, 1, 0, roa, "crank at O_A", pos);
      ExpectForce(rig, m, 1, 1, -slide, "crank at A", pos);
      ExpectForce(rig, m, 2, 0, slide, "rocker at the block", pos);
      ExpectForce(rig, m, 3, 1, rob, "rocker at O_B", pos);
      ExpectForce(rig, m, 4, 0, -rob, "frame at O_B", pos);
      ExpectForce(rig, m, 4, 1, -roa, "frame at O_A", pos);
    }
    const double balancing = -(double{d.ReducedLoads.Sum1} + d.ReducedLoads.Sum3) / sl.w;
    EXPECT_NEAR(balancing, x[5], 1e-8 * (std::fabs(x[5]) + 1)) << "position " << pos;
  }
}

}  // namespace

TEST(Reactions, SlottedLeverMatchesTheTextbookSolutionHoweverListed) {
  const std::pair<std::vector<int>, const char*> listings[] = {{{1, 2, 3, 4}, "1 2 3 4 from O_A"},
                                                               {{4, 1, 2, 3}, "4 1 2 3 from O_B"}};
  for (const auto& [list, name] : listings) {
    SCOPED_TRACE(name);
    SlottedLeverAgainstTheTextbook(list);
  }
}

namespace {

// The six-bar loaded as the four-bar, with a force on the second coupler and a moment on the
// second rocker (values without series files), the crank as the coordinate.
struct LoadedSixBar {
  static constexpr double kForce6 = 30.0, Moment7 = 8.0;
  velt_test::TempFolder dir;
  Rig rig;
  FourBarLoads loads;
  SixBar six;

  explicit LoadedSixBar(int host, bool sameCrank = false) : six(host, sameCrank) {
    six.AddContours(rig);
    UseCrankAsCoordinate(rig);
    loads.Install(rig, dir.path(), kReactionPositions);
    Dinam& d = *rig.modelLoads;
    d.ForceCount = 3;
    SetCouplerForce(d.Forces[2], kForce6);
    d.MomentCount = 2;
    d.Moments[1].ApplVector = 7;
    d.Moments[1].Curve.CurY = Moment7;
  }
  // Both methods at position `pos`.
  void At(int pos) {
    six.At(ReactionTime(pos));
    six.Write(rig);
    ReduceAndReact(rig, pos);
  }
  // The textbook pin forces: O_A, A, B, O_B as in the four-bar, then on the second coupler
  // from the host at C, on the second rocker from that coupler at D and from the frame at
  // O_7. The host carries vector 5's loads as a part of it.
  PinForces Textbook(int pos) const {
    const V2 O{0, 0};
    std::vector<LinkLoad> l = FourBarBodies(six.fb, &loads, pos);
    if (!six.sameCrank) {
      const LinkLoad part = Inertial(six.Centre5(), six.mass5.m, six.mass5.j, six.e5, O);
      LinkLoad& host = l[six.host - 1];
      host.f = host.f + part.f;
      host.m += part.m;
    }
    LinkLoad coupler = Inertial(six.Centre(0), six.mass[0].m, six.mass[0].j, six.dyad.e[0], O);
    coupler.Add(kForce6 * E(0.7), six.C().p + 0.1 * E(six.dyad.th[0] + 0.2), O);
    LinkLoad rocker = Inertial(six.Centre(1), six.mass[1].m, six.mass[1].j, six.dyad.e[1], O);
    rocker.m += Moment7;
    l.push_back(coupler);
    l.push_back(rocker);
    std::vector<Pin> pins = FourBarPins(six.fb);
    pins.push_back({six.host - 1, 3, six.C().p});
    pins.push_back({3, 4, six.D().p});
    pins.push_back({-1, 4, six.O7()});
    return SolveBodies(l, pins, 0);
  }
  // The force of vector v's own loads (its host shares a pivot with vector 5, each of the
  // two balancing its own forces there).
  V2 OwnForce(int v, int pos) const { return FourBarBodies(six.fb, &loads, pos)[v - 1].f; }
};

// Both six-bars against the textbook: the joints of the four links that only one vector
// stands for, and at the pivot that vector 5 shares with its host the two vectors' forces,
// each balancing its own vector, adding up to the textbook's.
void ExpectSixBarMatchesTheTextbook(LoadedSixBar& setup, std::initializer_list<Method> methods) {
  Rig& rig = setup.rig;
  const int host = setup.six.host;
  for (int pos = 0; pos < kReactionPositions; ++pos) {
    setup.At(pos);
    const PinForces s = setup.Textbook(pos);
    const auto& x = s.pin;
    for (Method m : methods) {
      ExpectForce(rig, m, 1, 1, -x[1], "crank at A", pos);
      ExpectForce(rig, m, 2, 0, x[1], "coupler at A", pos);
      ExpectForce(rig, m, 2, 1, -x[2], "coupler at B", pos);
      ExpectForce(rig, m, 3, 0, x[2], "rocker at B", pos);
      ExpectForce(rig, m, 5, 1, -x[4], "host at C", pos);
      ExpectForce(rig, m, 6, 0, x[4], "second coupler at C", pos);
      ExpectForce(rig, m, 6, 1, -x[5], "second coupler at D", pos);
      ExpectForce(rig, m, 7, 0, x[5], "second rocker at D", pos);
      ExpectForce(rig, m, 7, 1, x[6], "second rocker at O_7", pos);
      ExpectForce(rig, m, 8, 0, -x[6], "frame at O_7", pos);
      // The host's pivot: the host vector's end there balances the host's own forces.
      const int pinAt = host == 1 ? 0 : 3, hostEnd = host == 1 ? 0 : 1;
      const V2 other = host == 1 ? -x[1] : x[2];
      const V2 own = -(setup.OwnForce(host, pos) + other);
      ExpectForce(rig, m, host, hostEnd, own, "host at its pivot", pos);
      ExpectForce(rig, m, 5, 0, x[pinAt] - own, "vector 5 at the pivot", pos);
      ExpectForce(rig, m, 8, 1, -(x[pinAt] - own), "frame at the pivot", pos);
      ExpectForce(rig, m, host == 1 ? 3 : 1, host == 1 ? 1 : 0, x[host == 1 ? 3 : 0], "the other pivot", pos);
    }
  }
}

// Largest difference between the two methods' reactions at any end of vectors 1..n, over
// the largest of those reactions.
double Disagreement(const Vector* table, const EngineState& st, int n) {
  double diff = 0, largest = 0;
  for (int v = 1; v <= n; ++v)
    for (int end = 0; end < 2; ++end) {
      const V2 g = Reaction(table, st, Method::Groups, v, end), w = Reaction(table, st, Method::Whole, v, end);
      diff = std::max(diff, std::hypot(g.x - w.x, g.y - w.y));
      largest = std::max({largest, std::hypot(g.x, g.y), std::hypot(w.x, w.y)});
    }
  return largest > 0 ? diff / largest : diff;
}
double Disagreement(const Rig& rig, int n) { return Disagreement(rig.table.data(), rig.ctx->State(), n); }

}  // namespace

// A shaper: the slotted lever (SlottedLeverAgainstTheTextbook: crank 1, the block's vector 2,
// the lever 3 turning about O_B, the frame 4) and its ram. Written forward, the lever's arm 5
// runs from O_B through the slot to B, its alpha fixed to the lever's (half a turn on); the
// connecting rod 6 (B->C, its angle unknown) drives the ram, whose pin C slides along the
// ram's line through Q: the guide 7 (C->Q, its length unknown) and the frame 8 (Q->O_B).
// Written backwards, the same loop the other way round: the frame 15 (O_B->Q), the guide 14
// (Q->C), the rod 13 (C->B) and the arm 12 (B->O_B, its alpha the lever's). The rod carries its
// mass and the cutting force at C against the stroke; the ram's mass is the rod's second
// centre at C, or, where the ram has a vector of its own (9 forward, C down to the guide line
// at P; 16 backwards, P up to C), that vector's centre at C, the guide line then running
// through P and Q' below C and Q. The lever carries its mass and a resisting moment. The ram's
// loop from the ground points O_B and Q, and from the end of the lever's vector 3 (O_B, placed
// by the first loop); the first loop from either of its pivots. Every joint force of the
// textbook's five bodies in both methods (at O_B, where the lever's vectors and the frames
// meet, their shares add up to the pivot's force), and the driving torque of the reduced
// loads. From the end of one of its own vectors the ram's loop is not placed.
TEST(Reactions, ShaperWithItsRamMatchesTheTextbookHoweverListed) {
  // The ram loop's vectors in a direction: the lever's arm, rod, the ram's own vector (0:
  // none), guide and frame.
  struct Direction {
    int arm, rod, ram, guide, frame;
    bool backwards;
  };
  const Direction forward{5, 6, 0, 7, 8, false}, forwardRam{5, 6, 9, 7, 8, false}, backwards{12, 13, 0, 14, 15, true},
      backwardsRam{12, 13, 16, 14, 15, true};
  struct Case {
    Direction d;
    std::vector<int> first, ram;
    int ramStartVector;  // 0: a ground point
    const char* name;
  };
  const Case cases[] = {
      {forward, {1, 2, 3, 4}, {5, 6, 7, 8}, 0, "1 2 3 4; 5 6 7 8 from O_B"},
      {forward, {4, 1, 2, 3}, {8, 5, 6, 7}, 0, "4 1 2 3; 8 5 6 7 from Q"},
      {forward, {1, 2, 3, 4}, {5, 6, 7, 8}, 3, "1 2 3 4; 5 6 7 8 from the end of the lever's vector 3"},
      {forward, {4, 1, 2, 3}, {6, 7, 8, 5}, 5, "4 1 2 3; 6 7 8 5 from B, the end of its own arm 5"},
      {forwardRam, {1, 2, 3, 4}, {5, 6, 9, 7, 8}, 0, "1 2 3 4; 5 6 9 7 8 from O_B, the ram's vector 9"},
      {backwards, {1, 2, 3, 4}, {15, 14, 13, 12}, 0, "1 2 3 4; 15 14 13 12 from O_B"},
      {backwards, {4, 1, 2, 3}, {14, 13, 12, 15}, 0, "4 1 2 3; 14 13 12 15 from Q"},
      {backwards, {1, 2, 3, 4}, {15, 14, 13, 12}, 3, "1 2 3 4; 15 14 13 12 from the end of the lever's vector 3"},
      {backwards, {1, 2, 3, 4}, {13, 12, 15, 14}, 14, "1 2 3 4; 13 12 15 14 from C, the end of its own guide 14"},
      {backwardsRam, {1, 2, 3, 4}, {14, 16, 13, 12, 15}, 0, "1 2 3 4; 14 16 13 12 15 from Q', the ram's vector 16"},
  };
  const double arm = 0.55, rod = 0.2, height = 0.32, qx = -0.6, below = 0.04;
  const LinkMass rodMass{2.0, 0.1, 0.0, 0.01};
  const double ram = 6.0, cutting = 150.0;
  SlottedLever sl;
  const V2 OB = sl.OB;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const Direction& dir = k.d;
    // The guide line: through C, or below it where the ram has its own vector.
    const double lineY = dir.ram ? height - below : height;
    const V2 Q{qx, lineY};
    Rig rig;
    rig.ctx->Settings.GravityAxis = -2;
    CONTUR& c = rig.AddContour(1, k.first, 1);
    c.Start[1] = k.first[0] == 4 ? -sl.dist : 0;
    c.UnknownVector[0] = 2, c.UnknownKind[0] = 0;
    c.UnknownVector[1] = 2, c.UnknownKind[1] = 1;
    CONTUR& r = rig.AddContour(2, k.ram, 3);
    r.UnknownVector[0] = dir.rod, r.UnknownKind[0] = 1;
    r.UnknownVector[1] = dir.guide, r.UnknownKind[1] = 0;
    r.StartMode = k.ramStartVector ? 1 : 0;
    r.StartVector = k.ramStartVector;
    const V2 start = k.ram[0] == (dir.backwards ? dir.guide : dir.frame) ? Q : OB;
    if (!k.ramStartVector) r.Start[0] = start.x, r.Start[1] = start.y;
    if (k.ramStartVector && k.ramStartVector != 3) {
      EXPECT_TRUE(UnplacedStartContours(rig.contourCount, rig.order.data(), rig.contours.data()).test(2));
      continue;
    }
    EXPECT_TRUE(UnplacedStartContours(rig.contourCount, rig.order.data(), rig.contours.data()).none());
    UseCrankAsCoordinate(rig);
    rig.table[3].LinkSource[1] = 2;
    rig.table[3].LinkSourceParam[1] = 1;
    rig.table[dir.arm].LinkSource[1] = 3;
    rig.table[dir.arm].LinkSourceParam[1] = 1;
    rig.table[dir.arm].LinkType[1] = LinkPlus;
    Dinam& d = *rig.modelLoads;
    d.MomentCount = 1;
    d.Moments[0].ApplVector = 3;
    d.Moments[0].Curve.CurY = sl.resisting;
    d.ForceCount = 1;
    d.Forces[0].ApplVector = dir.rod;
    d.Forces[0].DirVector = 0;
    d.Forces[0].AngleA = kPi;  // against the stroke, along -X
    d.Forces[0].PointR = dir.backwards ? 0 : rod;
    d.Forces[0].Curve.CurY = cutting;
    ASSERT_EQ(ContourReactionCover(r, rig.table.data()), ReactionCover::Computed);
    const double turn = dir.backwards ? kPi : 0;
    for (int pos = 0; pos < kReactionPositions; ++pos) {
      sl.At(ReactionTime(pos));
      const V2 n = sl.n, A = sl.A.p;
      const fixture::Motion B = OnLink(sl.onRocker, arm, sl.psi + kPi, 0, sl.psid, sl.psidd);
      // The rod from B to C on the line y = height.
      const double th6 = std::asin((height - B.p.y) / rod);
      const double w6 = -B.v.y / (rod * std::cos(th6));
      const double e6 = (-B.a.y + rod * std::sin(th6) * w6 * w6) / (rod * std::cos(th6));
      const fixture::Motion C = OnLink(B, rod, th6, 0, w6, e6);
      const V2 toO = OB - Q;
      sl.Write(rig);
      rig.SetPlanar(dir.arm, arm, sl.psi + kPi + turn, sl.psid, sl.psidd);
      rig.SetPlanar(dir.rod, rod, th6 + turn, w6, e6);
      rig.SetPlanar(dir.guide, C.p.x - qx, kPi + turn, 0, 0, C.v.x, C.a.x);
      rig.SetPlanar(dir.frame, std::hypot(toO.x, toO.y), std::atan2(toO.y, toO.x) + turn, 0, 0);
      rig.SetMass(dir.rod, rodMass.m, dir.backwards ? rod - rodMass.radius : rodMass.radius, rodMass.offset, rodMass.j);
      if (dir.ram) {
        rig.SetPlanar(dir.ram, below, (dir.backwards ? 1 : -1) * kHalfPi, 0, 0);
        rig.SetMass(dir.ram, ram, dir.backwards ? below : 0, 0, 0);
      } else {
        Mass& rodCentres = rig.table[dir.rod].MassProps;
        rodCentres.CentreCount = 2;
        rodCentres.Masses[1] = ram;
        rodCentres.Radius[1] = dir.backwards ? 0 : rod;
        rodCentres.Angle1[1] = 0;
      }
      ReduceAndReact(rig, pos);

      // Unknowns: oa.x oa.y s ob.x ob.y torque, the rod's pin B (on the rod, from the lever)
      // and the ram's guide force N along Y. The ram's mass at C acts on the rod there, as its
      // own centre or through the pin.
      const LinkLoad l1 = sl.CrankLoad(), lr = sl.LeverLoad();
      LinkLoad l6 = Inertial(OnLink(B, rodMass.radius, th6, rodMass.offset, w6, e6), rodMass.m, rodMass.j, e6, B.p);
      const LinkLoad ramLoad = Inertial(C, ram, 0, 0, B.p);
      l6.f = l6.f + ramLoad.f;
      l6.m += ramLoad.m;
      l6.Add(cutting * V2{-1, 0}, C.p, B.p);
      constexpr int kN = 9;
      std::vector<double> m(kN * kN, 0.0), rhs(kN, 0.0);
      auto row = [&](int i, std::initializer_list<std::pair<int, double>> terms, double value) {
        for (auto [j, cf] : terms) m[i * kN + j] += cf;
        rhs[i] = value;
      };
      const V2 dB = B.p - OB, BC = C.p - B.p;
      row(0, {{0, 1}, {2, -n.x}}, -l1.f.x);
      row(1, {{1, 1}, {2, -n.y}}, -l1.f.y);
      row(2, {{2, -Cross(A, n)}, {5, 1}}, -l1.m);
      row(3, {{2, n.x}, {3, 1}, {6, -1}}, -lr.f.x);
      row(4, {{2, n.y}, {4, 1}, {7, -1}}, -lr.f.y);
      row(5, {{2, Cross(A - OB, n)}, {6, dB.y}, {7, -dB.x}}, -lr.m);
      row(6, {{6, 1}}, -l6.f.x);
      row(7, {{7, 1}, {8, 1}}, -l6.f.y);
      row(8, {{8, BC.x}}, -l6.m);
      const std::vector<double> x = SolveLinear(m, rhs);
      const V2 roa{x[0], x[1]}, slide = x[2] * n, rob{x[3], x[4]}, rb{x[6], x[7]}, guide{0, x[8]};
      // At C, on the rod: the guide's force, or the ram's through the pin.
      const V2 atC = dir.ram ? guide + ramLoad.f : guide;
      const int atB = dir.backwards ? 1 : 0, atOB = dir.backwards ? 1 : 0;
      for (Method method : kMethods) {
        ExpectForce(rig, method, 1, 0, roa, "crank at O_A", pos);
        ExpectForce(rig, method, 1, 1, -slide, "crank at A", pos);
        ExpectForce(rig, method, 2, 0, slide, "block at A", pos);
        ExpectForce(rig, method, dir.arm, 1 - atB, -rb, "lever's arm at B", pos);
        ExpectForce(rig, method, dir.rod, atB, rb, "rod at B", pos);
        ExpectForce(rig, method, dir.rod, 1 - atB, atC, "rod at C", pos);
        if (dir.ram) {
          ExpectForce(rig, method, dir.ram, atB, -atC, "ram at C", pos);
          ExpectForce(rig, method, dir.ram, 1 - atB, guide, "ram on its guide", pos);
        }
        ExpectForce(rig, method, dir.guide, atB, -guide, "guide under the ram", pos);
        const EngineState& st = rig.ctx->State();
        const V2 atLever =
            Reaction(rig.table.data(), st, method, 3, 1) + Reaction(rig.table.data(), st, method, dir.arm, atOB);
        const V2 frame =
            Reaction(rig.table.data(), st, method, 4, 0) + Reaction(rig.table.data(), st, method, dir.frame, 1 - atOB);
        const double tol = 1e-8 * (std::hypot(rob.x, rob.y) + 1);
        EXPECT_NEAR(atLever.x, rob.x, tol) << NameOf(method) << ": the lever at O_B, position " << pos;
        EXPECT_NEAR(atLever.y, rob.y, tol) << NameOf(method) << ": the lever at O_B, position " << pos;
        EXPECT_NEAR(frame.x, -rob.x, tol) << NameOf(method) << ": the frame at O_B, position " << pos;
        EXPECT_NEAR(frame.y, -rob.y, tol) << NameOf(method) << ": the frame at O_B, position " << pos;
      }
      EXPECT_LE(Disagreement(rig, 16), 1e-9) << "position " << pos;
      const double balancing = -(double{d.ReducedLoads.Sum1} + d.ReducedLoads.Sum3) / sl.w;
      EXPECT_NEAR(balancing, x[5], 1e-8 * (std::fabs(x[5]) + 1)) << "position " << pos;
    }
  }
}

TEST(Reactions, SixBarDrivenFromTheCrankMatchesTheTextbookSolution) {
  LoadedSixBar setup(1);
  ExpectSixBarMatchesTheTextbook(setup, {Method::Groups, Method::Whole});
}

// A second dyad driven from the rocker (Watt's six-bar): the rocker, made of vectors 3 and
// 5, balances the force of the second dyad at C with those of the first. The group method
// solves the second dyad first and hands the moment that vector 5 takes from it on to the
// rocker; both methods give the textbook's forces.
TEST(Reactions, SixBarDrivenFromTheRockerMatchesTheTextbookSolution) {
  LoadedSixBar setup(3);
  ExpectSixBarMatchesTheTextbook(setup, {Method::Groups, Method::Whole});
}

// The second dyad hung on the crank's end A, the crank (vector 1) in both contours: the
// crank's end takes the forces of both couplers, its start the whole pivot force, which
// both frame vectors ending at O_A take back; a contour listed twice counts once.
TEST(Reactions, CrankInTwoContoursCarriesBothDyads) {
  LoadedSixBar setup(1, true);
  Rig& rig = setup.rig;
  for (int pos = 0; pos < kReactionPositions; ++pos) {
    setup.At(pos);
    const PinForces s = setup.Textbook(pos);
    const auto& x = s.pin;
    EXPECT_FALSE(rig.ctx->State().AltReactionsSingular) << pos;
    for (Method m : kMethods) {
      ExpectForce(rig, m, 1, 0, x[0], "crank at O_A", pos);
      ExpectForce(rig, m, 1, 1, -(x[1] + x[4]), "crank at A", pos);
      ExpectForce(rig, m, 2, 0, x[1], "coupler at A", pos);
      ExpectForce(rig, m, 6, 0, x[4], "second coupler at A", pos);
      ExpectForce(rig, m, 3, 1, x[3], "rocker at O_B", pos);
      ExpectForce(rig, m, 7, 1, x[6], "second rocker at O_7", pos);
      // The pivot's force stands once on the frame: the first loop's vector takes it, the
      // second loop's has none computed.
      ExpectForce(rig, m, 4, 1, -x[0], "frame at O_A", pos);
      EXPECT_FALSE((m == Method::Groups ? rig.ctx->State().ReactionStored : rig.ctx->State().AltReactionStored)[8][1])
          << NameOf(m) << " position " << pos;
    }
  }
  // The first contour again at the end of the solving order changes nothing.
  std::vector<V2> before;
  for (Method m : kMethods)
    for (int v = 1; v <= 8; ++v)
      for (int end = 0; end < 2; ++end) before.push_back(Reaction(rig, m, v, end));
  rig.order[rig.contourCount++] = 1;
  React(rig, kReactionPositions - 1);
  ReactAlt(rig, kReactionPositions - 1);
  EXPECT_FALSE(rig.ctx->State().AltReactionsSingular);
  std::size_t k = 0;
  for (Method m : kMethods)
    for (int v = 1; v <= 8; ++v)
      for (int end = 0; end < 2; ++end, ++k) {
        const V2 now = Reaction(rig, m, v, end);
        const double tol = 1e-12 * (std::hypot(before[k].x, before[k].y) + 1);
        EXPECT_NEAR(now.x, before[k].x, tol) << NameOf(m) << " vector " << v << " end " << end;
        EXPECT_NEAR(now.y, before[k].y, tol) << NameOf(m) << " vector " << v << " end " << end;
      }
}

// The two methods agree to rounding at every position of the loaded four-bar, crank-slider
// and six-bars (relative to the largest joint force of the position).
TEST(ReactionsAlt, AgreesWithTheGroupMethodAtEveryPosition) {
  double worst = 0;
  auto expectAgreement = [&](const Rig& rig, int n, const char* what, int pos) {
    const double d = Disagreement(rig, n);
    EXPECT_LE(d, 1e-9) << what << " position " << pos;
    worst = std::max(worst, d);
  };
  {
    LoadedFourBar setup;
    FourBar fb;
    for (int pos = 0; pos < kReactionPositions; ++pos) {
      fb.At(ReactionTime(pos));
      fb.Write(setup.rig);
      ReduceAndReact(setup.rig, pos);
      expectAgreement(setup.rig, 4, "four-bar", pos);
    }
  }
  {
    LoadedCrankSlider setup;
    for (int pos = 0; pos < kReactionPositions; ++pos) {
      setup.At(pos);
      expectAgreement(setup.rig, 4, "crank-slider", pos);
    }
  }
  struct SixBarCase {
    const char* what;
    int host;
    bool sameCrank;
  } sixBars[] = {
      {"six-bar on the crank", 1, false}, {"six-bar on the rocker", 3, false}, {"six-bar on the crank's end", 1, true}};
  for (const SixBarCase& c : sixBars) {
    LoadedSixBar setup(c.host, c.sameCrank);
    for (int pos = 0; pos < kReactionPositions; ++pos) {
      setup.At(pos);
      expectAgreement(setup.rig, 8, c.what, pos);
    }
  }
  std::printf("largest difference of the two methods: %.3g of the largest joint force\n", worst);
}

// Where the balances of the whole mechanism do not fix its joint forces the second method
// says so and leaves every reaction at 0; the next regular position is solved again.
TEST(ReactionsAlt, SingularSystemIsReportedWithoutReactions) {
  struct Case {
    const char* what;
    void (*make)(Rig&, const FourBar&);
  } cases[] = {
      {"dead centre: coupler and rocker in one line",
       [](Rig& rig, const FourBar& fb) {
         const V2 D = fb.OB - fb.A;
         const double L = std::hypot(D.x, D.y), angle = std::atan2(D.y, D.x);
         rig.SetPlanar(2, 0.6 * L, angle, fb.w[1], fb.e[1]);
         rig.SetPlanar(3, 0.4 * L, angle, fb.w[2], fb.e[2]);
       }},
      {"redundant model: the frame a link of a second contour",
       [](Rig& rig, const FourBar&) {
         rig.AddContour(2, {2, 3, 4, 1}, 4);
       }},
  };
  for (const Case& c : cases) {
    LoadedFourBar setup;
    Rig& rig = setup.rig;
    FourBar fb;
    fb.At(0.6);
    fb.Write(rig);
    ReactAlt(rig, 0);
    ASSERT_FALSE(rig.ctx->State().AltReactionsSingular) << c.what;
    c.make(rig, fb);
    ReactAlt(rig, 1);
    EXPECT_TRUE(rig.ctx->State().AltReactionsSingular) << c.what;
    for (int v = 1; v <= 4; ++v)
      for (int end = 0; end < 2; ++end) EXPECT_EQ(rig.ctx->State().AltReactions[v].Mag[end], 0.0) << c.what;
    // A regular position again.
    rig.contourCount = 1;
    fb.Write(rig);
    ReactAlt(rig, 2);
    EXPECT_FALSE(rig.ctx->State().AltReactionsSingular) << c.what;
    EXPECT_GT(rig.ctx->State().AltReactions[2].Mag[0], 0.0) << c.what;
  }
}

// A cycle through the dead centre of the dyad, solved by the position solver: with the
// coupler and the rocker as long as the crank and the frame together, they stretch into
// one line at the crank's half turn. The second method's system is singular there, and
// only there.
TEST(ReactionsAlt, SolvedCycleThroughADeadCentreIsSingularThereOnly) {
  enginetest::MemorySeriesScope series;
  enginetest::FourBarSample sample(9, 1.0);
  sample.c = 1.5;  // b + c = a + d
  sample.theta0 = 0;
  enginetest::Mechanism m = sample.Build(1, 1);
  for (int v = 1; v <= 3; ++v) {
    Mass& mp = m.table[v].MassProps;
    mp.CentreCount = 1;
    mp.Masses[0] = 1.0 + v;
    mp.Radius[0] = 0.3;
  }
  auto modelLoads = std::make_unique<Dinam>();
  modelLoads->ForceCount = modelLoads->MomentCount = modelLoads->ReducedLoads.CurveCount = 0;
  const MODEL& model = *m.model;
  for (int k = 0; k < 9; ++k) {
    m.Solve(k);
    ComputeReactionsAlt(*m.ctx, *modelLoads, 0, k, model.ContourCount, model.ContourOrder, model.Contours, model.Units,
                        m.table.data());
    EXPECT_EQ(m.ctx->State().AltReactionsSingular, k == 4) << "position " << k;
    if (k != 4) {
      EXPECT_GT(m.ctx->State().AltReactions[2].Mag[0], 0.0) << "position " << k;
    }
  }
}

namespace {

// ---- Six-bars solved by the position solver over a whole cycle ------------------------
// The crank-rocker O_A - A - B - O_B (crank 0.1, coupler 0.35, rocker 0.3, frame 0.4 m),
// its crank driven at 200 rpm over 37 positions, and a second loop: a dyad of coupler 6
// (C->D) and output 7 (D->O_7) hung on an arm 5 that is fixed to a link of the first loop,
// and frame 8 back from O_7.
// - Watt II: the arm (0.2 m) turns with the rocker, alpha5 = alpha3 - 20 deg, from the
//   rocker's ground pivot O_B, where the second loop starts (5, 6, 7, 8); coupler 0.3 m,
//   output 0.25 m, O_7 0.35 m from O_B.
// - Stephenson: the arm (0.25 m) turns with the coupler, alpha5 = alpha2 + 30 deg, from A;
//   the second loop starts at the crank's end and closes through the frame and the crank
//   (5, 6, 7, 8, 1).
// Every moving vector carries a mass, each loop a moment (15 N*m on the rocker, -10 N*m on
// the output), the arm a moment of its own and coupler 6 a force off its line.
// A listing turns each loop's list to start at another of its vectors, as an engineer may
// list a loop from any of its points that is known before the loop is solved: a ground pivot
// (the start given as that point) or a point of the loop before (the start at the end of one
// of its vectors).
enum class Six { WattII, Stephenson };

struct SixBarListing {
  int first = 0, second = 0;  // the place in each loop's list that is listed first
};

struct SolvedSixBar {
  static constexpr int kPositions = 37;
  static constexpr double kRate = 200 * kTwoPi / 60;  // rad/s
  static constexpr double kRockerMoment = 15, kOutputMoment = -10, kArmMoment = 3, kForce6 = 40;

  Six kind;
  enginetest::MemorySeriesScope series;
  enginetest::Mechanism mech{kPositions, kTwoPi / kRate};
  double a = 0.1, b = 0.35, c = 0.3;
  V2 OB{0.4, 0};
  int host;  // the vector the arm turns with
  double arm, armAngle, b2, c2;
  V2 O7;
  LinkMass mass[8] = {{0, 0, 0, 0}, {1.0, 0.05, 0, 0.001},   {2.0, 0.175, 0.1, 0.02},  {1.5, 0.15, -0.1, 0.011},
                      {0, 0, 0, 0}, {0.6, 0.1, 0.15, 0.002}, {1.2, 0.15, 0.05, 0.009}, {1.0, 0.125, 0, 0.005}};

  // The closed-form motion at time t: every vector's angle with its rates, and the joints.
  struct Motions {
    double th[9] = {}, w[9] = {}, e[9] = {};
    fixture::Motion A, B, C, D;
  };

  explicit SolvedSixBar(Six k, SixBarListing listing = {}) : kind(k) {
    const bool watt = kind == Six::WattII;
    host = watt ? 3 : 2;
    arm = watt ? 0.2 : 0.25;
    armAngle = (watt ? -20 : 30) * kDegree;
    b2 = 0.3;
    c2 = watt ? 0.25 : 0.3;
    O7 = watt ? OB + V2{0.35, 0} : V2{0.3, 0.5};
    enginetest::Mechanism& m = mech;
    m.SetVector(1, a, 0);
    m.SetVector(2, b, 1.0);
    m.SetVector(3, c, -1.0);
    m.SetVector(4, OB.x, kPi);
    m.SetVector(5, arm, 0);
    m.SetVector(6, b2, 1.0);
    m.SetVector(7, c2, -1.0);
    const V2 back = (watt ? OB : V2{}) - O7;
    m.SetVector(8, std::hypot(back.x, back.y), std::atan2(back.y, back.x));
    m.AddArg(1, 1, [](double t) { return kRate * t; });
    m.AddArg(1, 4, [](double) { return kRate; });
    m.AddArg(1, 7, [](double) { return 0.0; });
    CONTUR& first = m.AddContour(1, {1, 2, 3, 4}, 2, 1, 3, 1, 4, 1);
    enginetest::Link(m, 5, 1, host, 1, watt ? LinkMinus : LinkPlus, std::fabs(armAngle));
    CONTUR& second =
        watt ? m.AddContour(2, {5, 6, 7, 8}, 6, 1, 7, 1, 4, 1) : m.AddContour(2, {5, 6, 7, 8, 1}, 6, 1, 7, 1, 4, 1);
    second.StartMode = 1;
    second.StartVector = watt ? 3 : 1;
    second.Start[0] = second.Start[1] = second.Start[2] = 0;
    TurnList(first, listing.first);
    TurnList(second, listing.second);
    for (int v = 1; v <= 7; ++v) {
      Mass& mp = m.table[v].MassProps;
      mp.CentreCount = mass[v].m > 0 ? 1 : 0;
      mp.Masses[0] = mass[v].m;
      mp.Radius[0] = mass[v].radius;
      mp.Angle1[0] = mass[v].offset;
      mp.Inertia[2] = mass[v].j;
    }
    Dinam& d = m.model->Loads;
    d.MomentCount = 3;
    const std::pair<int, double> moments[] = {{3, kRockerMoment}, {7, kOutputMoment}, {5, kArmMoment}};
    for (int k = 0; k < 3; ++k) {
      d.Moments[k].FileName[0] = '\0';
      d.Moments[k].ApplVector = moments[k].first;
      d.Moments[k].Curve.CurY = moments[k].second;
    }
    d.ForceCount = 1;
    SetCouplerForce(d.Forces[0], kForce6);
    d.ReducedLoads.CurveCount = 1;
    d.ReducedLoads.Curves[0].YVector = 1;
    d.ReducedLoads.Curves[0].YComponent = 1;
  }

  // Lists the loop from place `place` of its list on, starting where that vector starts: the
  // ground pivots O_A, O_B and O_7 as given points, A at the crank's end.
  void TurnList(CONTUR& c, int place) {
    if (place == 0) return;
    const int n = c.VectorCount;
    std::vector<int32_t> turned(c.Vectors, c.Vectors + n);
    std::rotate(turned.begin(), turned.begin() + place, turned.end());
    std::copy(turned.begin(), turned.end(), c.Vectors);
    const int v = turned[0];
    const V2 ground = v == 1 ? V2{} : v == 4 ? OB : v == 8 ? O7 : V2{kPi, kPi};
    ASSERT_NE(ground.x, kPi) << "vector " << v << " starts at no point known before its loop";
    c.StartMode = 0;
    c.StartVector = 0;
    c.Start[0] = ground.x, c.Start[1] = ground.y, c.Start[2] = 0;
  }

  // The second loop written the other way round. The Stephenson's, O_A -> O_7 -> D -> C -> A ->
  // O_A: frame 9, the output 10 (O_7 -> D) and the second coupler 11 (D -> C) with their angles
  // unknown, the coupler's arm 12 (C -> A, alpha12 = alpha2 + 30 deg + 180 deg) and the crank
  // again as 13 (A -> O_A, alpha13 = alpha1 + 180 deg). The Watt II's, O_B -> O_7 -> D -> C ->
  // O_B: frame 9, 10 and 11 as before and the rocker's arm 12 (C -> O_B, alpha12 = alpha3 -
  // 20 deg + 180 deg). The arm (and the crank) follow the group instead of leading into it. The
  // loads of vectors 5, 6 and 7 move to the vectors that stand for their links, taken from the
  // other end; vectors 5 to 8 leave the model. The list starts at place `place`: 0 at the first
  // ground pivot (O_A or O_B), 1 at O_7, 4 at A (the end of the crank, vector 1).
  void WriteSecondLoopBackwards(int place) {
    const bool watt = kind == Six::WattII;
    enginetest::Mechanism& m = mech;
    const V2 from = watt ? OB : V2{};
    const V2 toO7 = O7 - from;
    m.SetVector(9, std::hypot(toO7.x, toO7.y), std::atan2(toO7.y, toO7.x));
    m.SetVector(10, c2, kPi - 1.0);
    m.SetVector(11, b2, kPi + 1.0);
    m.SetVector(12, arm, 0);
    m.SetVector(13, a, kPi);
    enginetest::Link(m, 12, 1, host, 1, LinkPlus, armAngle + kPi);
    enginetest::Link(m, 13, 1, 1, 1, LinkPlus, kPi);
    CONTUR& second = watt ? m.AddContour(2, {9, 10, 11, 12}, 10, 1, 11, 1, 4, 2)
                          : m.AddContour(2, {9, 10, 11, 12, 13}, 10, 1, 11, 1, 4, 2);
    std::rotate(second.Vectors, second.Vectors + place, second.Vectors + second.VectorCount);
    second.StartMode = place == 4 ? 1 : 0;
    second.StartVector = place == 4 ? 1 : 0;
    const V2 start = place == 1 ? O7 : from;
    second.Start[0] = start.x, second.Start[1] = start.y, second.Start[2] = 0;
    // A point at r, off from a vector's start, taken from the vector's end by the vector
    // turned round.
    const auto fromEnd = [](double length, double r, double off, double& rr, double& offr) {
      rr = std::hypot(length - r * std::cos(off), r * std::sin(off));
      offr = std::atan2(-r * std::sin(off), length - r * std::cos(off));
    };
    const std::pair<int, int> moved[] = {{5, 12}, {6, 11}, {7, 10}};
    for (const auto& [from, to] : moved) {
      Mass& mp = m.table[to].MassProps;
      const double length = from == 5 ? arm : from == 6 ? b2 : c2;
      mp.CentreCount = 1;
      mp.Masses[0] = mass[from].m;
      double rr, offr;
      fromEnd(length, mass[from].radius, mass[from].offset, rr, offr);
      mp.Radius[0] = rr, mp.Angle1[0] = offr;
      mp.Inertia[2] = mass[from].j;
      m.table[from].MassProps.CentreCount = 0;
    }
    Dinam& d = m.model->Loads;
    d.Moments[1].ApplVector = 10;
    d.Moments[2].ApplVector = 12;
    double rr, offr;
    fromEnd(b2, d.Forces[0].PointR, d.Forces[0].PointA, rr, offr);
    d.Forces[0].ApplVector = 11;
    d.Forces[0].PointR = rr, d.Forces[0].PointA = offr;
  }

  // Solves position k and computes its reduced loads and both methods' reactions, as the
  // windows do.
  void Solve(int k) {
    ASSERT_TRUE(mech.Solve(k)) << "position " << k;
    MODEL& model = *mech.model;
    ComputeReducedLoads(*mech.ctx, model.Loads, 0, k, model.ContourCount, model.ContourOrder, model.Contours,
                        model.Units, mech.table.data());
    ComputeReactions(*mech.ctx, model.Loads, 0, k, model.ContourCount, model.ContourOrder, model.Contours, model.Units,
                     mech.table.data());
    ComputeReactionsAlt(*mech.ctx, model.Loads, 0, k, model.ContourCount, model.ContourOrder, model.Contours,
                        model.Units, mech.table.data());
  }

  Motions At(double t) const {
    Motions s;
    s.th[1] = kRate * t;
    s.w[1] = kRate;
    s.A = OnLink(fixture::Motion{}, a, s.th[1], 0, s.w[1], 0);
    const fixture::DyadMotion first = fixture::SolveDyad(s.A, OB, b, c);
    for (int i = 0; i < 2; ++i) s.th[2 + i] = first.th[i], s.w[2 + i] = first.w[i], s.e[2 + i] = first.e[i];
    s.B = OnLink(s.A, b, s.th[2], 0, s.w[2], s.e[2]);
    s.th[5] = s.th[host] + armAngle, s.w[5] = s.w[host], s.e[5] = s.e[host];
    s.C = OnLink(StartOf(s, 5), arm, s.th[5], 0, s.w[5], s.e[5]);
    const fixture::DyadMotion second = fixture::SolveDyad(s.C, O7, b2, c2);
    for (int i = 0; i < 2; ++i) s.th[6 + i] = second.th[i], s.w[6 + i] = second.w[i], s.e[6 + i] = second.e[i];
    s.D = OnLink(s.C, b2, s.th[6], 0, s.w[6], s.e[6]);
    return s;
  }
  fixture::Motion StartOf(const Motions& s, int v) const {
    switch (v) {
      case 2:
        return s.A;
      case 3:
        return s.B;
      case 5:
        return kind == Six::WattII ? fixture::Motion{OB, {}, {}} : s.A;
      case 6:
        return s.C;
      case 7:
        return s.D;
      default:
        return {};
    }
  }
  // The loads of moving vector v (its inertia, weight and applied loads), moments about
  // the origin.
  LinkLoad LoadsOf(const Motions& s, int v) const {
    const LinkMass& lm = mass[v];
    const fixture::Motion centre = OnLink(StartOf(s, v), lm.radius, s.th[v], lm.offset, s.w[v], s.e[v]);
    LinkLoad l = Inertial(centre, lm.m, lm.j, s.e[v], V2{});
    if (v == 3) l.m += kRockerMoment;
    if (v == 7) l.m += kOutputMoment;
    if (v == 5) l.m += kArmMoment;
    if (v == 6) l.Add(kForce6 * E(0.7), OnLink(s.C, 0.1, s.th[6], 0.2, 0, 0).p, V2{});
    return l;
  }
};

LinkLoad Sum(LinkLoad x, const LinkLoad& y) {
  x.f = x.f + y.f;
  x.m += y.m;
  return x;
}

// The engine's kinematics of the six-bar against the closed form, at position k.
void ExpectClosedFormMotion(const SolvedSixBar& six, const SolvedSixBar::Motions& s, int k) {
  const double w = SolvedSixBar::kRate;
  for (int v : {2, 3, 5, 6, 7}) {
    const Vector& x = six.mech[v];
    EXPECT_NEAR(enginetest::AngleDiff(x.Value[1], s.th[v]), 0.0, 1e-10) << "angle of " << v << " at " << k;
    EXPECT_NEAR(x.Rate[1], s.w[v], 1e-10 * w) << "rate of " << v << " at " << k;
    EXPECT_NEAR(x.Accel[1], s.e[v], 1e-10 * w * w) << "acceleration of " << v << " at " << k;
  }
}

// One entry of the reaction tables: the force on end `end` of vector v.
struct Entry {
  int v, end;
  V2 force;
  const char* what;
};

// The textbook kinetostatics of the six-bar's five bodies (the arm one body with its host),
// pins O_A, A, B, O_B, C, D, O_7, each pin's force on the second body named; then the
// force on every vector end. A vector that shares its body with the arm balances its own
// loads and the force at its other joint; so does the arm: at the pin where they meet, the
// two entries add up to the pin's force, `shared` giving the two ends and that force.
std::vector<Entry> SixBarEntries(const SolvedSixBar& six, const SolvedSixBar::Motions& s, double& torque,
                                 std::pair<Entry, Entry>& shared) {
  const bool watt = six.kind == Six::WattII;
  LinkLoad l[8];
  for (int v : {1, 2, 3, 5, 6, 7}) l[v] = six.LoadsOf(s, v);
  const int host = watt ? 3 : 2;
  std::vector<LinkLoad> bodies = {l[1], l[2], l[3], l[6], l[7]};
  bodies[host - 1] = Sum(bodies[host - 1], l[5]);
  const std::vector<Pin> pins = {{-1, 0, {0, 0}},      {0, 1, s.A.p}, {1, 2, s.B.p},  {-1, 2, six.OB},
                                 {host - 1, 3, s.C.p}, {3, 4, s.D.p}, {-1, 4, six.O7}};
  const PinForces x = SolveBodies(bodies, pins, 0);
  torque = x.torque;
  const V2 OA = x.pin[0], A = x.pin[1], B = x.pin[2], OB = x.pin[3], C = x.pin[4], D = x.pin[5], O7 = x.pin[6];
  const V2 arm = -(l[5].f - C);  // the arm's start balances the arm
  std::vector<Entry> e = {
      {1, 0, OA, "crank at O_A"},       {1, 1, -A, "crank at A"},          {2, 1, -B, "coupler at B"},
      {3, 0, B, "rocker at B"},         {5, 0, arm, "arm at its start"},   {5, 1, -C, "arm at C"},
      {6, 0, C, "second coupler at C"}, {6, 1, -D, "second coupler at D"}, {7, 0, D, "output at D"},
      {7, 1, O7, "output at O_7"},      {4, 1, -OA, "frame at O_A"},       {8, 0, -O7, "frame at O_7"}};
  if (watt) {
    const V2 rocker = -(l[3].f + B);  // the rocker's end balances the rocker
    e.push_back({2, 0, A, "coupler at A"});
    e.push_back({3, 1, rocker, "rocker at O_B"});
    e.push_back({4, 0, -rocker, "frame at O_B"});
    e.push_back({8, 1, -arm, "second frame at O_B"});
    shared = {{3, 1, OB, "the rocker and the arm at O_B"}, {5, 0, OB, ""}};
  } else {
    const V2 coupler = -(l[2].f - B);  // the coupler's start balances the coupler
    e.push_back({2, 0, coupler, "coupler at A"});
    e.push_back({3, 1, OB, "rocker at O_B"});
    e.push_back({4, 0, -OB, "frame at O_B"});
    shared = {{2, 0, A, "the coupler and the arm at A"}, {5, 0, A, ""}};
  }
  return e;
}

}  // namespace

// Guards the closed form the six-bar tests check against: the joints' and the links'
// velocities and accelerations are the central differences of their positions in time.
TEST(Reactions, SixBarClosedFormAgreesWithCentralDifferences) {
  const double h = 1e-5, w = SolvedSixBar::kRate;
  for (Six kind : {Six::WattII, Six::Stephenson}) {
    const SolvedSixBar six(kind);
    for (double t : {0.013, 0.11, 0.2, 0.27}) {
      const SolvedSixBar::Motions s = six.At(t), p = six.At(t + h), m = six.At(t - h);
      const fixture::Motion SolvedSixBar::Motions::*joints[] = {&SolvedSixBar::Motions::B, &SolvedSixBar::Motions::C,
                                                                &SolvedSixBar::Motions::D};
      for (auto joint : joints) {
        const V2 v = (0.5 / h) * ((p.*joint).p - (m.*joint).p);
        const V2 a = (1 / (h * h)) * ((p.*joint).p - 2 * (s.*joint).p + (m.*joint).p);
        EXPECT_NEAR(v.x, (s.*joint).v.x, 1e-8 * w) << t;
        EXPECT_NEAR(v.y, (s.*joint).v.y, 1e-8 * w) << t;
        EXPECT_NEAR(a.x, (s.*joint).a.x, 1e-6 * w * w) << t;
        EXPECT_NEAR(a.y, (s.*joint).a.y, 1e-6 * w * w) << t;
      }
      for (int v : {2, 3, 5, 6, 7}) {
        EXPECT_NEAR(enginetest::AngleDiff(p.th[v], m.th[v]) / (2 * h), s.w[v], 1e-8 * w) << v << " " << t;
        EXPECT_NEAR((p.w[v] - m.w[v]) / (2 * h), s.e[v], 1e-7 * w * w) << v << " " << t;
      }
    }
  }
}

// Both six-bars over a whole cycle solved by the position solver, each loop listed from every
// point an engineer may start it at: every joint force of both methods against the
// textbook's, and the two methods against each other entry by entry. The second loop's group
// loads the link of the first loop that its arm is fixed to, so the first loop's joints carry
// the second loop's loads too. Whichever vector a list starts with, the group is the one its
// unknowns make (a Stephenson's second loop listed from the crank's pivot, 1 5 6 7 8, is the
// dyad 6-7 hung on the arm 5, not a dyad of 5 and 6).
TEST(Reactions, SolvedSixBarsMatchTheTextbookAtEveryJointAndPositionHoweverListed) {
  struct Case {
    Six kind;
    SixBarListing listing;
    const char* name;
  };
  const Case cases[] = {
      {Six::WattII, {0, 0}, "Watt II: 1 2 3 4 from O_A, 5 6 7 8 from O_B"},
      {Six::WattII, {3, 0}, "Watt II: 4 1 2 3 from O_B"},
      {Six::WattII, {0, 3}, "Watt II: 8 5 6 7 from O_7"},
      {Six::WattII, {3, 3}, "Watt II: 4 1 2 3 and 8 5 6 7"},
      {Six::Stephenson, {0, 0}, "Stephenson: 5 6 7 8 1 from A"},
      {Six::Stephenson, {0, 4}, "Stephenson: 1 5 6 7 8 from O_A"},
      {Six::Stephenson, {0, 3}, "Stephenson: 8 1 5 6 7 from O_7"},
      {Six::Stephenson, {3, 4}, "Stephenson: 4 1 2 3 from O_B and 1 5 6 7 8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SolvedSixBar six(c.kind, c.listing);
    const Vector* table = six.mech.table.data();
    const EngineState& st = six.mech.ctx->State();
    const MODEL& model = *six.mech.model;
    EXPECT_TRUE(AnyReactionsComputed(model.ContourCount, model.ContourOrder, model.Contours, table));
    EXPECT_TRUE(ReactionCoverNotes(1, model.ContourCount, model.ContourOrder, model.Contours, table).empty());
    double worst = 0;
    for (int k = 0; k < SolvedSixBar::kPositions; ++k) {
      six.Solve(k);
      const SolvedSixBar::Motions s = six.At(six.mech.Time(k));
      ExpectClosedFormMotion(six, s, k);
      double torque;
      std::pair<Entry, Entry> shared;
      const std::vector<Entry> entries = SixBarEntries(six, s, torque, shared);
      for (Method m : kMethods) {
        for (const Entry& e : entries) ExpectForce(table, st, m, e.v, e.end, e.force, e.what, k);
        const V2 sum = Reaction(table, st, m, shared.first.v, shared.first.end) +
                       Reaction(table, st, m, shared.second.v, shared.second.end);
        const double tol = 1e-8 * (std::hypot(shared.first.force.x, shared.first.force.y) + 1);
        EXPECT_NEAR(sum.x, shared.first.force.x, tol) << NameOf(m) << ": " << shared.first.what << " at " << k;
        EXPECT_NEAR(sum.y, shared.first.force.y, tol) << NameOf(m) << ": " << shared.first.what << " at " << k;
      }
      EXPECT_FALSE(st.AltReactionsSingular) << "position " << k;
      const double d = Disagreement(table, st, 8);
      EXPECT_LE(d, 1e-9) << "position " << k;
      worst = std::max(worst, d);
      // The balancing moment of the reduced loads is the textbook's driving torque.
      const double balancing =
          -(double{model.Loads.ReducedLoads.Sum1} + model.Loads.ReducedLoads.Sum3) / SolvedSixBar::kRate;
      EXPECT_NEAR(balancing, torque, 1e-8 * (std::fabs(torque) + 1)) << "position " << k;
    }
    std::printf("%s: largest difference of the two methods %.3g of the largest joint force\n", c.name, worst);
  }
}

namespace {

// The entries (vector, end) that method m marks as stored at its last call.
std::set<std::pair<int, int>> StoredEntries(const EngineState& st, Method m) {
  std::set<std::pair<int, int>> stored;
  for (int v = 0; v < kVectorTableSize; ++v)
    for (int end = 0; end < 2; ++end)
      if ((m == Method::Groups ? st.ReactionStored : st.AltReactionStored)[v][end]) stored.insert({v, end});
  return stored;
}

// Both ends of each of `vectors`, less the entries of `unfilled`.
std::set<std::pair<int, int>> EndsOf(std::initializer_list<int> vectors,
                                     std::initializer_list<std::pair<int, int>> unfilled = {}) {
  std::set<std::pair<int, int>> ends;
  for (int v : vectors) ends.insert({{v, 0}, {v, 1}});
  for (const auto& e : unfilled) ends.erase(e);
  return ends;
}

}  // namespace

// Each method marks exactly the entries it computes, at every position: every end of the
// four-bar; with the crank in both loops of a six-bar (1 2 3 4 and 1 6 7 8, the arm 5 in no
// contour) every end of the vectors in the contours but the second frame's at the crank's
// pivot; in the Stephenson listed 5 6 7 8 1 from the crank's end every end but the frame 8's at
// O_A: the pivot's force stands once on the frame, on the first loop's vector 4.
TEST(Reactions, StoredMarksAreTheEntriesEachMethodComputes) {
  const auto expect = [](const EngineState& st, const std::set<std::pair<int, int>>& ends, const char* what, int pos) {
    for (Method m : kMethods) EXPECT_EQ(StoredEntries(st, m), ends) << NameOf(m) << ", " << what << " position " << pos;
  };
  {
    LoadedFourBar setup;
    FourBar fb;
    for (int pos = 0; pos < 4; ++pos) {
      fb.At(ReactionTime(pos));
      fb.Write(setup.rig);
      ReduceAndReact(setup.rig, pos);
      expect(setup.rig.ctx->State(), EndsOf({1, 2, 3, 4}), "four-bar", pos);
    }
  }
  {
    LoadedSixBar setup(1, true);
    for (int pos = 0; pos < 4; ++pos) {
      setup.At(pos);
      expect(setup.rig.ctx->State(), EndsOf({1, 2, 3, 4, 6, 7, 8}, {{8, 1}}), "crank in 1 2 3 4 and 1 6 7 8", pos);
    }
  }
  {
    SolvedSixBar six(Six::Stephenson);
    for (int k = 0; k < 4; ++k) {
      six.Solve(k);
      expect(six.mech.ctx->State(), EndsOf({1, 2, 3, 4, 5, 6, 7, 8}, {{8, 1}}), "Stephenson 5 6 7 8 1", k);
    }
  }
}

// The group method keeps its entries from position to position; an entry this position does
// not compute (the second loop dropped from the solving order) keeps its old force but is not
// marked, and neither method marks it.
TEST(Reactions, AnEntryKeptFromTheLastPositionIsNotMarked) {
  LoadedSixBar setup(1, true);
  Rig& rig = setup.rig;
  setup.At(0);
  const EngineState& st = rig.ctx->State();
  ASSERT_TRUE(st.ReactionStored[6][0]);
  rig.contourCount = 1;
  setup.At(1);
  const double kept = rig.table[6].LoadMag[0];  // read as a value: the record is packed
  EXPECT_GT(kept, 0.0) << "the entry of position 0 is still there";
  for (Method m : kMethods) EXPECT_EQ(StoredEntries(st, m), EndsOf({1, 2, 3, 4})) << NameOf(m);
}

// A loop that starts at the end of a vector only it places (the Stephenson's second loop
// listed 6 7 8 1 5 from the end of its own vector 5) has nothing that fixes it in the plane.
// The solve does not compute it: its record says why, its unknowns stay as they were and the
// run names it. The reduced loads take nothing from it: they are those of the first loop
// alone. The forces of the first loop would take its loads and joints (it shares the crank and
// the coupler's arm): no reaction of either loop is computed, and the notes say why. Listed
// from the crank's end again, it is computed.
TEST(Reactions, ALoopStartedAtTheEndOfItsOwnVectorIsNotComputed) {
  SolvedSixBar six(Six::Stephenson), alone(Six::Stephenson);
  MODEL& model = *six.mech.model;
  CONTUR& second = model.Contours[2];
  const int32_t listed[] = {6, 7, 8, 1, 5};
  std::copy(std::begin(listed), std::end(listed), second.Vectors);
  second.StartVector = 5;
  alone.mech.model->ContourCount = 1;
  const Vector* table = six.mech.table.data();
  const EngineState& st = six.mech.ctx->State();
  const double rocker = six.mech[6].Value[1], output = six.mech[7].Value[1];
  for (int k : {0, 5, 20}) {
    six.Solve(k);
    alone.Solve(k);
    EXPECT_EQ(second.Failure.Broken, kContourStartNotPlaced) << k;
    EXPECT_EQ(model.Contours[1].Failure.Broken, 0) << k;
    EXPECT_EQ(double{six.mech[6].Value[1]}, rocker) << k;
    EXPECT_EQ(double{six.mech[7].Value[1]}, output) << k;
    const Dinam& loads = model.Loads;
    const Dinam& only = alone.mech.model->Loads;
    EXPECT_EQ(double{loads.ReducedSum1}, double{only.ReducedSum1}) << k;
    EXPECT_EQ(double{loads.ReducedSum2}, double{only.ReducedSum2}) << k;
    EXPECT_EQ(double{loads.ReducedSum3}, double{only.ReducedSum3}) << k;
    // The second method reads no mechanism of the two loops and stores nothing.
    for (int v = 1; v <= 8; ++v)
      for (int end = 0; end < 2; ++end) EXPECT_FALSE(st.AltReactionStored[v][end]) << v << " " << end << " at " << k;
  }
  const RunProblems& problems = six.mech.ctx->Problems;
  // (The loads without series files are the run's other problem.)
  std::vector<RunProblem> contourProblems;
  for (const RunProblem& p : problems.Items())
    if (p.kind == ProblemKind::ContourStartNotPlaced || p.kind == ProblemKind::ContourNotClosed)
      contourProblems.push_back(p);
  ASSERT_EQ(contourProblems.size(), 1u);
  EXPECT_EQ(contourProblems[0].kind, ProblemKind::ContourStartNotPlaced);
  EXPECT_EQ(contourProblems[0].subject, "2");
  EXPECT_EQ(contourProblems[0].positions, (std::vector<int>{0, 5, 20}));
  EXPECT_NE(problems.Summary(1).find("Contour 2 is not computed: no contour solved before it places its start"),
            std::string::npos)
      << problems.Summary(1);
  EXPECT_EQ(ContourReactionCover(second, table), ReactionCover::StartNotPlaced);
  EXPECT_EQ(VectorReactionCover(model.ContourCount, model.ContourOrder, model.Contours, table, 6),
            ReactionCover::StartNotPlaced);
  EXPECT_EQ(VectorReactionCover(model.ContourCount, model.ContourOrder, model.Contours, table, 1),
            ReactionCover::JoinedToUncomputed);
  EXPECT_FALSE(AnyReactionsComputed(model.ContourCount, model.ContourOrder, model.Contours, table));
  EXPECT_EQ(
      ReactionCoverNotes(1, model.ContourCount, model.ContourOrder, model.Contours, table),
      (std::vector<std::string>{
          "Contour 1: reactions are not computed for contours joined to a contour whose reactions are not "
          "computed",
          "Contour 2: reactions are not computed for contours whose start no contour solved before them places"}));

  // Listed 5 6 7 8 1 from the crank's end A, which the first loop places.
  const int32_t fromA[] = {5, 6, 7, 8, 1};
  std::copy(std::begin(fromA), std::end(fromA), second.Vectors);
  second.StartVector = 1;
  six.Solve(21);
  EXPECT_EQ(second.Failure.Broken, 0);
  EXPECT_EQ(ContourReactionCover(second, table), ReactionCover::Computed);
  ExpectClosedFormMotion(six, six.At(six.mech.Time(21)), 21);
}

// An offset crank-slider whose offset is part of the frame. Written forward: crank 1 (O->A),
// rod 2 (A->B, its angle unknown), 3 along the guide from the slider's pin B to Q, the foot of
// the guide line above O (its length unknown), and the offset 4 from Q down to O. Written
// backwards, the same loop the other way round: the offset 11 (O->Q), the guide 12 (Q->B, its
// length unknown), the rod 13 (B->A, its angle unknown) and the crank 14 (A->O), driven. The
// rod's end is the slider's pin: the slider carries no vector, so its mass is a second centre
// of the rod at B and the gas force acts on the rod at B along the guide toward Q. Each loop
// in each of its four rotations. From a ground point (O or Q): the driving torque of the
// reduced loads and every joint force of the textbook in both methods, the loop written
// either way. From a moving point (A or B), the end of one of the loop's own vectors, nothing
// places the loop, and the contour is one whose start is not placed.
TEST(Reactions, CrankSliderWithTheOffsetInTheFrameMatchesTheTextbookHoweverListed) {
  // The vectors of each body in a direction: crank, rod, guide, offset.
  struct Direction {
    int crank, rod, guide, offset;
    bool backwards;
  };
  const Direction forward{1, 2, 3, 4, false}, backwards{14, 13, 12, 11, true};
  struct Case {
    Direction d;
    std::vector<int> list;
    int startVector;  // 0: a ground point
    const char* name;
  };
  const Case cases[] = {
      {forward, {1, 2, 3, 4}, 0, "1 2 3 4 from O"},
      {forward, {4, 1, 2, 3}, 0, "4 1 2 3 from Q"},
      {forward, {2, 3, 4, 1}, 1, "2 3 4 1 from A, the end of its own crank"},
      {forward, {3, 4, 1, 2}, 2, "3 4 1 2 from B, the end of its own rod"},
      {backwards, {11, 12, 13, 14}, 0, "11 12 13 14 from O"},
      {backwards, {12, 13, 14, 11}, 0, "12 13 14 11 from Q"},
      {backwards, {13, 14, 11, 12}, 12, "13 14 11 12 from B, the end of its own guide"},
      {backwards, {14, 11, 12, 13}, 13, "14 11 12 13 from A, the end of its own rod"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const Direction& dir = k.d;
    LoadedCrankSlider setup;
    Rig& rig = setup.rig;
    CrankSlider& cs = setup.cs;
    CONTUR& c = rig.contours[1];
    for (int j = 0; j < 4; ++j) c.Vectors[j] = k.list[j];
    c.UnknownVector[0] = dir.rod, c.UnknownKind[0] = 1;
    c.UnknownVector[1] = dir.guide, c.UnknownKind[1] = 0;
    c.StartMode = k.startVector ? 1 : 0;
    c.StartVector = k.startVector;
    const bool fromQ = k.list[0] == (dir.backwards ? dir.guide : dir.offset);
    c.Start[0] = 0, c.Start[1] = fromQ ? cs.off : 0;
    if (k.startVector) {
      EXPECT_TRUE(UnplacedStartContours(rig.contourCount, rig.order.data(), rig.contours.data()).test(1));
      continue;
    }
    EXPECT_FALSE(UnplacedStartContours(rig.contourCount, rig.order.data(), rig.contours.data()).test(1));
    rig.modelLoads->ReducedLoads.Curves[0].YVector = dir.crank;
    Dinam& d = *rig.modelLoads;
    d.Forces[0].ApplVector = dir.rod;
    d.Forces[0].PointR = dir.backwards ? 0 : cs.b;
    // Along the guide toward Q: along vector 3 forward; the frame's X turned half a turn back.
    d.Forces[0].DirVector = dir.backwards ? 0 : dir.guide;
    d.Forces[0].AngleA = dir.backwards ? kPi : 0;
    d.MomentCount = 0;
    ASSERT_EQ(ContourReactionCover(c, rig.table.data()), ReactionCover::Computed);
    for (int pos = 0; pos < kReactionPositions; ++pos) {
      cs.At(ReactionTime(pos));
      const double turn = dir.backwards ? kPi : 0;
      rig.SetPlanar(dir.crank, cs.a, cs.th[0] + turn, cs.w[0], cs.e[0]);
      rig.SetPlanar(dir.rod, cs.b, cs.th[1] + turn, cs.w[1], cs.e[1]);
      if (dir.backwards) {
        rig.SetPlanar(dir.guide, cs.x, 0, 0, 0, cs.xd, cs.xdd);
        rig.SetPlanar(dir.offset, cs.off, kHalfPi, 0, 0);
        const auto [r1, a1] = SeenFromTheEnd(cs.a, cs.mass[0].radius, cs.mass[0].offset);
        const auto [r2, a2] = SeenFromTheEnd(cs.b, cs.mass[1].radius, cs.mass[1].offset);
        rig.SetMass(dir.crank, cs.mass[0].m, r1, a1, cs.mass[0].j);
        rig.SetMass(dir.rod, cs.mass[1].m, r2, a2, cs.mass[1].j);
      } else {
        rig.SetPlanar(dir.guide, cs.x, kPi, 0, 0, cs.xd, cs.xdd);
        rig.SetPlanar(dir.offset, cs.off, -kHalfPi, 0, 0);
        rig.SetMass(dir.crank, cs.mass[0].m, cs.mass[0].radius, cs.mass[0].offset, cs.mass[0].j);
        rig.SetMass(dir.rod, cs.mass[1].m, cs.mass[1].radius, cs.mass[1].offset, cs.mass[1].j);
      }
      Mass& rod = rig.table[dir.rod].MassProps;
      rod.CentreCount = 2;
      rod.Masses[1] = cs.mass[2].m;
      rod.Radius[1] = dir.backwards ? 0 : cs.b;
      rod.Angle1[1] = 0;
      ReduceAndReact(rig, pos);

      // Unknowns: o.x o.y a.x a.y normal torque; the rod and the slider one body.
      const fixture::Motion a = cs.CrankEnd();
      const fixture::Motion pin = OnLink(a, cs.b, cs.th[1], 0, cs.w[1], cs.e[1]);
      const LinkLoad l1 = Inertial(cs.Centre(0), cs.mass[0].m, cs.mass[0].j, cs.e[0], V2{});
      LinkLoad l2 = Inertial(cs.Centre(1), cs.mass[1].m, cs.mass[1].j, cs.e[1], a.p);
      const LinkLoad slider = Inertial(pin, cs.mass[2].m, 0, 0, a.p);
      l2.f = l2.f + slider.f;
      l2.m += slider.m;
      l2.Add(setup.gas[pos] * V2{-1, 0}, pin.p, a.p);
      std::vector<double> mat(36, 0.0), r(6, 0.0);
      auto row = [&](int i, std::initializer_list<std::pair<int, double>> terms, double rhs) {
        for (auto [j, cf] : terms) mat[i * 6 + j] += cf;
        r[i] = rhs;
      };
      const V2 BA = pin.p - a.p;
      row(0, {{0, 1}, {2, -1}}, -l1.f.x);
      row(1, {{1, 1}, {3, -1}}, -l1.f.y);
      row(2, {{2, a.p.y}, {3, -a.p.x}, {5, 1}}, -l1.m);
      row(3, {{2, 1}}, -l2.f.x);
      row(4, {{3, 1}, {4, 1}}, -l2.f.y);
      row(5, {{4, BA.x}}, -l2.m);
      const std::vector<double> x = SolveLinear(mat, r);
      const V2 ro{x[0], x[1]}, ra{x[2], x[3]}, normal{0, x[4]};
      // The force on each body at each of its joints, at the end of its vector there.
      const int atO = dir.backwards ? 1 : 0, atA = 1 - atO;
      const double balancing = -(double{d.ReducedLoads.Sum1} + d.ReducedLoads.Sum3) / cs.w[0];
      EXPECT_NEAR(balancing, x[5], 1e-8 * (std::fabs(x[5]) + 1)) << "position " << pos;
      for (Method m : kMethods) {
        ExpectForce(rig, m, dir.crank, atO, ro, "crank at O", pos);
        ExpectForce(rig, m, dir.crank, atA, -ra, "crank at A", pos);
        ExpectForce(rig, m, dir.rod, atO, ra, "rod at A", pos);
        ExpectForce(rig, m, dir.rod, atA, normal, "rod's end on the guide", pos);
        ExpectForce(rig, m, dir.guide, atO, -normal, "guide under the slider", pos);
        ExpectForce(rig, m, dir.offset, atA, -ro, "frame at O", pos);
      }
    }
  }
}

// The group is found from the contour's unknowns wherever its list starts: two unknowns of
// a dyad or of two sliders next to each other, a rod's angle with the guide's length two
// places on (a slider's vector between) or next to it (the rod's end on the guide). Where
// the unknowns make no group of the type code the contour is said not to be computed, never
// given forces of other vectors. A guide listed before its rod (the loop written the other way
// round) is a group too.
TEST(ReactionCover, GroupFoundFromTheUnknownsWhereverTheListStarts) {
  struct Case {
    int type;
    std::vector<int> vectors;
    int unknowns[2];
    int kinds[2];
    ReactionCover expected;
  };
  const Case cases[] = {
      {4, {1, 2, 3, 4}, {2, 3}, {1, 1}, ReactionCover::Computed},
      {4, {3, 4, 1, 2}, {2, 3}, {1, 1}, ReactionCover::Computed},
      {4, {1, 2, 3, 4}, {3, 2}, {1, 1}, ReactionCover::Computed},
      {4, {1, 2, 3, 4}, {2, 4}, {1, 1}, ReactionCover::NoGroup},
      {2, {4, 1, 2, 3}, {2, 3}, {0, 0}, ReactionCover::Computed},
      {3, {1, 2, 3, 4}, {2, 4}, {1, 0}, ReactionCover::Computed},
      {3, {4, 1, 2, 3}, {2, 4}, {1, 0}, ReactionCover::Computed},
      {3, {1, 2, 3, 4}, {2, 3}, {1, 0}, ReactionCover::Computed},
      {3, {1, 2, 3, 4}, {3, 2}, {1, 0}, ReactionCover::Computed},
      {3, {1, 2, 3, 4}, {4, 2}, {1, 0}, ReactionCover::Computed},
      {3, {1, 2, 3, 4, 5}, {4, 2}, {1, 0}, ReactionCover::Computed},
      {3, {1, 2, 3, 4, 5, 6}, {1, 4}, {1, 0}, ReactionCover::NoGroup},
      {3, {1, 2, 3}, {2, 3}, {1, 0}, ReactionCover::Computed},
  };
  for (const Case& k : cases) {
    Rig rig;
    CONTUR& c = rig.AddContour(1, k.vectors, k.type);
    for (int s = 0; s < 2; ++s) c.UnknownVector[s] = k.unknowns[s], c.UnknownKind[s] = k.kinds[s];
    c.UnknownKind[2] = kUnknownKindNone;
    EXPECT_EQ(ContourReactionCover(c, rig.table.data()), k.expected)
        << "type " << k.type << ", unknowns " << k.unknowns[0] << " and " << k.unknowns[1];
  }
}

// ---- which reactions are computed -----------------------------------------------------------

// The cover of a contour by its kind, and the computation itself agreeing with it: the loaded
// four-bar's vectors, read as each kind of contour, get reactions at position 0 only when the
// cover says they are computed. The forces come from the mechanism the table describes: a
// four-bar whose lengths stand still, given as two unknown lengths, is no mechanism, and
// nothing is stored (each entry then reads "not computed").
TEST(ReactionCover, EachKindOfContourAndTheComputationAgree) {
  struct Case {
    const char* name;
    int type;
    std::vector<int> vectors;
    int linkedToUnknown;  // vector whose alpha follows the contour's unknown (0: none)
    ReactionCover expected;
    bool noMechanism = false;
  };
  const Case cases[] = {
      {"dyad, type 4", 4, {1, 2, 3, 4}, 0, ReactionCover::Computed},
      {"two lengths, type 2", 2, {1, 2, 3, 4}, 0, ReactionCover::Computed, true},
      {"length and angle, type 3", 3, {1, 2, 3, 4}, 0, ReactionCover::Computed},
      {"type 3 without its guide", 3, {1, 2, 3}, 0, ReactionCover::NoGroup},
      {"type 4 of two vectors", 4, {1, 2}, 0, ReactionCover::NoGroup},
      {"rocker turning with the unknown, type 1", 1, {1, 2, 3, 4}, 3, ReactionCover::Computed},
      {"type 1 without a rocker", 1, {1, 2, 3, 4}, 0, ReactionCover::NoGroup},
      {"type 1 written from the rocker on", 1, {1, 2, 3, 4}, 1, ReactionCover::Computed},
      {"angle sweep, type 5", 5, {1, 2, 3, 4}, 0, ReactionCover::AngleSweep},
      {"spatial code 11", 11, {1, 2, 3, 4}, 0, ReactionCover::SpatialContour},
      {"spatial RSSR, code 20", 20, {1, 2, 3, 4}, 0, ReactionCover::SpatialContour},
      {"spatial code 30", 30, {1, 2, 3, 4}, 0, ReactionCover::SpatialContour},
      {"no type code", 0, {1, 2, 3, 4}, 0, ReactionCover::NoGroup},
      {"a code no solver has", 7, {1, 2, 3, 4}, 0, ReactionCover::NoGroup},
      {"a vector outside the table", 4, {1, 2, 3, 0}, 0, ReactionCover::NoGroup},
  };
  for (const Case& c : cases) {
    Rig rig;
    CONTUR& contour = rig.AddContour(1, c.vectors, c.type);
    contour.UnknownVector[0] = 2;
    FourBar fb;
    fb.At(0.3);
    fb.Write(rig);
    if (c.linkedToUnknown) {
      Vector& v = rig.table[c.linkedToUnknown];
      v.LinkSource[1] = 2;
      v.LinkSourceParam[1] = 1;
    }
    EXPECT_EQ(ContourReactionCover(contour, rig.table.data()), c.expected) << c.name;
    React(rig, 0);
    double largest = 0;
    for (int v = 1; v <= 4; ++v)
      for (int end = 0; end < 2; ++end) largest = std::max(largest, double{rig.table[v].LoadMag[end]});
    if (c.expected == ReactionCover::Computed && !c.noMechanism)
      EXPECT_GT(largest, 0.1) << c.name;
    else
      EXPECT_EQ(largest, 0.0) << c.name;
    for (int v = 1; v <= 4; ++v)
      for (int end = 0; end < 2; ++end)
        EXPECT_EQ(rig.ctx->State().ReactionStored[v][end], largest > 0) << c.name << " " << v << " " << end;
  }
}

// A vector is computed when one contour holding it is; else it takes the reason of the first
// contour holding it; a vector no contour of the solving order holds is outside them.
TEST(ReactionCover, VectorsTakeTheirContours) {
  Rig rig;
  rig.AddContour(1, {1, 2, 3, 4}, 20);
  rig.AddContour(2, {3, 5, 6}, 4);
  rig.AddContour(3, {6, 7, 8}, 5);
  rig.AddContour(4, {8, 9, 10}, 20);
  rig.AddContour(6, {12, 13, 14}, 4);  // a mechanism of its own
  rig.contours[5].VectorCount = 3;     // a contour outside the solving order
  rig.contours[5].Vectors[0] = 11;
  const auto cover = [&](int v) {
    return VectorReactionCover(rig.contourCount, rig.order.data(), rig.contours.data(), rig.table.data(), v);
  };
  // Contour 2 forms a dyad but shares vector 3 with the spatial contour 1 and vector 6 with the
  // type 5 contour 3, whose joints and loads its forces would take.
  const std::pair<int, ReactionCover> cases[] = {
      {1, ReactionCover::SpatialContour},     {3, ReactionCover::SpatialContour},
      {5, ReactionCover::JoinedToUncomputed}, {6, ReactionCover::JoinedToUncomputed},
      {7, ReactionCover::AngleSweep},         {8, ReactionCover::AngleSweep},
      {9, ReactionCover::SpatialContour},     {13, ReactionCover::Computed},
      {11, ReactionCover::NoContour},         {15, ReactionCover::NoContour},
      {0, ReactionCover::NoContour},          {501, ReactionCover::NoContour}};
  for (const auto& [v, expected] : cases) EXPECT_EQ(cover(v), expected) << "vector " << v;
  EXPECT_TRUE(AnyReactionsComputed(rig.contourCount, rig.order.data(), rig.contours.data(), rig.table.data()));
  rig.contours[6].TypeCode = 0;
  EXPECT_FALSE(AnyReactionsComputed(rig.contourCount, rig.order.data(), rig.contours.data(), rig.table.data()));
}

// A contour joined to one whose reactions are not computed through a vector fixed rigidly to
// one of the other's (an arm turning with it) or through its start at the end of the other's
// vector is not computed either; a contour that only shares the frame's ground points with it
// is.
TEST(ReactionCover, AContourJoinedToAnUncomputedOneIsNotComputed) {
  for (int join = 0; join < 3; ++join) {
    SCOPED_TRACE(join == 0   ? "an arm fixed to the spatial contour's vector 2"
                 : join == 1 ? "started at the end of its vector 2"
                             : "apart");
    Rig rig;
    rig.AddContour(1, {1, 2, 3, 4}, 20);
    CONTUR& second = rig.AddContour(2, {5, 6, 7, 8}, 4);
    if (join == 0)
      rig.table[5].LinkSource[1] = 2, rig.table[5].LinkSourceParam[1] = 1, rig.table[5].LinkType[1] = LinkPlus;
    if (join == 1) second.StartMode = 1, second.StartVector = 2;
    const ReactionCover expected = join == 2 ? ReactionCover::Computed : ReactionCover::JoinedToUncomputed;
    EXPECT_EQ(ModelContourReactionCover(rig.contourCount, rig.order.data(), rig.contours.data(), rig.table.data(), 2),
              expected);
    EXPECT_EQ(VectorReactionCover(rig.contourCount, rig.order.data(), rig.contours.data(), rig.table.data(), 6),
              expected);
  }
}

// The notes group the contours by reason, in the order met, in both languages, and say
// nothing when every contour is computed; a vector's note names the vector.
TEST(ReactionCover, NotesNameTheContoursOfEachReason) {
  Rig rig;
  rig.AddContour(3, {1, 2, 3, 4}, 20);
  rig.AddContour(1, {4, 5, 6}, 4);
  rig.AddContour(2, {6, 7, 8}, 5);
  rig.AddContour(7, {8, 9, 10}, 13);
  rig.order[rig.contourCount++] = 3;  // listed twice, counted once
  const auto notes = [&](int language) {
    return ReactionCoverNotes(language, rig.contourCount, rig.order.data(), rig.contours.data(), rig.table.data());
  };
  // Contour 1 shares vector 4 with the spatial contour 3 and vector 6 with the type 5 contour 2.
  EXPECT_EQ(notes(0), (std::vector<std::string>{
                          "Контуры 3, 7: реакции не рассчитываются для пространственных контуров",
                          "Контур 1: реакции не рассчитываются для контуров, связанных с контуром, реакции которого "
                          "не рассчитываются",
                          "Контур 2: реакции не рассчитываются для контуров типа 5"}));
  EXPECT_EQ(notes(1), (std::vector<std::string>{
                          "Contours 3, 7: reactions are not computed for spatial contours",
                          "Contour 1: reactions are not computed for contours joined to a contour whose reactions are "
                          "not computed",
                          "Contour 2: reactions are not computed for contours of type 5"}));
  EXPECT_EQ(VectorReactionCoverNote(1, {9}, ReactionCover::NoContour),
            "Vector 9: reactions are not computed for vectors outside the contours");
  EXPECT_EQ(VectorReactionCoverNote(0, {1, 3}, ReactionCover::SpatialContour),
            "Векторы 1, 3: реакции не рассчитываются для пространственных контуров");
  EXPECT_EQ(VectorReactionCoverNote(0, {9}, ReactionCover::Computed), "");
  EXPECT_EQ(VectorReactionCoverNote(0, {}, ReactionCover::NoGroup), "");
  for (int c : {3, 2, 7}) {  // each a dyad of its second and third vectors
    CONTUR& k = rig.contours[c];
    k.TypeCode = 4;
    for (int s = 0; s < 2; ++s) k.UnknownVector[s] = k.Vectors[s + 1], k.UnknownKind[s] = 1;
  }
  EXPECT_TRUE(notes(0).empty());
  // Contour 2 started at the end of its own vector 7: not computed, from the model alone, with
  // no failure record set (a pass that gave the model's solution back may have left none).
  rig.contours[2].StartMode = 1;
  rig.contours[2].StartVector = 7;
  // The other three are joined to it, one to the next, through the vectors they share.
  EXPECT_EQ(notes(1), (std::vector<std::string>{
                          "Contours 3, 1, 7: reactions are not computed for contours joined to a contour whose "
                          "reactions are not computed",
                          "Contour 2: reactions are not computed for contours whose start no contour solved before "
                          "them places"}));
  EXPECT_EQ(VectorReactionCover(rig.contourCount, rig.order.data(), rig.contours.data(), rig.table.data(), 7),
            ReactionCover::StartNotPlaced);
  EXPECT_EQ(VectorReactionCover(rig.contourCount, rig.order.data(), rig.contours.data(), rig.table.data(), 6),
            ReactionCover::JoinedToUncomputed);
}

// The six-bars' second loops written the other way round, from either ground pivot and (the
// Stephenson's) from the crank's end: the arm fixed to the coupler or to the rocker, and the
// Stephenson's crank, follow the dyad in the list, so the force of the dyad at C reaches the
// arm's link through the arm, and the crank through the pin A. Every body's entries at each of
// its pins, the frame's at each ground pivot included, add up to the textbook's force on that
// body there, in both methods, at every position; the methods agree entry by entry, and the
// balancing moment is the driving torque.
TEST(Reactions, SixBarsWithTheirSecondLoopWrittenBackwardsCarryTheDyadsLoads) {
  const std::pair<Six, int> cases[] = {
      {Six::Stephenson, 0}, {Six::Stephenson, 1}, {Six::Stephenson, 4}, {Six::WattII, 0}, {Six::WattII, 1}};
  for (const auto& [kind, place] : cases) {
    const bool watt = kind == Six::WattII;
    SCOPED_TRACE(std::string(watt ? "Watt II" : "Stephenson") + ", second loop listed from place " +
                 std::to_string(place) + " of 9 10 11 12" + (watt ? "" : " 13"));
    // The moving bodies of the model, by the vectors that stand for them: the crank, the coupler,
    // the rocker (the arm with one of them), the second coupler and the output.
    const std::vector<std::vector<int>> bodies = watt
                                                     ? std::vector<std::vector<int>>{{1}, {2}, {3, 12}, {11}, {10}}
                                                     : std::vector<std::vector<int>>{{1, 13}, {2, 12}, {3}, {11}, {10}};
    SolvedSixBar six(kind);
    six.WriteSecondLoopBackwards(place);
    const Vector* table = six.mech.table.data();
    const EngineState& st = six.mech.ctx->State();
    const MODEL& model = *six.mech.model;
    ASSERT_TRUE(ReactionCoverNotes(1, model.ContourCount, model.ContourOrder, model.Contours, table).empty());
    for (int k = 0; k < SolvedSixBar::kPositions; ++k) {
      six.Solve(k);
      const SolvedSixBar::Motions s = six.At(six.mech.Time(k));
      EXPECT_NEAR(enginetest::AngleDiff(table[10].Value[1], s.th[7] + kPi), 0.0, 1e-10) << "output at " << k;
      EXPECT_NEAR(enginetest::AngleDiff(table[11].Value[1], s.th[6] + kPi), 0.0, 1e-10) << "coupler 11 at " << k;
      double torque;
      std::pair<Entry, Entry> shared;
      SixBarEntries(six, s, torque, shared);  // for the torque
      LinkLoad l[8];
      for (int v : {1, 2, 3, 5, 6, 7}) l[v] = six.LoadsOf(s, v);
      std::vector<LinkLoad> loads = {l[1], l[2], l[3], l[6], l[7]};
      loads[six.host - 1] = Sum(loads[six.host - 1], l[5]);
      const std::vector<Pin> pins = {{-1, 0, {0, 0}},          {0, 1, s.A.p}, {1, 2, s.B.p},  {-1, 2, six.OB},
                                     {six.host - 1, 3, s.C.p}, {3, 4, s.D.p}, {-1, 4, six.O7}};
      const PinForces x = SolveBodies(loads, pins, 0);
      // The ends of the model's moving vectors.
      const V2 armEnd = watt ? six.OB : s.A.p;
      const V2 loopStart = watt ? six.OB : V2{0, 0};
      const std::pair<int, std::pair<V2, V2>> ends[] = {
          {1, {{0, 0}, s.A.p}},  {2, {s.A.p, s.B.p}},   {3, {s.B.p, six.OB}},
          {10, {six.O7, s.D.p}}, {11, {s.D.p, s.C.p}},  {12, {s.C.p, armEnd}},
          {13, {s.A.p, {0, 0}}}, {4, {six.OB, {0, 0}}}, {9, {loopStart, six.O7}}};
      // The frame's vectors: the first loop's 4 and the second loop's 9. The frame's entries at
      // each ground pivot add up to the force the bodies put on it there.
      const std::vector<int> frame = {4, 9};
      for (Method m : kMethods) {
        for (std::size_t p = 0; p < pins.size(); ++p) {
          for (int side = 0; side < 2; ++side) {
            const int body = side == 0 ? pins[p].a : pins[p].b;
            V2 sum{0, 0};
            for (int v : body < 0 ? frame : bodies[body])
              for (const auto& [vector, points] : ends)
                if (vector == v)
                  for (int end = 0; end < 2; ++end) {
                    const V2 at = end == 0 ? points.first : points.second;
                    if (std::hypot(at.x - pins[p].at.x, at.y - pins[p].at.y) < 1e-9)
                      sum = sum + Reaction(table, st, m, v, end);
                  }
            const V2 expected = side == 0 ? -x.pin[p] : x.pin[p];
            const double tol = 1e-8 * (std::hypot(expected.x, expected.y) + 1);
            EXPECT_NEAR(sum.x, expected.x, tol)
                << NameOf(m) << ": body " << body << " at pin " << p << ", position " << k;
            EXPECT_NEAR(sum.y, expected.y, tol)
                << NameOf(m) << ": body " << body << " at pin " << p << ", position " << k;
          }
        }
      }
      EXPECT_FALSE(st.AltReactionsSingular) << "position " << k;
      EXPECT_LE(Disagreement(table, st, 13), 1e-9) << "position " << k;
      const double balancing =
          -(double{model.Loads.ReducedLoads.Sum1} + model.Loads.ReducedLoads.Sum3) / SolvedSixBar::kRate;
      EXPECT_NEAR(balancing, torque, 1e-8 * (std::fabs(torque) + 1)) << "position " << k;
    }
  }
}

// The force analysis keeps its reading of the mechanism in the run and reads it again when
// the model changes: a run that solved the Stephenson written forward and then has its second
// loop written backwards computes, entry for entry, what a run of the backwards model alone
// computes (the group method keeps the entries of the vectors it no longer reaches, unmarked).
TEST(Reactions, AnEditedModelIsReadAgain) {
  SolvedSixBar edited(Six::Stephenson), fresh(Six::Stephenson);
  edited.Solve(3);
  edited.WriteSecondLoopBackwards(0);
  fresh.WriteSecondLoopBackwards(0);
  for (int k : {4, 5}) {
    edited.Solve(k);
    fresh.Solve(k);
    for (Method m : kMethods)
      for (int v = 1; v <= 13; ++v)
        for (int end = 0; end < 2; ++end) {
          const auto marks = [&](const SolvedSixBar& six) {
            const EngineState& st = six.mech.ctx->State();
            return (m == Method::Groups ? st.ReactionStored : st.AltReactionStored)[v][end];
          };
          ASSERT_EQ(marks(edited), marks(fresh)) << NameOf(m) << " vector " << v << " end " << end;
          if (!marks(fresh)) continue;
          const V2 a = Reaction(edited.mech.table.data(), edited.mech.ctx->State(), m, v, end);
          const V2 b = Reaction(fresh.mech.table.data(), fresh.mech.ctx->State(), m, v, end);
          const double tol = 1e-9 * (std::hypot(b.x, b.y) + 1);
          EXPECT_NEAR(a.x, b.x, tol) << NameOf(m) << " vector " << v << " end " << end << " position " << k;
          EXPECT_NEAR(a.y, b.y, tol) << NameOf(m) << " vector " << v << " end " << end << " position " << k;
        }
  }
}

// A cylinder on a pivoted guide: crank 1 (O_A->A); the rod, vector 2, from its pin A along the
// cylinder's axis to the gland G (length and angle unknown), carrying the rod's mass 0.1 m from
// A and its moment of inertia, and pushed toward A by a force along the axis; the barrel,
// vector 3, from the gland to its pivot O_B, its angle that of vector 2 (offset by `bend`),
// carrying a mass and a resisting moment; the frame 4 back to O_A. The slide takes a force
// across the rod and a couple. Listed from either ground pivot, both methods give every joint
// force of the textbook: crank, rod and barrel each balancing their own loads.
// Written backwards, the loop is the frame 11 (O_A->O_B), the barrel 12 (O_B->G), the axis 13
// (G->A, length and angle unknown) and the crank 14 (A->O_A). A load on 13 stands at a fixed
// distance from G: it moves with the barrel and is the barrel's (a block of 0.5 kg 0.03 m along
// the axis from G); no vector moves with the rod, which carries nothing, so the push acts on
// the crank's pin.
TEST(Reactions, CylinderOnAPivotedGuideCarriesTheRodsLoadsAtItsPin) {
  struct Direction {
    int crank, axis, barrel, frame;
    bool backwards;
  };
  const Direction forward{1, 2, 3, 4, false}, backwards{14, 13, 12, 11, true};
  struct Listing {
    Direction d;
    std::vector<int> list;
    const char* name;
  };
  const Listing listings[] = {{forward, {1, 2, 3, 4}, "1 2 3 4 from O_A"},
                              {forward, {4, 1, 2, 3}, "4 1 2 3 from O_B"},
                              {backwards, {11, 12, 13, 14}, "11 12 13 14 from O_A"},
                              {backwards, {12, 13, 14, 11}, "12 13 14 11 from O_B"},
                              {backwards, {13, 14, 11, 12}, "13 14 11 12 from G, placed by nothing"}};
  for (double bend : {0.0, 0.3}) {
    for (const Listing& k : listings) {
      const Direction& dir = k.d;
      SCOPED_TRACE(std::string(k.name) + ", barrel bent by " + std::to_string(bend));
      Rig rig;
      rig.ctx->Settings.GravityAxis = -2;
      CONTUR& c = rig.AddContour(1, k.list, 1);
      const double a = 0.1, barrel = 0.2;
      const V2 OB{0.45, 0.1};
      const bool fromOB = k.list[0] == (dir.backwards ? dir.barrel : dir.frame);
      c.Start[0] = fromOB ? OB.x : 0, c.Start[1] = fromOB ? OB.y : 0;
      c.UnknownVector[0] = dir.axis, c.UnknownKind[0] = 0;
      c.UnknownVector[1] = dir.axis, c.UnknownKind[1] = 1;
      if (k.list[0] == dir.axis) {
        // From G, the start of its own axis vector: nothing places the loop.
        c.StartMode = 1, c.StartVector = dir.barrel;
        EXPECT_TRUE(UnplacedStartContours(rig.contourCount, rig.order.data(), rig.contours.data()).test(1));
        continue;
      }
      rig.ctx->Settings.GravityAxis = -2;
      UseCrankAsCoordinate(rig);
      rig.modelLoads->ReducedLoads.Curves[0].YVector = dir.crank;
      rig.table[dir.barrel].LinkSource[1] = dir.axis;
      rig.table[dir.barrel].LinkSourceParam[1] = 1;
      rig.table[dir.barrel].LinkType[1] = LinkPlus;
      rig.table[dir.barrel].LinkCoef[1] = bend;
      const LinkMass crank{1.0, 0.04, 0.0, 0.001}, rod{2.0, 0.1, 0.0, 0.004}, tube{3.0, 0.08, 0.05, 0.012};
      const double block = 0.5, blockAt = 0.03;
      const double push = 40.0, resisting = -5.0;
      Dinam& d = *rig.modelLoads;
      d.MomentCount = 1;
      d.Moments[0].FileName[0] = '\0';
      d.Moments[0].ApplVector = dir.barrel;
      d.Moments[0].Curve.CurY = resisting;
      d.ForceCount = 1;
      Force_1& f = d.Forces[0];
      f.FileName[0] = '\0';
      // Along the axis away from G: on the rod at its start A, or on the crank at its start A.
      f.ApplVector = dir.backwards ? dir.crank : dir.axis, f.DirVector = dir.axis;
      f.AngleA = dir.backwards ? 0 : kPi, f.PointR = 0, f.PointA = 0;
      f.Curve.CurY = push;
      ASSERT_EQ(ContourReactionCover(c, rig.table.data()), ReactionCover::Computed);
      const double turn = dir.backwards ? kPi : 0;
      CrankLaw law;
      for (int pos = 0; pos < kReactionPositions; ++pos) {
        const double t = ReactionTime(pos);
        const double ph = law.Phi(t), w = law.W(t), e = law.Eps(t);
        const fixture::Motion A = OnLink(fixture::Motion{}, a, ph, 0, w, e);
        // The axis through A: the pivot lies at `barrel` from G along psi + bend, so the chord
        // A->O_B is L e(psi) + barrel e(psi + bend).
        const V2 toB = OB - A.p;
        const double D = std::hypot(toB.x, toB.y);
        // Angle of the chord from the axis, and the rod's length: L + barrel cos(bend) along,
        // barrel sin(bend) across.
        const double across = barrel * std::sin(bend);
        const double gamma = std::asin(across / D);
        const double psi = std::atan2(toB.y, toB.x) - gamma;
        const double L = D * std::cos(gamma) - barrel * std::cos(bend);
        // Rates: the point O_B - A seen along and across the axis.
        const V2 u = E(psi), n = N(psi);
        const double psid = -Dot(n, A.v) / (L + barrel * std::cos(bend));
        const double Ld = -Dot(u, A.v) + psid * across;
        const double psidd = (-Dot(n, A.a) - 2 * Ld * psid + psid * psid * across) / (L + barrel * std::cos(bend));
        const double Ldd = -Dot(u, A.a) + (L + barrel * std::cos(bend)) * psid * psid + psidd * across;
        rig.SetPlanar(dir.crank, a, ph + turn, w, e);
        rig.SetPlanar(dir.axis, L, psi + turn, psid, psidd, Ld, Ldd);
        rig.SetPlanar(dir.barrel, barrel, psi + bend + turn, psid, psidd);
        rig.SetPlanar(dir.frame, std::hypot(OB.x, OB.y), std::atan2(-OB.y, -OB.x) + turn, 0, 0);
        if (dir.backwards) {
          const auto [r1, a1] = SeenFromTheEnd(a, crank.radius, crank.offset);
          const auto [r3, a3] = SeenFromTheEnd(barrel, tube.radius, tube.offset);
          rig.SetMass(dir.crank, crank.m, r1, a1, crank.j);
          rig.SetMass(dir.barrel, tube.m, r3, a3, tube.j);
          rig.SetMass(dir.axis, block, blockAt, 0, 0);
        } else {
          rig.SetMass(dir.crank, crank.m, crank.radius, crank.offset, crank.j);
          rig.SetMass(dir.axis, rod.m, rod.radius, rod.offset, rod.j);
          rig.SetMass(dir.barrel, tube.m, tube.radius, tube.offset, tube.j);
        }
        ReduceAndReact(rig, pos);

        // The textbook: crank, rod and barrel, moments about the origin.
        // The gland moves with the barrel, which turns about its fixed pivot.
        const fixture::Motion G = OnLink(fixture::Motion{OB, {0, 0}, {0, 0}}, barrel, psi + bend + kPi, 0, psid, psidd);
        const V2 alongRod = A.p + L * u;
        ASSERT_NEAR(alongRod.x, G.p.x, 1e-12);
        ASSERT_NEAR(alongRod.y, G.p.y, 1e-12);
        LinkLoad l1 =
            Inertial(OnLink(fixture::Motion{}, crank.radius, ph, crank.offset, w, e), crank.m, crank.j, e, V2{0, 0});
        LinkLoad lr;
        LinkLoad lb =
            Inertial(OnLink(G, tube.radius, psi + bend, tube.offset, psid, psidd), tube.m, tube.j, psidd, V2{0, 0});
        lb.m += resisting;
        // The block on the axis moves with the gland, turned to the axis toward A.
        const LinkLoad blockLoad = Inertial(OnLink(G, blockAt, psi + kPi, 0, psid, psidd), block, 0, psidd, V2{0, 0});
        if (dir.backwards) {
          l1.Add(push * E(psi + kPi), A.p, V2{0, 0});
          lb.f = lb.f + blockLoad.f;
          lb.m += blockLoad.m;
        } else {
          lr = Inertial(OnLink(A, rod.radius, psi, rod.offset, psid, psidd), rod.m, rod.j, psidd, V2{0, 0});
          lr.Add(push * E(psi + kPi), A.p, V2{0, 0});
        }
        // Unknowns: oa.x oa.y (frame on crank), ra.x ra.y (crank on rod), N (rod on barrel across
        // the axis, at G), C (couple of the rod on the barrel), ob.x ob.y (frame on barrel), torque.
        std::vector<double> m(81, 0.0), r(9, 0.0);
        auto row = [&](int i, std::initializer_list<std::pair<int, double>> terms, double rhs) {
          for (auto [k, cf] : terms) m[i * 9 + k] += cf;
          r[i] = rhs;
        };
        row(0, {{0, 1}, {2, -1}}, -l1.f.x);
        row(1, {{1, 1}, {3, -1}}, -l1.f.y);
        row(2, {{2, -A.p.y * -1}, {3, -A.p.x}, {8, 1}}, -l1.m);
        row(3, {{2, 1}, {4, -n.x}}, -lr.f.x);
        row(4, {{3, 1}, {4, -n.y}}, -lr.f.y);
        row(5, {{2, -A.p.y}, {3, A.p.x}, {4, -Cross(G.p, n)}, {5, -1}}, -lr.m);
        row(6, {{4, n.x}, {6, 1}}, -lb.f.x);
        row(7, {{4, n.y}, {7, 1}}, -lb.f.y);
        row(8, {{4, Cross(G.p, n)}, {5, 1}, {6, -OB.y}, {7, OB.x}}, -lb.m);
        const std::vector<double> x = SolveLinear(m, r);
        const V2 roa{x[0], x[1]}, ra{x[2], x[3]}, slide = x[4] * n, rob{x[6], x[7]};
        const int atStart = dir.backwards ? 1 : 0, atEnd = 1 - atStart;
        for (Method mt : kMethods) {
          ExpectForce(rig, mt, dir.crank, atStart, roa, "crank at O_A", pos);
          ExpectForce(rig, mt, dir.crank, atEnd, -ra, "crank at A", pos);
          ExpectForce(rig, mt, dir.axis, atStart, ra, "rod at A", pos);
          // Written backwards, the axis vector carries the block at G besides the rod.
          const V2 atG = dir.backwards ? -(blockLoad.f + ra) : -slide;
          ExpectForce(rig, mt, dir.axis, atEnd, atG, "the axis at the gland", pos);
          ExpectForce(rig, mt, dir.barrel, atStart, -atG, "barrel at the gland", pos);
          ExpectForce(rig, mt, dir.barrel, atEnd, rob, "barrel at O_B", pos);
          ExpectForce(rig, mt, dir.frame, atStart, -rob, "frame at O_B", pos);
          ExpectForce(rig, mt, dir.frame, atEnd, -roa, "frame at O_A", pos);
        }
        for (const EngineState::SlideCouple* couples :
             {rig.ctx->State().SlideCouples, rig.ctx->State().AltSlideCouples}) {
          EXPECT_EQ(couples[dir.axis].guide, dir.barrel) << "position " << pos;
          EXPECT_NEAR(couples[dir.axis].value, x[5], 1e-8 * (std::fabs(x[5]) + 1)) << "couple at " << pos;
          EXPECT_EQ(couples[dir.barrel].guide, 0) << "position " << pos;
        }
        const double balancing = -(double{d.ReducedLoads.Sum1} + d.ReducedLoads.Sum3) / w;
        EXPECT_NEAR(balancing, x[8], 1e-8 * (std::fabs(x[8]) + 1)) << "position " << pos;
      }
    }
  }
}

// A cylinder written from its rod: the crank 1 (O_A -> A), the rod 2 (A -> G, its length fixed,
// its angle unknown), the barrel's vector 3 (G -> O_B, its length unknown, its angle the rod's)
// and the frame 4 (O_B -> O_A). The rod and the barrel's vector turn as one body, which slides
// through the barrel's pivot O_B: a pin in the rod's slot there, with a force across the rod
// alone. Both methods give the textbook's forces at every joint, at every position.
TEST(Reactions, ACylinderWrittenFromItsRodSlidesThroughItsPivot) {
  Rig rig;
  rig.ctx->Settings.GravityAxis = -2;
  CONTUR& c = rig.AddContour(1, {1, 2, 3, 4}, 3);
  c.UnknownVector[0] = 2, c.UnknownKind[0] = 1;
  c.UnknownVector[1] = 3, c.UnknownKind[1] = 0;
  rig.table[3].LinkSource[1] = 2;
  rig.table[3].LinkSourceParam[1] = 1;
  rig.table[3].LinkType[1] = LinkPlus;
  UseCrankAsCoordinate(rig);
  ASSERT_EQ(ContourReactionCover(c, rig.table.data()), ReactionCover::Computed);
  EXPECT_TRUE(ReactionCoverNotes(1, rig.contourCount, rig.order.data(), rig.contours.data(), rig.table.data()).empty());
  const double a = 0.1, rodLength = 0.15;
  const V2 OB{0.45, 0};
  const LinkMass rod{1.5, 0.07, 0.0, 0.002};
  CrankLaw law;
  for (int pos = 0; pos < kReactionPositions; ++pos) {
    const double t = ReactionTime(pos);
    const double ph = law.Phi(t), w = law.W(t), e = law.Eps(t);
    const fixture::Motion A = OnLink(fixture::Motion{}, a, ph, 0, w, e);
    // The rod's line through A and O_B: its angle and the distance along it, with their rates.
    const V2 D = OB - A.p;
    const double d = std::hypot(D.x, D.y), psi = std::atan2(D.y, D.x);
    const V2 u = E(psi), n = N(psi);
    const double psid = -Dot(n, A.v) / d, dd = -Dot(u, A.v);
    const double psidd = (-Dot(n, A.a) - 2 * dd * psid) / d, ddd = -Dot(u, A.a) + d * psid * psid;
    rig.SetPlanar(1, a, ph, w, e);
    rig.SetPlanar(2, rodLength, psi, psid, psidd);
    rig.SetPlanar(3, d - rodLength, psi, psid, psidd, dd, ddd);
    rig.SetPlanar(4, 0.45, kPi, 0, 0);
    rig.SetMass(2, rod.m, rod.radius, rod.offset, rod.j);
    ReduceAndReact(rig, pos);

    // The textbook: the crank and the rod, moments about O_A. Unknowns: oa (frame on crank),
    // ra (crank on rod), N (frame on rod at O_B across the rod), the driving torque.
    const LinkLoad lr = Inertial(OnLink(A, rod.radius, psi, rod.offset, psid, psidd), rod.m, rod.j, psidd, V2{0, 0});
    fixture::LinearRows eq(6);
    eq.Row(0, {{0, 1}, {2, -1}}, 0);
    eq.Row(1, {{1, 1}, {3, -1}}, 0);
    eq.Row(2, {{2, A.p.y}, {3, -A.p.x}, {5, 1}}, 0);
    eq.Row(3, {{2, 1}, {4, n.x}}, -lr.f.x);
    eq.Row(4, {{3, 1}, {4, n.y}}, -lr.f.y);
    eq.Row(5, {{2, -A.p.y}, {3, A.p.x}, {4, Cross(OB, n)}}, -lr.m);
    const std::vector<double> x = eq.Solve();
    const V2 oa{x[0], x[1]}, ra{x[2], x[3]}, slot = x[4] * n;
    for (Method mt : kMethods) {
      ExpectForce(rig, mt, 1, 0, oa, "crank at O_A", pos);
      ExpectForce(rig, mt, 1, 1, -ra, "crank at A", pos);
      ExpectForce(rig, mt, 2, 0, ra, "rod at A", pos);
      // Where the rod's two vectors meet, each balances its own loads: together no force.
      ExpectForce(rig, mt, 2, 1, slot, "rod at G", pos);
      ExpectForce(rig, mt, 3, 0, -slot, "barrel's vector at G", pos);
      ExpectForce(rig, mt, 3, 1, slot, "rod at the pivot O_B", pos);
      ExpectForce(rig, mt, 4, 0, -slot, "frame at O_B", pos);
      ExpectForce(rig, mt, 4, 1, -oa, "frame at O_A", pos);
    }
    const Dinam& dl = *rig.modelLoads;
    const double balancing = -(double{dl.ReducedLoads.Sum1} + dl.ReducedLoads.Sum3) / w;
    EXPECT_NEAR(balancing, x[5], 1e-8 * (std::fabs(x[5]) + 1)) << "position " << pos;
  }
}

// A dyad hung between the coupler's end B and a point C of an arm fixed to the rocker, its loop
// written from the coupler: 2 (A -> B) leads into the dyad 10 (B -> D), 11 (D -> C), and the
// loop returns through the rocker's arm 12 (C -> B, alpha12 = alpha3 + 2 rad + 180 deg) and the
// coupler again as 14 (B -> A, alpha14 = alpha2 + 180 deg). The coupler leads into the group
// and, listed backwards, closes the loop: the walk after the group comes back to it, and it
// takes the force of that walk at its start. Every moving body's entries at each point where it
// meets others add up to the textbook's forces there, in both methods, at every position.
TEST(Reactions, ALoopThatComesBackToItsInputThroughEarlierBodiesHandsItTheForce) {
  Rig rig;
  rig.AddContour(1, {1, 2, 3, 4}, 4);
  CONTUR& second = rig.AddContour(2, {2, 10, 11, 12, 14}, 4);
  second.UnknownVector[0] = 10, second.UnknownKind[0] = 1;
  second.UnknownVector[1] = 11, second.UnknownKind[1] = 1;
  second.StartMode = 1, second.StartVector = 1;
  UseCrankAsCoordinate(rig);
  const double arm = 0.2, bend = 2.0, b2 = 0.25, c2 = 0.3;
  const LinkMass link10{1.2, 0.1, 0.1, 0.008}, link11{0.9, 0.15, -0.05, 0.006}, arm12{0.7, 0.08, 0.0, 0.003};
  rig.table[12].LinkSource[1] = 3, rig.table[12].LinkSourceParam[1] = 1;
  rig.table[12].LinkType[1] = LinkPlus, rig.table[12].LinkCoef[1] = bend + kPi;
  rig.table[14].LinkSource[1] = 2, rig.table[14].LinkSourceParam[1] = 1;
  rig.table[14].LinkType[1] = LinkPlus, rig.table[14].LinkCoef[1] = kPi;
  Dinam& d = *rig.modelLoads;
  d.MomentCount = 1;
  d.Moments[0].FileName[0] = '\0';
  d.Moments[0].ApplVector = 11;
  d.Moments[0].Curve.CurY = 4.0;
  FourBar fb;
  for (int pos = 0; pos < kReactionPositions; ++pos) {
    fb.At(ReactionTime(pos));
    fb.Write(rig);
    const fixture::Motion A = fb.StartOf(1), B = fb.StartOf(2);
    const double th12 = fb.th[2] + bend + kPi;
    const fixture::Motion C = OnLink(B, arm, th12 + kPi, 0, fb.w[2], fb.e[2]);
    const fixture::DyadMotion dyad =
        fixture::SolveDyad(fixture::Motion{B.p - C.p, B.v - C.v, B.a - C.a}, V2{0, 0}, b2, c2);
    rig.SetPlanar(10, b2, dyad.th[0], dyad.w[0], dyad.e[0]);
    rig.SetPlanar(11, c2, dyad.th[1], dyad.w[1], dyad.e[1]);
    rig.SetPlanar(12, arm, th12, fb.w[2], fb.e[2]);
    rig.SetPlanar(14, fb.b, fb.th[1] + kPi, fb.w[1], fb.e[1]);
    rig.SetMass(10, link10.m, link10.radius, link10.offset, link10.j);
    rig.SetMass(11, link11.m, link11.radius, link11.offset, link11.j);
    rig.SetMass(12, arm12.m, arm12.radius, arm12.offset, arm12.j);
    ReduceAndReact(rig, pos);

    // The textbook: crank, coupler, rocker with its arm, links 10 and 11.
    const fixture::Motion D = OnLink(B, b2, dyad.th[0], 0, dyad.w[0], dyad.e[0]);
    std::vector<LinkLoad> loads = FourBarBodies(fb, nullptr, pos);
    loads[2] = Sum(loads[2], Inertial(OnLink(C, arm12.radius, th12, arm12.offset, fb.w[2], fb.e[2]), arm12.m, arm12.j,
                                      fb.e[2], V2{0, 0}));
    loads.push_back(Inertial(OnLink(B, link10.radius, dyad.th[0], link10.offset, dyad.w[0], dyad.e[0]), link10.m,
                             link10.j, dyad.e[0], V2{0, 0}));
    LinkLoad l11 = Inertial(OnLink(D, link11.radius, dyad.th[1], link11.offset, dyad.w[1], dyad.e[1]), link11.m,
                            link11.j, dyad.e[1], V2{0, 0});
    l11.m += 4.0;
    loads.push_back(l11);
    std::vector<Pin> pins = FourBarPins(fb);
    pins.push_back({1, 3, B.p});
    pins.push_back({3, 4, D.p});
    pins.push_back({2, 4, C.p});
    const PinForces x = SolveBodies(loads, pins, 0);
    const std::vector<std::vector<int>> bodies = {{1}, {2, 14}, {3, 12}, {10}, {11}};
    const std::pair<int, std::pair<V2, V2>> ends[] = {{1, {{0, 0}, A.p}}, {2, {A.p, B.p}},  {3, {B.p, fb.OB}},
                                                      {10, {B.p, D.p}},   {11, {D.p, C.p}}, {12, {C.p, B.p}},
                                                      {14, {B.p, A.p}}};
    const auto near = [](V2 a, V2 b) { return std::hypot(a.x - b.x, a.y - b.y) < 1e-9; };
    for (Method m : kMethods)
      for (std::size_t body = 0; body < bodies.size(); ++body)
        for (const Pin& pin : pins) {
          if (pin.a != int(body) && pin.b != int(body)) continue;
          // Every pin of this body at that point, and every end of its vectors there.
          V2 expected{0, 0}, got{0, 0};
          for (std::size_t k = 0; k < pins.size(); ++k)
            if (near(pins[k].at, pin.at)) {
              if (pins[k].b == int(body)) expected = expected + x.pin[k];
              if (pins[k].a == int(body)) expected = expected - x.pin[k];
            }
          for (int v : bodies[body])
            for (const auto& [vector, points] : ends)
              if (vector == v)
                for (int end = 0; end < 2; ++end)
                  if (near(end == 0 ? points.first : points.second, pin.at)) got = got + Reaction(rig, m, v, end);
          const double tol = 1e-8 * (std::hypot(expected.x, expected.y) + 1);
          EXPECT_NEAR(got.x, expected.x, tol)
              << NameOf(m) << ": body " << body << " at " << pin.at.x << ", " << pin.at.y << ", position " << pos;
          EXPECT_NEAR(got.y, expected.y, tol)
              << NameOf(m) << ": body " << body << " at " << pin.at.x << ", " << pin.at.y << ", position " << pos;
        }
    EXPECT_FALSE(rig.ctx->State().AltReactionsSingular) << "position " << pos;
    const double balancing = -(double{d.ReducedLoads.Sum1} + d.ReducedLoads.Sum3) / fb.w[0];
    EXPECT_NEAR(balancing, x.torque, 1e-8 * (std::fabs(x.torque) + 1)) << "position " << pos;
  }
}
