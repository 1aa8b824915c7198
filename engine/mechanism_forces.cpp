// The second method of the force analysis: the balances of every moving body of the
// mechanism's reading in one linear system, and the reaction entries of the vectors from its
// joint forces. Also the frame's entries for the group method, from the same reading.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/mechanism_reading.h"
#include "engine/reaction_loads.h"
#include "engine/reactions.h"
#include "model/model_document.h"

using reaction_detail::AlphaOf;
using reaction_detail::PlaneCross;
using reaction_detail::PointLoad;
using reaction_detail::StoreForce;
using reaction_detail::Vec2;
using reaction_detail::VisitLoads;

namespace {

using Reading = MechanismReading;

// A pivot at or below this, in rows scaled to a largest coefficient of 1, makes the system
// singular. A pivot is about the sine of the angle by which a group misses its dead centre
// (0.2 and more in an ordinary linkage); at a dead centre the position solver leaves that
// sine at 0 or at the rounding of its angles (some 1e-8), which must not pass for a position.
constexpr Real kSingularPivot = 1e-7L;

// Solves the n x n system a x = b (row-major) by Gaussian elimination with partial
// pivoting, each row first scaled to a largest coefficient of 1; x is left in b. False when
// the system is singular or its solution is not finite.
bool SolveLinearSystem(std::vector<Real>& a, std::vector<Real>& b, int n) {
  for (int r = 0; r < n; ++r) {
    Real big = 0;
    for (int c = 0; c < n; ++c) big = std::max(big, std::fabs(a[std::size_t(r * n + c)]));
    if (!(big > 0)) return false;
    for (int c = 0; c < n; ++c) a[std::size_t(r * n + c)] /= big;
    b[std::size_t(r)] /= big;
  }
  for (int c = 0; c < n; ++c) {
    int pivot = c;
    for (int r = c + 1; r < n; ++r)
      if (std::fabs(a[std::size_t(r * n + c)]) > std::fabs(a[std::size_t(pivot * n + c)])) pivot = r;
    if (!(std::fabs(a[std::size_t(pivot * n + c)]) > kSingularPivot)) return false;
    if (pivot != c) {
      for (int k = c; k < n; ++k) std::swap(a[std::size_t(c * n + k)], a[std::size_t(pivot * n + k)]);
      std::swap(b[std::size_t(c)], b[std::size_t(pivot)]);
    }
    for (int r = c + 1; r < n; ++r) {
      const Real f = a[std::size_t(r * n + c)] / a[std::size_t(c * n + c)];
      if (f == 0) continue;  // the systems are sparse
      for (int k = c; k < n; ++k) a[std::size_t(r * n + k)] -= f * a[std::size_t(c * n + k)];
      b[std::size_t(r)] -= f * b[std::size_t(c)];
    }
  }
  for (int r = n - 1; r >= 0; --r) {
    Real s = b[std::size_t(r)];
    for (int k = r + 1; k < n; ++k) s -= a[std::size_t(r * n + k)] * b[std::size_t(k)];
    b[std::size_t(r)] = s / a[std::size_t(r * n + r)];
    if (!std::isfinite(b[std::size_t(r)])) return false;
  }
  return true;
}

// Where the points of a reading lie at a solved position, and the vectors' first entries.
class Places {
 public:
  Places(const Reading& m, const ContourWalk& walk) : entry_(kVectorTableSize, -1) {
    const auto& entries = walk.Entries();
    for (int e = 0; e < int(entries.size()); ++e)
      if (entry_[std::size_t(entries[std::size_t(e)].vector)] < 0)
        entry_[std::size_t(entries[std::size_t(e)].vector)] = e;
    for (const auto& [v, end] : m.pointEnd) {
      const auto& en = entries[std::size_t(entry_[std::size_t(v)])];
      const PointMotion& p = end == 0 ? en.start : en.end;
      at_.push_back({p.p[0], p.p[1]});
    }
  }
  Vec2 At(int point) const { return at_[std::size_t(point)]; }
  int Entry(int v) const { return entry_[std::size_t(v)]; }

