// The forces of a mechanism do not depend on how its contours are written. Each mechanism of a
// table is solved as first written; then a routine rewrites it in every rotation of every
// contour, each contour in both directions, from each start that an earlier contour places (a
// ground pivot given as a point, or the end of a vector of an earlier contour), and the model is
// solved again by the position solver. At every position checked, both methods give each body
// the same force at each of its points (the sum of the entries of the body's vectors there) and
// the frame the same force at each pivot, and every slide the same couple, as the first writing;
// and in the first writing every moving body balances (Newton-Euler, with the test's own
// accelerations).
//
// A vector turned round is a new vector: its angle half a turn on, its links and the arguments
// of its angle likewise, its loads seen from its other end, so that they act where they acted.
// A vector that another contour holds as well stays, and the contour takes a new vector turned
// round with it (its angle following the vector's, half a turn on).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "engine/reactions.h"
#include "engine/vector_links.h"
#include "engine_test_support.h"
#include "model/loads.h"

namespace writings {
namespace {

using enginetest::Mechanism;
using enginetest::SeenFromTheEnd;
using enginetest::SeriesValues;

constexpr double kDegree = kPi / 180;
constexpr int kCyclePositions = 37;
constexpr double kRate = 200 * kTwoPi / 60;  // rad/s
constexpr int kFirstNew = 100;               // new vectors of a rewriting are numbered from here
const int kChecked[] = {0, 5, 13, 22, 30};

struct P2 {
  double x = 0, y = 0;
  P2 operator+(P2 b) const { return {x + b.x, y + b.y}; }
  P2 operator-(P2 b) const { return {x - b.x, y - b.y}; }
  P2 operator*(double k) const { return {k * x, k * y}; }
};
bool SamePoint(P2 a, P2 b) { return std::hypot(a.x - b.x, a.y - b.y) <= 1e-9 * (1 + std::hypot(a.x, a.y)); }

// ---- the mechanisms ----------------------------------------------------------------------------

void DriveCrank(Mechanism& m, int v) {
  m.AddArg(v, 1, [](double t) { return 0.3 + kRate * t; });
  m.AddArg(v, 4, [](double) { return kRate; });
  m.AddArg(v, 7, [](double) { return 0.0; });
}
void PutMass(Mechanism& m, int v, double mass, double radius, double angle, double j) {
  Mass& mp = m.table[v].MassProps;
  mp.CentreCount = 1;
  mp.Masses[0] = mass;
  mp.Radius[0] = radius;
  mp.Angle1[0] = angle;
  mp.Inertia[2] = j;
}
void AddMoment(Mechanism& m, int v, double value) {
  Dinam& d = m.model->Loads;
  Moment& mo = d.Moments[d.MomentCount++];
  mo.FileName[0] = '\0';
  mo.ApplVector = v;
  mo.Curve.CurY = value;
}
void AddForce(Mechanism& m, int v, double value, int dirVector, double angle, double r, double a) {
  Dinam& d = m.model->Loads;
  Force_1& f = d.Forces[d.ForceCount++];
  f.FileName[0] = '\0';
  f.ApplVector = v;
  f.DirVector = dirVector;
  f.AngleA = angle;
  f.PointR = r;
  f.PointA = a;
  f.Curve.CurY = value;
}

// A mechanism of the table: how it is first written, and the body of each of its vectors (0 the
// frame).
// `smooth`: the slides and pins in slots, each as the body that takes the guide's force and the
// vector and end where it takes it: a smooth guide's force stands across the vector.
struct Smooth {
  int body, vector, end;
};
struct MechanismCase {
  const char* name;
  std::function<void(Mechanism&)> build;
  std::map<int, int> body;
  std::vector<Smooth> smooth;
};

void FourBar(Mechanism& m) {
  m.SetVector(1, 0.1, 0);
  m.SetVector(2, 0.35, 1.0);
  m.SetVector(3, 0.3, -1.0);
  m.SetVector(4, 0.4, kPi);
  DriveCrank(m, 1);
  m.AddContour(1, {1, 2, 3, 4}, 2, 1, 3, 1, 4, 1);
  PutMass(m, 1, 1.0, 0.05, 0, 0.001);
  PutMass(m, 2, 2.0, 0.175, 0.1, 0.02);
  PutMass(m, 3, 1.5, 0.15, -0.1, 0.011);
  AddMoment(m, 3, 15);
  AddForce(m, 2, 40, 0, 0.7, 0.1, 0.2);
}

// The Stephenson (the second loop from the crank's end A through the coupler's arm) and the
// Watt II (from the rocker's pivot O_B through the rocker's arm).
void SixBar(Mechanism& m, bool watt) {
  const int host = watt ? 3 : 2;
  const P2 OB{0.4, 0};
  const P2 O7 = watt ? P2{0.75, 0} : P2{0.3, 0.5};
  m.SetVector(1, 0.1, 0);
  m.SetVector(2, 0.35, 1.0);
  m.SetVector(3, 0.3, -1.0);
  m.SetVector(4, 0.4, kPi);
  m.SetVector(5, watt ? 0.2 : 0.25, 0);
  m.SetVector(6, 0.3, 1.0);
  m.SetVector(7, watt ? 0.25 : 0.3, -1.0);
  const P2 back{(watt ? OB.x : 0) - O7.x, (watt ? OB.y : 0) - O7.y};
  m.SetVector(8, std::hypot(back.x, back.y), std::atan2(back.y, back.x));
  DriveCrank(m, 1);
  m.AddContour(1, {1, 2, 3, 4}, 2, 1, 3, 1, 4, 1);
  enginetest::Link(m, 5, 1, host, 1, watt ? LinkMinus : LinkPlus, watt ? 20 * kDegree : 30 * kDegree);
  CONTUR& second =
      watt ? m.AddContour(2, {5, 6, 7, 8}, 6, 1, 7, 1, 4, 1) : m.AddContour(2, {5, 6, 7, 8, 1}, 6, 1, 7, 1, 4, 1);
  second.StartMode = 1;
  second.StartVector = watt ? 3 : 1;
  second.Start[0] = second.Start[1] = second.Start[2] = 0;
  const double masses[8][4] = {
      {0, 0, 0, 0}, {1.0, 0.05, 0, 0.001},   {2.0, 0.175, 0.1, 0.02},  {1.5, 0.15, -0.1, 0.011},
      {0, 0, 0, 0}, {0.6, 0.1, 0.15, 0.002}, {1.2, 0.15, 0.05, 0.009}, {1.0, 0.125, 0, 0.005}};
  for (int v = 1; v <= 7; ++v)
    if (masses[v][0] > 0) PutMass(m, v, masses[v][0], masses[v][1], masses[v][2], masses[v][3]);
  AddMoment(m, 3, 15);
  AddMoment(m, 7, -10);
  AddMoment(m, 5, 3);
  AddForce(m, 6, 40, 0, 0.7, 0.1, 0.2);
}

// An offset slider-crank: the crank, the rod (its angle unknown), the slider's vector from the
// rod's pin B down to the guide's line, and the guide back to O_A (its length unknown). `press`
// puts a working force of 3000 N on the slider against its stroke.
void SliderCrank(Mechanism& m, bool press) {
  m.SetVector(1, 0.1, 0);
  m.SetVector(2, 0.35, -0.2);
  m.SetVector(3, 0.05, kPi / 2);
  m.SetVector(4, 0.4, kPi);
  DriveCrank(m, 1);
  m.AddContour(1, {1, 2, 3, 4}, 2, 1, 4, 0, 3, 1);
  PutMass(m, 1, 1.0, 0.05, 0, 0.001);
  PutMass(m, 2, 2.0, 0.15, 0.05, 0.02);
  PutMass(m, 3, 3.0, 0.02, 0, 0.004);
  AddForce(m, 3, press ? 3000 : 20, 0, kPi, 0.025, 0);
}

// A cylinder written from its rod: the rod (its length fixed, its angle unknown) and the
// barrel's vector on to the barrel's pivot O_B (its length unknown, its angle the rod's).
void CylinderFromTheRod(Mechanism& m) {
  m.SetVector(1, 0.1, 0);
  m.SetVector(2, 0.15, 0.1);
  m.SetVector(3, 0.2, 0.1);
  m.SetVector(4, 0.45, kPi);
  DriveCrank(m, 1);
  m.AddContour(1, {1, 2, 3, 4}, 2, 1, 3, 0, 3, 1);
  enginetest::Link(m, 3, 1, 2, 1, LinkPlus, 0);
  PutMass(m, 1, 1.0, 0.04, 0, 0.001);
  PutMass(m, 2, 1.5, 0.07, 0, 0.002);
  AddMoment(m, 2, -2);
}

// A cylinder on a pivoted guide: the axis from the crank's pin A to the gland G (its length and
// angle unknown) and the barrel from G to its pivot O_B, turning with the axis 25 degrees off.
void CylinderOnItsPivotedGuide(Mechanism& m) {
  m.SetVector(1, 0.1, 0);
  m.SetVector(2, 0.2, 0.1);
  m.SetVector(3, 0.15, 0.1 + 25 * kDegree);
  m.SetVector(4, 0.45, kPi);
  DriveCrank(m, 1);
  m.AddContour(1, {1, 2, 3, 4}, 2, 0, 2, 1, 1, 1);
  enginetest::Link(m, 3, 1, 2, 1, LinkPlus, 25 * kDegree);
  PutMass(m, 1, 1.0, 0.04, 0, 0.001);
  PutMass(m, 3, 3.0, 0.08, 0.05, 0.012);
  AddMoment(m, 3, -5);
}

// A shaper with its ram. Loop 1: the crank O_A-A, the block at A sliding along the slotted
// lever (the vector from A to the lever's pivot O_B, its length and angle unknown) and the frame
// back to O_A. Loop 2 from O_B (the end of the lever's vector): the lever's arm O_B-B rigid with
// the slotted lever, the link B-C (its angle unknown), the ram's vector from its pin C down to
// the guide's line, the guide's vector back to a frame point Q (its length unknown, its angle
// fixed) and the frame back to O_B. A cutting force of 400 N on the ram against its working
// stroke, below the guide's line, and a moment on the lever. A block that carries nothing the
// reading takes as the crank's pin in the lever's slot, and its vector as the lever's.
// `heavyBlock` puts the block's mass at A: the block is then a body of its own, the vector's
// rod, taking the lever's force and couple at O_B; loaded at its start, the vector cannot be
// turned round, so loop 1 is written forward only.
void Shaper(Mechanism& m, bool heavyBlock) {
  const P2 OB{0, -0.3}, Q{-0.6, 0.23};
  m.SetVector(1, 0.1, 0);
  m.SetVector(2, 0.34, -1.85);
  m.SetVector(3, 0.3, kPi / 2);
  m.SetVector(4, 0.55, -1.85 + kPi);
  m.SetVector(5, 0.2, 0.2);
  m.SetVector(6, 0.04, -kPi / 2);
  m.SetVector(7, 0.95, kPi);
  m.SetVector(8, std::hypot(OB.x - Q.x, OB.y - Q.y), std::atan2(OB.y - Q.y, OB.x - Q.x));
  DriveCrank(m, 1);
  m.AddContour(1, {1, 2, 3}, 2, 0, 2, 1, 1);
  enginetest::Link(m, 4, 1, 2, 1, LinkPlus, kPi);
  CONTUR& second = m.AddContour(2, {4, 5, 6, 7, 8}, 5, 1, 7, 0, 3);
  second.StartMode = 1;
  second.StartVector = 2;
  second.Start[0] = second.Start[1] = second.Start[2] = 0;
  PutMass(m, 1, 1.0, 0.05, 0, 0.001);
  PutMass(m, 4, 4.0, 0.3, 0.02, 0.12);
  PutMass(m, 5, 1.5, 0.1, 0, 0.006);
  PutMass(m, 6, 8.0, 0.03, 0.5, 0.05);
  AddForce(m, 6, 400, 0, 0, 0.08, 0.3);
  AddMoment(m, 4, 12);
  if (heavyBlock) PutMass(m, 2, 0.8, 0, 0, 0.002);
}

const MechanismCase kMechanisms[] = {
    {"four-bar", FourBar, {{1, 1}, {2, 2}, {3, 3}, {4, 0}}, {}},
    {"Stephenson six-bar",
     [](Mechanism& m) { SixBar(m, false); },
     {{1, 1}, {2, 2}, {3, 3}, {4, 0}, {5, 2}, {6, 6}, {7, 7}, {8, 0}},
     {}},
    {"Watt II six-bar",
     [](Mechanism& m) { SixBar(m, true); },
     {{1, 1}, {2, 2}, {3, 3}, {4, 0}, {5, 3}, {6, 6}, {7, 7}, {8, 0}},
     {}},
    {"offset slider-crank", [](Mechanism& m) { SliderCrank(m, false); }, {{1, 1}, {2, 2}, {3, 3}, {4, 0}}, {{3, 4, 0}}},
    {"press", [](Mechanism& m) { SliderCrank(m, true); }, {{1, 1}, {2, 2}, {3, 3}, {4, 0}}, {{3, 4, 0}}},
    {"cylinder written from its rod", CylinderFromTheRod, {{1, 1}, {2, 2}, {3, 2}, {4, 0}}, {{2, 3, 1}}},
    // The axis A-G carries nothing: the crank's pin A slides in the barrel's slot, and the axis's
    // entries are the barrel's.
    {"cylinder on a pivoted guide", CylinderOnItsPivotedGuide, {{1, 1}, {2, 3}, {3, 3}, {4, 0}}, {{3, 2, 0}}},
    // The lever takes the crank's pin at A across its slot, the ram the guide's force at D.
    {"shaper with its ram",
     [](Mechanism& m) { Shaper(m, false); },
     {{1, 1}, {2, 4}, {3, 0}, {4, 4}, {5, 5}, {6, 6}, {7, 0}, {8, 0}},
     {{4, 2, 0}, {6, 7, 0}}},
    {"shaper with a heavy block",
     [](Mechanism& m) { Shaper(m, true); },
     {{1, 1}, {2, 2}, {3, 0}, {4, 4}, {5, 5}, {6, 6}, {7, 0}, {8, 0}},
     {{2, 2, 1}, {6, 7, 0}}},
};

// ---- what a solved position gives --------------------------------------------------------------

enum class ForceMethod { Groups, Whole };

// The ends of the vectors of a solved position, as the force analysis walked them.
struct Ends {
  std::map<int, std::array<P2, 2>> at;
};

// Each body's force at each of its points, and each slide's couple, by one method.
struct Forces {
  struct Total {
    int body;
    P2 at, force;
  };
  std::vector<Total> totals;
  std::map<int, double> couples;  // by the slide's vector in the first writing
  std::map<int, int> coupleBody;  // by the slide's vector: the body its couple names
  bool allStored = true;          // every entry of the moving bodies
};

// The mechanism as written: each vector's original, and whether it stands turned round.
struct Writing {
  std::map<int, int> origin;
  std::map<int, bool> turned;
};

Ends WalkedEnds(const Mechanism& m) {
  Ends e;
  for (const auto& en : m.ctx->State().Walk.Entries())
    e.at[en.vector] = {P2{double(en.start.p[0]), double(en.start.p[1])}, P2{double(en.end.p[0]), double(en.end.p[1])}};
  return e;
}

Forces ForcesOf(const Mechanism& m, const MechanismCase& mechanism, const Writing& w, ForceMethod method) {
  const EngineState& st = m.ctx->State();
  Forces out;
  for (const auto& [v, ends] : WalkedEnds(m).at) {
    const int body = mechanism.body.at(w.origin.at(v));
    for (int end = 0; end < 2; ++end) {
      const P2 at = ends[std::size_t(end)];
      const bool stored = method == ForceMethod::Groups ? st.ReactionStored[v][end] : st.AltReactionStored[v][end];
      // The frame's entries at a pivot stand once: another vector of the frame there may hold none.
      out.allStored = out.allStored && (stored || body == 0);
      const double mag = method == ForceMethod::Groups ? m.table[v].LoadMag[end] : st.AltReactions[v].Mag[end];
      const double alpha = method == ForceMethod::Groups ? m.table[v].LoadAlpha[end] : st.AltReactions[v].Alpha[end];
      const P2 f{mag * std::cos(alpha), mag * std::sin(alpha)};
      auto total = std::find_if(out.totals.begin(), out.totals.end(),
                                [&](const Forces::Total& t) { return t.body == body && SamePoint(t.at, at); });
      if (total == out.totals.end()) total = out.totals.insert(out.totals.end(), {body, at, {}});
      total->force.x += f.x, total->force.y += f.y;
    }
    const EngineState::SlideCouple& c = (method == ForceMethod::Groups ? st.SlideCouples : st.AltSlideCouples)[v];
    if (IsModelVector(c.guide)) {
      out.couples[w.origin.at(v)] = c.value;
      out.coupleBody[w.origin.at(v)] = mechanism.body.at(w.origin.at(c.guide));
    }
  }
  return out;
}

void ComputeBothMethods(Mechanism& m, int position) {
  MODEL& model = *m.model;
  ComputeReactions(*m.ctx, model.Loads, 0, position, model.ContourCount, model.ContourOrder, model.Contours,
                   model.Units, m.table.data());
  ComputeReactionsAlt(*m.ctx, model.Loads, 0, position, model.ContourCount, model.ContourOrder, model.Contours,
                      model.Units, m.table.data());
}

// ---- the Newton-Euler check --------------------------------------------------------------------

// The forces of the first writing, by both methods, are those of Newton and Euler:
// - every moving body balances: the forces it takes at its points (the sums of its entries, as
//   ForcesOf has them), its loads (forces, moments, weights), its inertia (-m a of each mass
//   centre, -J eps) and a slide's couple (on the slider, and reversed on a guide that turns)
//   sum to nothing in force and in moment about the origin; the driven crank (vector 1's body) takes besides the
//   driving moment that the power of every load gives, the joints doing no work;
// - at every point the forces of the bodies there cancel, the frame's too;
// - a smooth guide's force stands across it.
// The rates are the test's own, not the engine's: central differences of the points and angles
// solved kStep before and after the position. Their error, below 1e-7 of the largest force,
// stands far below the tolerance; what a fault leaves stands far above it (tried: with the
// applied moments left out the four-bar's rocker misses 15 N m; with every force put at its
// vector's start the four-bar's crank and coupler fail; with the ram's weight left out the
// shaper's ram misses 78.5 N, and with its couple left out of its balance 37.9 N m; a guide's
// force 3 degrees off the normal and a frame's pivot force left out fail; the tolerance there
// is 0.001 to 0.04 N).
constexpr double kStep = 2e-5;     // s
constexpr double kGravity = 9.81;  // the force analysis takes gravity along -Y always
constexpr double kBalanceTolerance = 1e-5;

double Cross(P2 a, P2 b) { return a.x * b.y - a.y * b.x; }
double Dot(P2 a, P2 b) { return a.x * b.x + a.y * b.y; }
P2 Polar(double r, double angle) { return {r * std::cos(angle), r * std::sin(angle)}; }

// Where each vector of a solved position starts and how it stands: each contour laid off from
// its start, a given point or the end of a vector of an earlier contour.
struct Pose {
  std::map<int, P2> start;
  std::map<int, double> angle;
};
Pose PoseOf(const Mechanism& m) {
  Pose pose;
  std::map<int, P2> end;
  const MODEL& model = *m.model;
  for (int c = 0; c < model.ContourCount; ++c) {
    const CONTUR& k = model.Contours[model.ContourOrder[c]];
    P2 p = k.StartMode == 1 ? end.at(k.StartVector) : P2{k.Start[0], k.Start[1]};
    for (int j = 0; j < k.VectorCount; ++j) {
      const int v = k.Vectors[j];
      pose.start[v] = p;
      pose.angle[v] = m[v].Value[1];
      p = p + Polar(m[v].Value[0], m[v].Value[1]);
      end[v] = p;
    }
  }
  return pose;
}

// The poses at a checked position (1) and at the positions before (0) and after (2) it, h apart
// in time, and the rates of a point or an angle over them.
struct NearPoses {
  std::array<Pose, 3> pose;
  double h = 0;
  // The point at (r, a) from vector v's start, a from its angle.
  std::array<P2, 3> Point(int v, double r, double a) const {
    std::array<P2, 3> p;
    for (std::size_t i = 0; i < 3; ++i) p[i] = pose[i].start.at(v) + Polar(r, pose[i].angle.at(v) + a);
    return p;
  }
  P2 Velocity(const std::array<P2, 3>& p) const { return (p[2] - p[0]) * (0.5 / h); }
  P2 Acceleration(const std::array<P2, 3>& p) const { return (p[2] - p[1] * 2 + p[0]) * (1 / (h * h)); }
  double Rate(int v) const { return enginetest::AngleDiff(pose[2].angle.at(v), pose[0].angle.at(v)) / (2 * h); }
  double Accel(int v) const {
    return (enginetest::AngleDiff(pose[2].angle.at(v), pose[1].angle.at(v)) -
            enginetest::AngleDiff(pose[1].angle.at(v), pose[0].angle.at(v))) /
           (h * h);
  }
};

// What acts on a body, summed: a force, its moment about the origin, and the largest force
// met.
struct Balance {
  P2 force;
  double moment = 0, scale = 0;
  void Add(P2 at, P2 f) {
    force = force + f;
    moment += Cross(at, f);
    scale = std::max(scale, std::hypot(f.x, f.y));
  }
};

// The loads of each moving body (by the mechanism's map; no vector on a slide carries loads in
// the table, so each vector's loads go with its body) near a checked position, and their power.
double AddLoads(const Mechanism& m, const MechanismCase& mechanism, const NearPoses& near, std::map<int, Balance>& on) {
  double power = 0;
  const Dinam& d = m.model->Loads;
  for (const auto& [v, body] : mechanism.body) {
    if (body == 0) continue;
    Balance& b = on[body];
    const Mass& mp = m[v].MassProps;
    const double w = near.Rate(v), eps = near.Accel(v);
    for (int q = 0; q < mp.CentreCount; ++q) {
      const auto c = near.Point(v, mp.Radius[q], mp.Angle1[q]);
      const P2 a = near.Acceleration(c);
      const P2 f{-mp.Masses[q] * a.x, -mp.Masses[q] * (a.y + kGravity)};
      b.Add(c[1], f);
      power += Dot(f, near.Velocity(c));
    }
    b.moment -= mp.Inertia[2] * eps;
    power -= mp.Inertia[2] * eps * w;
    for (int k = 0; k < d.ForceCount; ++k) {
      const Force_1& f = d.Forces[k];
      if (f.ApplVector != v) continue;
      // Every vector of the table has a positive length.
      const double angle = f.AngleA + (f.DirVector ? near.pose[1].angle.at(f.DirVector) : 0);
      const auto at = near.Point(v, f.PointR, f.PointA);
      const P2 force = Polar(f.Curve.CurY, angle);
      b.Add(at[1], force);
      power += Dot(force, near.Velocity(at));
    }
    for (int k = 0; k < d.MomentCount; ++k)
      if (d.Moments[k].ApplVector == v) b.moment += d.Moments[k].Curve.CurY, power += d.Moments[k].Curve.CurY * w;
  }
  return power;
}

// Checks the forces `f` of one method at checked position i (the first writing's `ends`) against
// the loads on each body `on` there, the driving moment among them.
void ExpectNewtonEuler(const MechanismCase& mechanism, const Ends& ends, const NearPoses& near, const Forces& f,
                       std::map<int, Balance> on, const std::string& at) {
  // The largest force of the mechanism, a pin's or a load's, sets the tolerance of every
  // balance, of its moments (N m) as of a metre's arm.
  double scale = 0;
  for (const auto& [body, b] : on) scale = std::max(scale, b.scale);
  for (const auto& t : f.totals) scale = std::max(scale, std::hypot(t.force.x, t.force.y));
  const double tolerance = kBalanceTolerance * scale;
  // The force a body takes at a point.
  const auto taken = [&](int body, P2 point) {
    for (const auto& t : f.totals)
      if (t.body == body && SamePoint(t.at, point)) return t.force;
    return P2{};
  };
  for (const auto& t : f.totals)
    if (t.body != 0) on[t.body].Add(t.at, t.force);
  for (const auto& [slide, couple] : f.couples) {
    // A fixed guide (its vector's entries are the frame's) holds its slider by a force and a
    // couple, named by the slider. On a guide that turns, the couple named by the guide is the
    // moment about the gland (the end of the slide's vector that another vector of the guide
    // reaches) of what the guide takes from the slider: a rod of the vector's own (its entries
    // its own) takes the guide's force at the gland, so this is the couple alone; a pin in the
    // guide's slot (the vector's entries the guide's: no slider of the table turns with a guide
    // that turns) takes no couple, so this is the moment of the force the guide takes at the
    // pin, at the vector's other end.
    const int named = f.coupleBody.at(slide), slider = mechanism.body.at(slide);
    if (slider == 0) {
      on[named].moment += couple;
      continue;
    }
    if (slider != named) {
      on[named].moment += couple;
      on[slider].moment -= couple;
      continue;
    }
    const auto& e = ends.at.at(slide);
    bool glandAtStart = false;
    for (const auto& [v, body] : mechanism.body)
      glandAtStart = glandAtStart || (v != slide && body == named &&
                                      (SamePoint(ends.at.at(v)[0], e[0]) || SamePoint(ends.at.at(v)[1], e[0])));
    const P2 gland = e[glandAtStart ? 0 : 1], pin = e[glandAtStart ? 1 : 0];
    const P2 force = taken(named, pin);
    EXPECT_NEAR(couple, Cross(pin - gland, force), 1e-8 * (1 + scale)) << at << ": couple of slide " << slide;
  }
  for (const auto& [body, b] : on) {
    EXPECT_LT(std::hypot(b.force.x, b.force.y), tolerance) << at << ": body " << body << ", force";
    EXPECT_LT(std::fabs(b.moment), tolerance) << at << ": body " << body << ", moment";
  }
  // The third law: at each point the forces of the bodies there, the frame's too, cancel.
  std::vector<std::pair<P2, P2>> atPoints;
  for (const auto& t : f.totals) {
    auto p = std::find_if(atPoints.begin(), atPoints.end(), [&](const auto& q) { return SamePoint(q.first, t.at); });
    if (p == atPoints.end()) p = atPoints.insert(atPoints.end(), {t.at, P2{}});
    p->second = p->second + t.force;
  }
  for (const auto& [point, sum] : atPoints)
    EXPECT_LT(std::hypot(sum.x, sum.y), tolerance)
        << at << ": the forces at (" << point.x << ", " << point.y << ") do not cancel";
  for (const Smooth& g : mechanism.smooth) {
    const P2 force = taken(g.body, ends.at.at(g.vector)[std::size_t(g.end)]);
    EXPECT_LT(std::fabs(Dot(force, Polar(1, near.pose[1].angle.at(g.vector)))), tolerance)
        << at << ": body " << g.body << " takes a force along the guide of vector " << g.vector;
  }
}

// Solves the first writing of `mechanism` at each checked position and kStep before and after
// it, and checks there the forces `want` of both methods. The series of these positions take
// the place of the first writing's.
void ExpectNewtonEuler(const MechanismCase& mechanism, const std::vector<Ends>& ends,
                       const std::vector<std::array<Forces, 2>>& want) {
  enginetest::MemorySeriesScope series;
  const std::size_t checked = std::size(kChecked);
  Mechanism near3(int(3 * checked), kTwoPi / kRate);
  std::vector<double>& time = enginetest::SeriesValues()["time"];
  for (std::size_t i = 0; i < checked; ++i)
    for (std::size_t s = 0; s < 3; ++s)
      time[3 * i + s] = kTwoPi / kRate * kChecked[i] / (kCyclePositions - 1) + (double(s) - 1) * kStep;
  mechanism.build(near3);
  for (std::size_t i = 0; i < checked; ++i) {
    const std::string at = std::string(mechanism.name) + ", position " + std::to_string(kChecked[i]);
    NearPoses near;
    near.h = kStep;
    for (std::size_t s = 0; s < 3; ++s) {
      ASSERT_TRUE(near3.Solve(int(3 * i + s))) << at << ", step " << s;
      near.pose[s] = PoseOf(near3);
    }
    for (const auto& [v, e] : ends[i].at)
      ASSERT_TRUE(SamePoint(near.pose[1].start.at(v), e[0])) << at << ": solved elsewhere";
    std::map<int, Balance> loads;
    const double power = AddLoads(near3, mechanism, near, loads);
    loads[mechanism.body.at(1)].moment -= power / near.Rate(1);
    ExpectNewtonEuler(mechanism, ends[i], near, want[i][0], loads, at + ", group method");
    ExpectNewtonEuler(mechanism, ends[i], near, want[i][1], loads, at + ", second method");
  }
}

// ---- the rewriting -----------------------------------------------------------------------------

// How a mechanism is written again: for each contour of the solving order, the place of its
// first written list that its list starts at, and whether it runs the other way round.
struct ContourListing {
  std::vector<int> place;
  std::vector<bool> backwards;
  std::string Name() const {
    std::string s;
    for (std::size_t c = 0; c < place.size(); ++c)
      s += "contour " + std::to_string(c + 1) + (backwards[c] ? " backwards" : " forward") + " from place " +
           std::to_string(place[c]) + "; ";
    return s;
  }
};

// The rigid offset of vector v's angle from its source's (alpha = source + offset), when its
// angle follows another's by " + " or " - ".
bool RigidOffset(const Vector& v, int& source, double& offset) {
  if (v.LinkSourceParam[1] != 1 || (v.LinkType[1] != LinkPlus && v.LinkType[1] != LinkMinus)) return false;
  source = v.LinkSource[1];
  offset = v.LinkType[1] == LinkPlus ? v.LinkCoef[1] : -v.LinkCoef[1];
  return true;
}
void SetRigid(Vector& v, int source, double offset) { enginetest::Link(v, 1, source, 1, LinkPlus, offset); }

bool LengthMoves(const MODEL& model, const Vector& x, int v) {
  for (int c = 0; c < model.ContourCount; ++c) {
    const CONTUR& k = model.Contours[model.ContourOrder[c]];
    for (int s = 0; s < kUnknownSlotCount; ++s)
      if (k.UnknownVector[s] == v && k.UnknownKind[s] == 0) return true;
  }
  return x.LinkSourceParam[0] != kLinkParamNone;
}
bool Loaded(const MODEL& model, const Vector& x, int v) {
  const Dinam& d = model.Loads;
  for (int k = 0; k < d.ForceCount; ++k)
    if (d.Forces[k].ApplVector == v) return true;
  for (int k = 0; k < d.MomentCount; ++k)
    if (d.Moments[k].ApplVector == v) return true;
  const Mass& mp = x.MassProps;
  return mp.Inertia[2] != 0 || mp.Masses[0] > 0 || (mp.CentreCount > 1 && mp.Masses[1] > 0);
}

class Rewriter {
 public:
  Rewriter(Mechanism& m, const std::vector<Ends>& forward) : m_(m), model_(*m.model), forward_(forward) {
    for (int v = 1; v < kFirstNew; ++v) w_.origin[v] = v, w_.turned[v] = false;
  }

  // False when the listing cannot be written (a contour's start that nothing before places, a
  // vector that cannot be turned round).
  bool Write(const ContourListing& l) {
    for (int c = 0; c < model_.ContourCount; ++c)
      if (l.backwards[std::size_t(c)] && !TurnRound(model_.Contours[model_.ContourOrder[c]], c)) return false;
    for (int c = 0; c < model_.ContourCount; ++c) {
      CONTUR& k = model_.Contours[model_.ContourOrder[c]];
      std::rotate(k.Vectors, k.Vectors + l.place[std::size_t(c)], k.Vectors + k.VectorCount);
      if (!Place(k, c)) return false;
    }
    return true;
  }
  const Writing& Result() const { return w_; }

 private:
  // The point at end `end` of vector v as written, at checked position i, from the first writing.
  P2 PointOf(int v, int end, std::size_t i) const {
    const bool turned = w_.turned.at(v);
    return forward_[i].at.at(w_.origin.at(v))[std::size_t(turned ? 1 - end : end)];
  }
  bool Fixed(int v, int end) const {
    for (std::size_t i = 1; i < forward_.size(); ++i)
      if (!SamePoint(PointOf(v, end, i), PointOf(v, end, 0))) return false;
    return true;
  }

  // Starts contour k (at index c of the solving order) where its first vector starts: a ground
  // pivot as a given point, or the end of a vector of an earlier contour.
  bool Place(CONTUR& k, int c) {
    const int first = k.Vectors[0];
    if (Fixed(first, 0)) {
      const P2 p = PointOf(first, 0, 0);
      k.StartMode = 0, k.StartVector = 0;
      k.Start[0] = p.x, k.Start[1] = p.y, k.Start[2] = 0;
      return true;
    }
    for (int e = 0; e < c; ++e) {
      const CONTUR& earlier = model_.Contours[model_.ContourOrder[e]];
      for (int j = 0; j < earlier.VectorCount; ++j) {
        const int u = earlier.Vectors[j];
        bool same = true;
        for (std::size_t i = 0; i < forward_.size() && same; ++i)
          same = SamePoint(PointOf(u, 1, i), PointOf(first, 0, i));
        if (!same) continue;
        k.StartMode = 1, k.StartVector = u;
        k.Start[0] = k.Start[1] = k.Start[2] = 0;
        return true;
      }
    }
    return false;
  }