 private:
  std::vector<int> entry_;
  std::vector<Vec2> at_;
};

// The joint forces of a reading at one position: the force on each joint's body `on` at its
// point and the couple on it, and the driving moment of each body.
struct JointForces {
  std::vector<Vec2> force;
  std::vector<Real> couple;
};

int Columns(const Reading::Joint& j) { return (j.kind == Reading::JointKind::PinInSlot ? 1 : 2) + (j.axial ? 1 : 0); }

// The directions of a joint's unknowns: for a pin x and y; for a slide the normal of its
// vector (and its axis when driven), then its couple.
int Directions(const Reading::Joint& j, VectorTrig& trig, const Vector* table, Vec2 dir[3]) {
  if (j.kind == Reading::JointKind::Pin) {
    dir[0] = {1, 0};
    dir[1] = {0, 1};
    return 2;
  }
  const AngleSines s = AlphaOf(trig, table, j.vector);
  dir[0] = {-s.s, s.c};
  if (j.axial) dir[1] = {s.c, s.s};
  return j.axial ? 2 : 1;
}

bool SolveJoints(SolveContext& ctx, Dinam& modelLoads, int position, const ContourWalk& walk, Vector* table,
                 const Reading& m, const Places& places, JointForces& out) {
  VectorTrig& trig = ctx.State().Trig;
  const int bodies = int(m.bodies.size());
  const int n = 3 * (bodies - 1);
  std::vector<int> column(m.joints.size());
  int cols = 0;
  for (std::size_t k = 0; k < m.joints.size(); ++k) column[k] = cols, cols += Columns(m.joints[k]);
  std::vector<int> drivenColumn(std::size_t(bodies), -1);
  for (int b = 1; b < bodies; ++b)
    if (m.bodies[std::size_t(b)].driven) drivenColumn[std::size_t(b)] = cols++;
  if (cols != n || n <= 0) return false;
  std::vector<Real> a(std::size_t(n) * std::size_t(n), 0.0L), rhs(std::size_t(n), 0.0L);
  std::vector<Vec2> ref(static_cast<std::size_t>(bodies));
  for (int b = 1; b < bodies; ++b) {
    const int first = m.bodies[std::size_t(b)].vectors.front();
    ref[std::size_t(b)] = places.At(m.parts[std::size_t(first)].point[0]);
  }
  auto cell = [&](int b, int row, int col) -> Real& {
    return a[std::size_t(3 * (b - 1) + row) * std::size_t(n) + std::size_t(col)];
  };
  auto put = [&](int b, Vec2 at, int col, Vec2 f) {
    if (b == Reading::kFrame) return;
    cell(b, 0, col) += f.x;
    cell(b, 1, col) += f.y;
    cell(b, 2, col) += PlaneCross(at - ref[std::size_t(b)], f);
  };
  for (std::size_t k = 0; k < m.joints.size(); ++k) {
    const Reading::Joint& j = m.joints[k];
    Vec2 dir[3];
    const int forces = Directions(j, trig, table, dir);
    const Vec2 at = places.At(j.point);
    for (int i = 0; i < forces; ++i) {
      put(j.on, at, column[k] + i, dir[i]);
      put(j.other, at, column[k] + i, -dir[i]);
    }
    if (j.kind == Reading::JointKind::Slide) {
      const int c = column[k] + forces;
      if (j.on != Reading::kFrame) cell(j.on, 2, c) += 1;
      if (j.other != Reading::kFrame) cell(j.other, 2, c) -= 1;
    }
  }
  for (int b = 1; b < bodies; ++b)
    if (drivenColumn[std::size_t(b)] >= 0) cell(b, 2, drivenColumn[std::size_t(b)]) += 1;
  // The loads go to the right-hand sides: each balance is (joint forces) + loads = 0.
  for (int b = 1; b < bodies; ++b)
    for (int v : m.bodies[std::size_t(b)].vectors) {
      const int e = places.Entry(v);
      const Vec2 start = places.At(m.parts[std::size_t(v)].point[0]);
      const Real moment = VisitLoads(ctx, modelLoads, position, walk, e, table, [&](const PointLoad& p) {
        rhs[std::size_t(3 * (b - 1))] -= p.f.x;
        rhs[std::size_t(3 * (b - 1) + 1)] -= p.f.y;
        rhs[std::size_t(3 * (b - 1) + 2)] -= PlaneCross(start + p.at - ref[std::size_t(b)], p.f);
      });
      rhs[std::size_t(3 * (b - 1) + 2)] -= moment;
    }
  if (!SolveLinearSystem(a, rhs, n)) return false;
  out.force.assign(m.joints.size(), Vec2{});
  out.couple.assign(m.joints.size(), 0.0L);
  for (std::size_t k = 0; k < m.joints.size(); ++k) {
    const Reading::Joint& j = m.joints[k];
    Vec2 dir[3];
    const int forces = Directions(j, trig, table, dir);
    for (int i = 0; i < forces; ++i)
      out.force[k] =
          out.force[k] + Vec2{dir[i].x * rhs[std::size_t(column[k] + i)], dir[i].y * rhs[std::size_t(column[k] + i)]};
    if (j.kind == Reading::JointKind::Slide) out.couple[k] = rhs[std::size_t(column[k] + forces)];
  }
  return true;
}

// The entries of the vectors of one moving body from the forces on it at its points: the
// entries at a point add up to the body's force there, and each vector balances its own
// loads by its two entries, taken from the ends that only one vector of the body reaches
// inward. `loads` is the resultant of each vector's loads.
void BodyEntries(const Reading& m, const std::vector<int>& vectors, std::vector<Vec2> force,
                 const std::vector<Vec2>& loads, std::vector<Vec2>& entry, std::vector<char>& stored) {
  std::vector<int> ends(force.size(), 0);
  for (int v : vectors)
    for (int end = 0; end < 2; ++end) ++ends[std::size_t(m.parts[std::size_t(v)].point[end])];
  std::vector<char> done(vectors.size(), 0);
  // Vector i takes the whole of what is left at its end `end`, and balances its loads by its
  // other end.
  auto take = [&](std::size_t i, int end) {
    const int v = vectors[i];
    const int* pt = m.parts[std::size_t(v)].point;
    const int p = pt[end], q = pt[1 - end];
    const Vec2 here = force[std::size_t(p)];
    const Vec2 there = -(loads[std::size_t(v)] + here);
    entry[std::size_t(2 * v + end)] = here;
    entry[std::size_t(2 * v + 1 - end)] = there;
    stored[std::size_t(2 * v + end)] = stored[std::size_t(2 * v + 1 - end)] = 1;
    force[std::size_t(p)] = Vec2{};
    force[std::size_t(q)] = force[std::size_t(q)] - there;
    --ends[std::size_t(p)];
    --ends[std::size_t(q)];
    done[i] = 1;
  };
  for (std::size_t left = vectors.size(); left > 0;) {
    bool progress = false;
    for (std::size_t i = 0; i < vectors.size(); ++i)
      for (int end = 0; end < 2 && !done[i]; ++end) {
        const int* pt = m.parts[std::size_t(vectors[i])].point;
        if (ends[std::size_t(pt[end])] == 1 && pt[0] != pt[1]) take(i, end), progress = true, --left;
      }
    if (progress) continue;
    // A loop of vectors (a link drawn twice, forward and back): its first vector takes the
    // whole force at its start, the others then only their own loads there.
    std::size_t i = 0;
    while (i < vectors.size() && done[i]) ++i;
    if (i == vectors.size()) break;
    take(i, 0);
    --left;
  }
}

}  // namespace

void FrameEntries(const MechanismReading& m, int contourCount, const int32_t* contourOrder, const CONTUR* contours,
                  std::vector<reaction_detail::Vec2>& entry, std::vector<char>& stored) {
  // Where the frame meets moving bodies: its fixed points and the slides it guides.
  std::vector<char> meets(m.pointEnd.size(), 0);
  for (std::size_t p = 0; p < meets.size(); ++p) meets[p] = m.fixedPoint[p] ? 1 : 0;
  for (const Reading::Joint& j : m.joints)
    if (j.kind != Reading::JointKind::Pin && j.other == Reading::kFrame) meets[std::size_t(j.point)] = 1;
  auto held = [&](int v) -> int {
    const Reading::VectorPart& part = m.parts[std::size_t(v)];
    return part.part == Reading::Part::None || part.body < 0 ? -1 : part.entries;
  };
  for (int v = 1; v < kVectorTableSize; ++v)
    if (held(v) == Reading::kFrame)
      for (int end = 0; end < 2; ++end)
        if (meets[std::size_t(m.parts[std::size_t(v)].point[end])])
          entry[std::size_t(2 * v + end)] = Vec2{}, stored[std::size_t(2 * v + end)] = 0;
  // The ends of moving vectors there, and the vector of the frame that follows or precedes
  // each in a contour.
  std::vector<std::vector<int>> across(2 * kVectorTableSize);
  const int n = ClampCount(contourCount, kModelContourCount);
  for (int ci = 0; ci < n; ++ci) {
    const CONTUR* c = OrderedContour(ci, contourOrder, contours);
    if (!c || !m.contoursRead.test(std::size_t(contourOrder[ci]))) continue;
    const int count = ClampCount(c->VectorCount, kContourVectorMax);
    for (int k = 0; k < count; ++k) {
      const int v = c->Vectors[k], w = c->Vectors[(k + 1) % count];
      if (held(w) == Reading::kFrame && held(v) > 0) across[std::size_t(2 * v + 1)].push_back(2 * w);
      if (held(v) == Reading::kFrame && held(w) > 0) across[std::size_t(2 * w)].push_back(2 * v + 1);
    }
  }
  for (int v = 1; v < kVectorTableSize; ++v) {
    if (held(v) <= 0) continue;
    for (int end = 0; end < 2; ++end) {
      const int p = m.parts[std::size_t(v)].point[end];
      const std::size_t slot = std::size_t(2 * v + end);
      if (!meets[std::size_t(p)] || !stored[slot]) continue;
      const std::vector<int>& neighbours = across[slot];
      std::vector<int> to(neighbours.begin(), neighbours.end());
      for (int w = 1; w < kVectorTableSize && to.empty(); ++w)
        if (held(w) == Reading::kFrame)
          for (int f = 0; f < 2 && to.empty(); ++f)
            if (m.parts[std::size_t(w)].point[f] == p) to.push_back(2 * w + f);
      if (to.empty()) continue;
      entry[std::size_t(to[0])] = entry[std::size_t(to[0])] - entry[slot];
      stored[std::size_t(to[0])] = 1;
    }
  }
}