  bool HeldElsewhere(int v, int c) const {
    for (int e = 0; e < model_.ContourCount; ++e) {
      if (e == c) continue;
      const CONTUR& k = model_.Contours[model_.ContourOrder[e]];
      if (std::find(k.Vectors, k.Vectors + k.VectorCount, v) != k.Vectors + k.VectorCount) return true;
    }
    return false;
  }

  bool TurnRound(CONTUR& k, int c) {
    std::vector<int> list(k.Vectors, k.Vectors + k.VectorCount);
    std::reverse(list.begin(), list.end());
    for (int& v : list) {
      const int n = next_++;
      Vector& x = m_.table[std::size_t(v)];
      Vector& y = m_.table[std::size_t(n)];
      y = Vector{};
      y.Value[0] = x.Value[0];
      y.Value[1] = x.Value[1] + kPi;
      y.Rate[0] = x.Rate[0], y.Accel[0] = x.Accel[0];
      y.Rate[1] = x.Rate[1], y.Accel[1] = x.Accel[1];
      for (int p = 0; p < 3; ++p) y.LinkSourceParam[p] = kLinkParamNone;
      w_.origin[n] = w_.origin.at(v);
      w_.turned[n] = !w_.turned.at(v);
      const bool moves = LengthMoves(model_, x, v);
      if (HeldElsewhere(v, c)) {
        // The vector stays for the other contour; this one takes it turned round.
        if (moves) return false;
        SetRigid(y, v, kPi);
      } else {
        if (moves && Loaded(model_, x, v)) return false;  // its loads stand off its start
        if (!Move(v, n)) return false;
      }
      for (int s = 0; s < kUnknownSlotCount; ++s)
        if (k.UnknownVector[s] == v) k.UnknownVector[s] = n;
      v = n;
    }
    std::copy(list.begin(), list.end(), k.Vectors);
    return true;
  }

  // Puts vector n, turned round, in the place of v everywhere: its links, the links to it, the
  // arguments, the loads.
  bool Move(int v, int n) {
    Vector& x = m_.table[std::size_t(v)];
    Vector& y = m_.table[std::size_t(n)];
    int source;
    double offset;
    if (RigidOffset(x, source, offset))
      SetRigid(y, source, offset + kPi);
    else if (x.LinkSourceParam[1] != kLinkParamNone)
      return false;
    y.LinkSource[0] = x.LinkSource[0], y.LinkSourceParam[0] = x.LinkSourceParam[0];
    y.LinkType[0] = x.LinkType[0], y.LinkCoef[0] = x.LinkCoef[0];
    for (int u = 1; u < kVectorTableSize; ++u) {
      if (u == n || !RigidOffset(m_.table[std::size_t(u)], source, offset) || source != v) continue;
      SetRigid(m_.table[std::size_t(u)], n, offset - kPi);
    }
    for (int a = 0; a < model_.ArgCount; ++a) {
      Arg& arg = model_.Args[a];
      if (arg.VectorNo != v) continue;
      arg.VectorNo = n;
      if (arg.ParamKind == 1)
        for (double& value : SeriesValues()[arg.FileName]) value += kPi;
    }
    const double length = x.Value[0];
    Mass& mp = y.MassProps;
    mp = x.MassProps;
    for (int q = 0; q < mp.CentreCount; ++q) {
      const auto [r, a] = SeenFromTheEnd(length, mp.Radius[q], mp.Angle1[q]);
      mp.Radius[q] = r, mp.Angle1[q] = a;
    }
    x.MassProps = Mass{};
    Dinam& d = model_.Loads;
    for (int k = 0; k < d.ForceCount; ++k) {
      Force_1& f = d.Forces[k];
      if (f.ApplVector == v) {
        const auto [r, a] = SeenFromTheEnd(length, f.PointR, f.PointA);
        f.ApplVector = n, f.PointR = r, f.PointA = a;
      }
      if (f.DirVector == v) f.DirVector = n, f.AngleA += kPi;
    }
    for (int k = 0; k < d.MomentCount; ++k)
      if (d.Moments[k].ApplVector == v) d.Moments[k].ApplVector = n;
    // The starts of the contours (laid off from v's end, among others) are placed again after.
    return true;
  }