void ReadingEntries(SolveContext& ctx, Dinam& modelLoads, int position, const ContourWalk& walk, Vector* table,
                    const MechanismReading& m, int contourCount, const int32_t* contourOrder, const CONTUR* contours,
                    const std::vector<std::vector<Vec2>>& atPoints, const std::vector<char>& bodies,
                    std::vector<Vec2>& entry, std::vector<char>& stored) {
  const Places places(m, walk);
  std::vector<Vec2> loads(kVectorTableSize);
  std::vector<std::vector<int>> holds(m.bodies.size());
  for (int v = 1; v < kVectorTableSize; ++v) {
    const Reading::VectorPart& part = m.parts[std::size_t(v)];
    if (part.part == Reading::Part::None || part.body < 0) continue;
    holds[std::size_t(part.entries)].push_back(v);
    if (part.body == Reading::kFrame || part.entries != part.body || !bodies[std::size_t(part.body)]) continue;
    VisitLoads(ctx, modelLoads, position, walk, places.Entry(v), table,
               [&](const PointLoad& p) { loads[std::size_t(v)] = loads[std::size_t(v)] + p.f; });
  }
  for (std::size_t b = 1; b < m.bodies.size(); ++b)
    if (bodies[b]) BodyEntries(m, holds[b], atPoints[b], loads, entry, stored);
  FrameEntries(m, contourCount, contourOrder, contours, entry, stored);
}

MechanismReading ReadRunMechanism(SolveContext& ctx, const Dinam& modelLoads, int contourCount,
                                  const int32_t* contourOrder, const CONTUR* contours, const Vector* table,
                                  const ContourWalk& walk) {
  std::bitset<kVectorTableSize> lengths, angles, loaded;
  for (int v = 1; v < kVectorTableSize; ++v) {
    const Mass& mass = table[v].MassProps;
    for (int k = 0; k < std::clamp<int>(mass.CentreCount, 0, 2); ++k)
      if (mass.Masses[k] > 1e-6) loaded.set(std::size_t(v));
    if (mass.Inertia[2] != 0) loaded.set(std::size_t(v));
  }
  for (int k = 0; k < ClampCount(modelLoads.ForceCount, kLoadRecordCount); ++k)
    if (IsModelVector(modelLoads.Forces[k].ApplVector)) loaded.set(std::size_t(modelLoads.Forces[k].ApplVector));
  for (int k = 0; k < ClampCount(modelLoads.MomentCount, kLoadRecordCount); ++k)
    if (IsModelVector(modelLoads.Moments[k].ApplVector)) loaded.set(std::size_t(modelLoads.Moments[k].ApplVector));
  if (const ModelDocument* doc = ctx.Document()) {
    for (const MODEL* model : {&doc->Model, static_cast<const MODEL*>(ctx.IntermediateModel)}) {
      if (!model) continue;
      const int count = ClampCount(model->ArgCount, kModelArgCount);
      for (int i = 0; i < count; ++i) {
        const Arg& arg = model->Args[i];
        if (!IsModelVector(arg.VectorNo) || arg.ParamKind < 0 || arg.ParamKind > 11) continue;
        // Kinds 0-8 drive r, alpha, beta and their rates and accelerations, 9-11 their links.
        const int param = arg.ParamKind % 3;
        if (param == 0) lengths.set(std::size_t(arg.VectorNo));
        if (param == 1) angles.set(std::size_t(arg.VectorNo));
      }
    }
  }
  return ReadMechanism(contourCount, contourOrder, contours, table, lengths, angles, loaded, walk);
}