  Mechanism& m_;
  MODEL& model_;
  const std::vector<Ends>& forward_;
  Writing w_;
  int next_ = kFirstNew;
};

// Every listing of a mechanism of `counts` vectors per contour.
std::vector<ContourListing> AllListings(const std::vector<int>& counts) {
  std::vector<ContourListing> all{{{}, {}}};
  for (int count : counts) {
    std::vector<ContourListing> more;
    for (const ContourListing& l : all)
      for (int place = 0; place < count; ++place)
        for (bool back : {false, true}) {
          ContourListing x = l;
          x.place.push_back(place);
          x.backwards.push_back(back);
          more.push_back(x);
        }
    all = more;
  }
  return all;
}

// Solves a written mechanism at the checked positions, taking for each contour the assembly
// variant that gives the first writing's points; false when none does.
bool SolveAsFirstWritten(Mechanism& m, const Writing& w, const std::vector<Ends>& forward) {
  const int contours = m.model->ContourCount;
  for (int choice = 0; choice < (1 << contours); ++choice) {
    for (int c = 0; c < contours; ++c)
      m.model->Contours[m.model->ContourOrder[c]].VariantCode = 1 + ((choice >> c) & 1);
    bool same = m.Solve(kChecked[0]);
    if (!same) continue;
    ComputeBothMethods(m, kChecked[0]);
    for (const auto& [v, ends] : WalkedEnds(m).at) {
      const auto& first = forward[0].at.at(w.origin.at(v));
      const bool turned = w.turned.at(v);
      same = same && SamePoint(ends[0], first[turned ? 1 : 0]) && SamePoint(ends[1], first[turned ? 0 : 1]);
    }
    if (same) return true;
  }
  return false;
}

void ExpectSame(const Forces& got, const Forces& want, const std::string& what) {
  EXPECT_TRUE(want.allStored) << what << ": the first writing has an entry not computed";
  EXPECT_TRUE(got.allStored) << what << ": an entry not computed";
  double scale = 1;
  for (const auto& t : want.totals) scale = std::max(scale, std::hypot(t.force.x, t.force.y));
  for (const auto& t : want.totals) {
    auto it = std::find_if(got.totals.begin(), got.totals.end(),
                           [&](const Forces::Total& g) { return g.body == t.body && SamePoint(g.at, t.at); });
    if (it == got.totals.end()) {
      ADD_FAILURE() << what << ": body " << t.body << " has no point at (" << t.at.x << ", " << t.at.y << ")";
      continue;
    }
    EXPECT_NEAR(it->force.x, t.force.x, 1e-8 * scale)
        << what << ": body " << t.body << " at (" << t.at.x << ", " << t.at.y << ")";
    EXPECT_NEAR(it->force.y, t.force.y, 1e-8 * scale)
        << what << ": body " << t.body << " at (" << t.at.x << ", " << t.at.y << ")";
  }
  EXPECT_EQ(got.totals.size(), want.totals.size()) << what;
  for (const auto& [slide, couple] : want.couples) {
    auto it = got.couples.find(slide);
    if (it == got.couples.end()) {
      ADD_FAILURE() << what << ": no couple of slide " << slide;
      continue;
    }
    EXPECT_NEAR(it->second, couple, 1e-8 * (std::fabs(couple) + scale * 0.1)) << what << ": couple of slide " << slide;
  }
  EXPECT_EQ(got.couples.size(), want.couples.size()) << what;
}

// The tables print the forces of every contour of a writing: each contour's cover says they
// are computed.
void ExpectEveryContourCovered(const Mechanism& m, const std::string& what) {
  const MODEL& model = *m.model;
  for (int c = 0; c < model.ContourCount; ++c) {
    const int number = model.ContourOrder[c];
    EXPECT_EQ(ModelContourReactionCover(model.ContourCount, model.ContourOrder, model.Contours, m.table.data(), number),
              ReactionCover::Computed)
        << what << ": contour " << number;
  }
}

}  // namespace

TEST(Listings, EveryWritingOfAMechanismGivesItsForces) {
  for (const MechanismCase& mechanism : kMechanisms) {
    enginetest::MemorySeriesScope series;
    Mechanism first(kCyclePositions, kTwoPi / kRate);
    mechanism.build(first);
    Writing asWritten;
    for (int v = 1; v < kFirstNew; ++v) asWritten.origin[v] = v, asWritten.turned[v] = false;
    std::vector<Ends> ends;
    std::vector<std::array<Forces, 2>> want;
    for (int k : kChecked) {
      ASSERT_TRUE(first.Solve(k)) << mechanism.name << " position " << k;
      ComputeBothMethods(first, k);
      ends.push_back(WalkedEnds(first));
      want.push_back({ForcesOf(first, mechanism, asWritten, ForceMethod::Groups),
                      ForcesOf(first, mechanism, asWritten, ForceMethod::Whole)});
      ExpectSame(want.back()[1], want.back()[0],
                 std::string(mechanism.name) + ", the two methods at " + std::to_string(k));
    }
    ExpectNewtonEuler(mechanism, ends, want);
    ExpectEveryContourCovered(first, mechanism.name);
    std::vector<int> counts;
    for (int c = 0; c < first.model->ContourCount; ++c)
      counts.push_back(first.model->Contours[first.model->ContourOrder[c]].VectorCount);
    int written = 0;
    for (const ContourListing& l : AllListings(counts)) {
      enginetest::MemorySeriesScope again;
      Mechanism m(kCyclePositions, kTwoPi / kRate);
      mechanism.build(m);
      Rewriter rewriter(m, ends);
      if (!rewriter.Write(l)) continue;
      const std::string what = std::string(mechanism.name) + ", " + l.Name();
      const Writing& w = rewriter.Result();
      ASSERT_TRUE(SolveAsFirstWritten(m, w, ends)) << what << ": no assembly gives the first writing's points";
      ExpectEveryContourCovered(m, what);
      ++written;
      for (std::size_t i = 0; i < std::size(kChecked); ++i) {
        ASSERT_TRUE(m.Solve(kChecked[i])) << what << " position " << kChecked[i];
        ComputeBothMethods(m, kChecked[i]);
        const std::string at = what + "position " + std::to_string(kChecked[i]);
        ExpectSame(ForcesOf(m, mechanism, w, ForceMethod::Groups), want[i][0], at + ", group method");
        ExpectSame(ForcesOf(m, mechanism, w, ForceMethod::Whole), want[i][1], at + ", second method");
      }
      if (HasFailure()) return;
    }
    // Every contour can be written from its first place both ways at least.
    EXPECT_GE(written, 2 * first.model->ContourCount) << mechanism.name;
  }
}

}  // namespace writings