void ComputeReactionsAlt(SolveContext& ctx, Dinam& modelLoads, int /*modelType*/, int position, int contourCount,
                         const int32_t* contourOrder, const CONTUR* contours, ED_IZM /*units*/, Vector* table) {
  EngineState& st = ctx.State();
  std::memset(st.AltReactions, 0, sizeof st.AltReactions);
  std::memset(st.AltReactionStored, 0, sizeof st.AltReactionStored);
  std::fill(std::begin(st.AltSlideCouples), std::end(st.AltSlideCouples), EngineState::SlideCouple{});
  st.AltReactionsSingular = false;
  // The computation is planar: the walk takes lengths and alpha angles only.
  ContourWalk& walk = st.Walk;
  walk.Build(0, contourCount, contourOrder, contours, table, false, &st.Trig);
  const Reading m = ReadRunMechanism(ctx, modelLoads, contourCount, contourOrder, contours, table, walk);
  if (!m.read) {
    // Joints that leave the forces undetermined, or more of them than balances: a redundant
    // model, singular like a dead centre.
    if (m.unread.none() && m.bodies.size() > 1) st.AltReactionsSingular = true;
    return;
  }
  const Places places(m, walk);
  JointForces jf;
  // A singular system leaves every reaction at 0.
  if (!SolveJoints(ctx, modelLoads, position, walk, table, m, places, jf)) {
    st.AltReactionsSingular = true;
    return;
  }
  // The forces on each body at its points, and the resultant of each vector's loads.
  const std::size_t points = m.pointEnd.size();
  std::vector<std::vector<Vec2>> atPoints(m.bodies.size(), std::vector<Vec2>(points));
  for (std::size_t k = 0; k < m.joints.size(); ++k) {
    const Reading::Joint& j = m.joints[k];
    atPoints[std::size_t(j.on)][std::size_t(j.point)] = atPoints[std::size_t(j.on)][std::size_t(j.point)] + jf.force[k];
    atPoints[std::size_t(j.other)][std::size_t(j.point)] =
        atPoints[std::size_t(j.other)][std::size_t(j.point)] - jf.force[k];
  }
  // A slide whose entries are its guide's hands its loads to the slider at its start.
  for (int v = 1; v < kVectorTableSize; ++v) {
    const Reading::VectorPart& part = m.parts[std::size_t(v)];
    if (part.part == Reading::Part::None || part.body <= 0 || part.entries == part.body) continue;
    Vec2 sum;
    VisitLoads(ctx, modelLoads, position, walk, places.Entry(v), table, [&](const PointLoad& p) { sum = sum + p.f; });
    atPoints[std::size_t(part.body)][std::size_t(part.point[0])] =
        atPoints[std::size_t(part.body)][std::size_t(part.point[0])] + sum;
  }
  std::vector<Vec2> entry(2 * kVectorTableSize);
  std::vector<char> stored(2 * kVectorTableSize, 0);
  ReadingEntries(ctx, modelLoads, position, walk, table, m, contourCount, contourOrder, contours, atPoints,
                 std::vector<char>(m.bodies.size(), 1), entry, stored);
  for (int v = 1; v < kVectorTableSize; ++v)
    for (int end = 0; end < 2; ++end)
      if (stored[std::size_t(2 * v + end)]) {
        StoreForce(st.AltReactions[v].Mag, st.AltReactions[v].Alpha, end, entry[std::size_t(2 * v + end)]);
        st.AltReactionStored[v][end] = true;
      }
  // The couple of each slide whose guide turns: the moment about the gland (the slide's
  // vector's end at the guide) of what the guide takes from the slider.
  for (std::size_t k = 0; k < m.joints.size(); ++k) {
    const Reading::Joint& j = m.joints[k];
    if (j.kind == Reading::JointKind::Pin || j.other == Reading::kFrame) continue;
    const int s = j.vector;
    const Reading::VectorPart& part = m.parts[std::size_t(s)];
    const bool guideAtStart = part.body == j.other;
    const Vec2 gland = places.At(part.point[guideAtStart ? 0 : 1]);
    const Real value = PlaneCross(places.At(j.point) - gland, -jf.force[k]) - jf.couple[k];
    int guide = 0;
    for (int v : m.bodies[std::size_t(j.other)].vectors)
      if (m.parts[std::size_t(v)].part == Reading::Part::Member && !guide) guide = v;
    st.AltSlideCouples[s] = {guide, static_cast<double>(value)};
  }
}
