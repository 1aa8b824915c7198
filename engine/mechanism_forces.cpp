// The force analysis of the mechanism's reading at a solved position: the balances of its moving
// bodies solved for the joint forces, by structural groups from the last back to the first (the
// group method) or all at once (the second method), and the reaction entries of the vectors from
// those forces. The two differ only in the order of solving.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <numeric>
#include <type_traits>
#include <vector>

#include "engine/mechanism_reading.h"
#include "engine/reaction_loads.h"
#include "engine/reactions.h"
#include "model/model_document.h"

using reaction_detail::AlphaOf;
using reaction_detail::PlaneCross;
using reaction_detail::PointLoad;
using reaction_detail::Store;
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

// The precision of the balances' elimination: double, whose rows are vectorised; the loads and
// positions it takes are good to far fewer digits than double keeps.
using Number = double;

// Solves the n x n system a x = b (row-major) by Gaussian elimination with partial
// pivoting, each row first scaled to a largest coefficient of 1; x is left in b. False when
// the system is singular or its solution is not finite. `size` is an int, or a constant where
// the compiler may unroll the loops of a group's small system (the same operations in the same
// order).
template <class Size>
bool SolveScaled(Number* a, Number* b, Size size) {
  const int n = size;
  for (int r = 0; r < n; ++r) {
    Number big = 0;
    for (int c = 0; c < n; ++c) big = std::max(big, std::fabs(a[r * n + c]));
    if (!(big > 0)) return false;
    for (int c = 0; c < n; ++c) a[r * n + c] /= big;
    b[r] /= big;
  }
  for (int c = 0; c < n; ++c) {
    int pivot = c;
    for (int r = c + 1; r < n; ++r)
      if (std::fabs(a[r * n + c]) > std::fabs(a[pivot * n + c])) pivot = r;
    if (!(std::fabs(a[pivot * n + c]) > Number(kSingularPivot))) return false;
    if (pivot != c) {
      for (int k = c; k < n; ++k) std::swap(a[c * n + k], a[pivot * n + k]);
      std::swap(b[c], b[pivot]);
    }
    for (int r = c + 1; r < n; ++r) {
      const Number f = a[r * n + c] / a[c * n + c];
      if (f == 0) continue;  // the systems are sparse
      for (int k = c; k < n; ++k) a[r * n + k] -= f * a[c * n + k];
      b[r] -= f * b[c];
    }
  }
  for (int r = n - 1; r >= 0; --r) {
    Number s = b[r];
    for (int k = r + 1; k < n; ++k) s -= a[r * n + k] * b[k];
    b[r] = s / a[r * n + r];
    if (!std::isfinite(b[r])) return false;
  }
  return true;
}

bool SolveLinearSystem(std::vector<Number>& a, std::vector<Number>& b, int n) {
  switch (n) {
    case 3:  // a driven crank
      return SolveScaled(a.data(), b.data(), std::integral_constant<int, 3>{});
    case 6:  // a dyad
      return SolveScaled(a.data(), b.data(), std::integral_constant<int, 6>{});
    default:
      return SolveScaled(a.data(), b.data(), n);
  }
}

// The joint forces of a reading at one position: the force on each joint's body `on` at its
// point and the couple on it.
struct JointForces {
  std::vector<Vec2> force;
  std::vector<Real> couple;
};

// The forces of a reading at a solved position: its joint forces, the entries of its vectors
// (`stored` marks those computed) and whether a system was singular.
struct ReadingForces {
  JointForces joints;
  std::vector<Vec2> entry;
  std::vector<char> stored;
  std::vector<char> done;  // by body: its forces are determined
  bool singular = false;
};

// The working storage of the force analysis, kept in the run (EngineState::ReadingScratch) from
// position to position: each position refills it, and allocates nothing once it has grown to
// the reading's size.
struct ForcesWork {
  std::vector<Vec2> at, loadForce;  // the numbers of the position
  std::vector<Real> loadMoment;
  std::vector<int> row, column;  // the balances' solver
  std::vector<char> solving;
  std::vector<Vec2> ref;
  std::vector<Number> a, rhs;
  ReadingForces forces;  // the forces and what they are found from
  std::vector<char> valid;
  std::vector<int> allBodies, allJoints;
  std::vector<Vec2> atPlaces, loads;
  std::vector<int> ends;
  std::vector<uint64_t> inputs;  // what the reading is made of, as this call finds it
};

ForcesWork& WorkOf(EngineState& st) {
  if (!st.ReadingScratch) st.ReadingScratch = std::make_shared<ForcesWork>();
  return *static_cast<ForcesWork*>(st.ReadingScratch.get());
}

// A reading at a solved position: where its points lie, and the loads of each vector it
// places (their resultant and their moment about the vector's start), visited once.
class Numbers {
 public:
  Numbers(SolveContext& ctx, Dinam& modelLoads, int position, const ContourWalk& walk, Vector* table, const Reading& m,
          ForcesWork& work)
      : at_(work.at), force_(work.loadForce), moment_(work.loadMoment) {
    force_.assign(m.vectors.size(), Vec2{});
    moment_.assign(m.vectors.size(), 0.0L);
    const auto& entries = walk.Entries();
    at_.clear();
    for (const auto& [v, end] : m.pointEnd) {
      const auto& en = entries[std::size_t(m.walkEntry[std::size_t(m.indexOf[std::size_t(v)])])];
      const PointMotion& p = end == 0 ? en.start : en.end;
      at_.push_back({p.p[0], p.p[1]});
    }
    for (std::size_t i = 0; i < m.vectors.size(); ++i) {
      if (m.parts[std::size_t(m.vectors[i])].body == Reading::kFrame) continue;
      Vec2& f = force_[i];
      Real arms = 0;
      const Real own = VisitLoads(ctx, modelLoads, position, walk, m.walkEntry[i], table, [&](const PointLoad& p) {
        f = f + p.f;
        arms += PlaneCross(p.at, p.f);
      });
      moment_[i] = own + arms;
    }
  }
  Vec2 At(int point) const { return at_[std::size_t(point)]; }
  Vec2 Force(int index) const { return force_[std::size_t(index)]; }
  Real Moment(int index) const { return moment_[std::size_t(index)]; }
  const std::vector<Vec2>& Forces() const { return force_; }

 private:
  std::vector<Vec2>& at_;
  std::vector<Vec2>& force_;
  std::vector<Real>& moment_;
};

int Columns(const Reading::Joint& j) { return (j.kind == Reading::JointKind::PinInSlot ? 1 : 2) + (j.axial ? 1 : 0); }

// The directions of a joint's unknown forces: for a pin x and y; for a slide the normal of its
// vector (and its axis where an argument drives its length). Its couple follows them.
int Directions(const Reading::Joint& j, VectorTrig& trig, const Vector* table, Vec2 dir[2]) {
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

// The balances of a set of moving bodies, three each (about each body's first point), solved
// for the forces of the joints `unknown` and the driving moments of the driven bodies of the
// set: the whole mechanism at once, or one structural group after the groups joined on to it,
// whose joints with it take the forces `out` holds already. False when the system is singular.
class BlockSolver {
 public:
  BlockSolver(SolveContext& ctx, const Vector* table, const Reading& m, const Numbers& at, ForcesWork& work)
      : trig_(ctx.State().Trig),
        table_(table),
        m_(m),
        at_(at),
        row_(work.row),
        column_(work.column),
        solving_(work.solving),
        ref_(work.ref),
        a_(work.a),
        rhs_(work.rhs) {
    row_.assign(m.bodies.size(), -1);
    solving_.assign(m.joints.size(), 0);
    ref_.assign(m.bodies.size(), Vec2{});
    for (std::size_t b = 1; b < m.bodies.size(); ++b)
      ref_[b] = at.At(m.parts[std::size_t(m.bodies[b].vectors.front())].point[0]);
  }

  bool Solve(const std::vector<int>& set, const std::vector<int>& unknown, JointForces& out) {
    const int n = 3 * int(set.size());
    for (std::size_t i = 0; i < set.size(); ++i) row_[std::size_t(set[i])] = 3 * int(i);
    column_.resize(unknown.size());
    int cols = 0;
    for (std::size_t k = 0; k < unknown.size(); ++k) {
      column_[k] = cols, cols += Columns(m_.joints[std::size_t(unknown[k])]);
      solving_[std::size_t(unknown[k])] = 1;
    }
    const int drivenFrom = cols;
    for (int b : set) cols += m_.bodies[std::size_t(b)].driven ? 1 : 0;
    const bool solved = cols == n && n > 0 && Build(set, unknown, column_, drivenFrom, out);
    if (solved) Unpack(unknown, column_, out);
    for (int b : set) row_[std::size_t(b)] = -1;
    for (int k : unknown) solving_[std::size_t(k)] = 0;
    return solved;
  }

 private:
  Number& Cell(int b, int row, int col) {
    return a_[std::size_t(row_[std::size_t(b)] + row) * std::size_t(n_) + std::size_t(col)];
  }
  void Put(int b, Vec2 p, int col, Vec2 f) {
    if (row_[std::size_t(b)] < 0) return;
    Cell(b, 0, col) += Number(f.x);
    Cell(b, 1, col) += Number(f.y);
    Cell(b, 2, col) += Number(PlaneCross(p - ref_[std::size_t(b)], f));
  }
  // A force f and couple c at p on body b, taken to the right-hand side.
  void Load(int b, Vec2 p, Vec2 f, Real c) {
    if (row_[std::size_t(b)] < 0) return;
    const std::size_t r = std::size_t(row_[std::size_t(b)]);
    rhs_[r] -= Number(f.x);
    rhs_[r + 1] -= Number(f.y);
    rhs_[r + 2] -= Number(c + PlaneCross(p - ref_[std::size_t(b)], f));
  }

  bool Build(const std::vector<int>& set, const std::vector<int>& unknown, const std::vector<int>& column,
             int drivenFrom, const JointForces& out) {
    n_ = 3 * int(set.size());
    a_.assign(std::size_t(n_) * std::size_t(n_), Number(0));
    rhs_.assign(std::size_t(n_), Number(0));
    for (std::size_t k = 0; k < unknown.size(); ++k) {
      const Reading::Joint& j = m_.joints[std::size_t(unknown[k])];
      Vec2 dir[2];
      const int forces = Directions(j, trig_, table_, dir);
      const Vec2 p = at_.At(j.point);
      for (int i = 0; i < forces; ++i) {
        Put(j.on, p, column[k] + i, dir[i]);
        Put(j.other, p, column[k] + i, -dir[i]);
      }
      if (j.kind == Reading::JointKind::Slide) {
        const int c = column[k] + forces;
        if (row_[std::size_t(j.on)] >= 0) Cell(j.on, 2, c) += 1;
        if (row_[std::size_t(j.other)] >= 0) Cell(j.other, 2, c) -= 1;
      }
    }
    int c = drivenFrom;
    for (int b : set)
      if (m_.bodies[std::size_t(b)].driven) Cell(b, 2, c++) += 1;
    // Each balance is (joint forces) + loads = 0: the loads of the set's vectors and the forces
    // of the joints with the groups solved before.
    for (int b : set) {
      for (int v : m_.bodies[std::size_t(b)].vectors) {
        const int i = m_.indexOf[std::size_t(v)];
        if (i < 0 || m_.parts[std::size_t(v)].body != b) continue;
        Load(b, at_.At(m_.parts[std::size_t(v)].point[0]), at_.Force(i), at_.Moment(i));
      }
      for (int k : m_.bodyJoints[std::size_t(b)]) {
        if (solving_[std::size_t(k)]) continue;
        const Reading::Joint& j = m_.joints[std::size_t(k)];
        const Vec2 p = at_.At(j.point);
        const Real couple = j.kind == Reading::JointKind::Slide ? out.couple[std::size_t(k)] : 0;
        if (j.on == b) Load(b, p, out.force[std::size_t(k)], couple);
        if (j.other == b) Load(b, p, -out.force[std::size_t(k)], -couple);
      }
    }
    return SolveLinearSystem(a_, rhs_, n_);
  }

  void Unpack(const std::vector<int>& unknown, const std::vector<int>& column, JointForces& out) {
    for (std::size_t k = 0; k < unknown.size(); ++k) {
      const std::size_t jk = std::size_t(unknown[k]);
      const Reading::Joint& j = m_.joints[jk];
      Vec2 dir[2];
      const int forces = Directions(j, trig_, table_, dir);
      out.force[jk] = Vec2{};
      for (int i = 0; i < forces; ++i) {
        const Real x = Real(rhs_[std::size_t(column[k] + i)]);
        out.force[jk] = out.force[jk] + Vec2{dir[i].x * x, dir[i].y * x};
      }
      out.couple[jk] = j.kind == Reading::JointKind::Slide ? Real(rhs_[std::size_t(column[k] + forces)]) : 0;
    }
  }

  VectorTrig& trig_;
  const Vector* table_;
  const Reading& m_;
  const Numbers& at_;
  std::vector<int>& row_;
  std::vector<int>& column_;
  std::vector<char>& solving_;
  std::vector<Vec2>& ref_;
  int n_ = 0;
  std::vector<Number>& a_;
  std::vector<Number>& rhs_;
};

// The entries of the vectors of one moving body (`held`, by index) from the forces on it at
// its places, each vector balancing `loads` by its two entries.
void BodyEntries(const Reading& m, const std::vector<int>& held, std::vector<Vec2>& force, std::vector<int>& ends,
                 const std::vector<Vec2>& loads, std::vector<Vec2>& entry, std::vector<char>& stored) {
  auto place = [&](int i, int end) { return m.entryPlace[std::size_t(2 * i + end)]; };
  for (int i : held)
    for (int end = 0; end < 2; ++end) ++ends[std::size_t(place(i, end))];
  // Whether held[k] has taken its entries: its entries are stored (each vector is held by one
  // body alone).
  for (int i : held) stored[std::size_t(2 * i)] = stored[std::size_t(2 * i + 1)] = 0;
  auto done = [&](std::size_t k) { return stored[std::size_t(2 * held[k])] != 0; };
  // Vector k takes the whole of what is left at its end `end`, and balances its loads by its
  // other end.
  auto take = [&](std::size_t k, int end) {
    const int i = held[k];
    const int p = place(i, end), q = place(i, 1 - end);
    const Vec2 here = force[std::size_t(p)];
    const Vec2 there = -(loads[std::size_t(i)] + here);
    entry[std::size_t(2 * i + end)] = here;
    entry[std::size_t(2 * i + 1 - end)] = there;
    stored[std::size_t(2 * i + end)] = stored[std::size_t(2 * i + 1 - end)] = 1;
    force[std::size_t(p)] = Vec2{};
    force[std::size_t(q)] = force[std::size_t(q)] - there;
    --ends[std::size_t(p)];
    --ends[std::size_t(q)];
  };
  for (std::size_t left = held.size(); left > 0;) {
    bool progress = false;
    for (std::size_t k = 0; k < held.size(); ++k)
      for (int end = 0; end < 2 && !done(k); ++end)
        if (ends[std::size_t(place(held[k], end))] == 1 && place(held[k], 0) != place(held[k], 1))
          take(k, end), progress = true, --left;
    if (progress) continue;
    // A loop of vectors (a link drawn twice, forward and back): its first vector takes the
    // whole force at its start, the others then only their own loads there.
    std::size_t k = 0;
    while (k < held.size() && done(k)) ++k;
    if (k == held.size()) break;
    take(k, 0);
    --left;
  }
}

// What a reading is made of, written as a row of numbers at every call into the same storage,
// to be compared with the row the reading was made from: a position writes some thirty numbers
// a contour, each a store.
class InputsRow {
 public:
  explicit InputsRow(std::vector<uint64_t>& row) : row_(row), at_(row.data()), end_(row.data() + row.size()) {}
  // Makes room for `count` more numbers.
  void Room(std::size_t count) {
    if (std::size_t(end_ - at_) >= count) return;
    const std::size_t written = Written();
    row_.resize(std::max(2 * row_.size(), written + count));
    at_ = row_.data() + written, end_ = row_.data() + row_.size();
  }
  void Put(uint64_t x) { *at_++ = x; }
  std::size_t Written() const { return std::size_t(at_ - row_.data()); }
  bool Same(const std::vector<uint64_t>& before) const {
    return before.size() == Written() && std::equal(before.begin(), before.end(), row_.begin());
  }

 private:
  std::vector<uint64_t>& row_;
  uint64_t* at_;
  uint64_t* end_;
};

}  // namespace

void FrameEntries(const MechanismReading& m, std::vector<Vec2>& entry, std::vector<char>& stored) {
  for (int f : m.frameEntries) entry[std::size_t(f)] = Vec2{}, stored[std::size_t(f)] = 0;
  for (const auto& [from, to] : m.frameTakes) {
    if (!stored[std::size_t(from)]) continue;
    entry[std::size_t(to)] = entry[std::size_t(to)] - entry[std::size_t(from)];
    stored[std::size_t(to)] = 1;
  }
}

void ReadingEntries(const MechanismReading& m, std::vector<Vec2>& atPlaces, const std::vector<Vec2>& loads,
                    const std::vector<char>& bodies, std::vector<Vec2>& entry, std::vector<char>& stored,
                    std::vector<int>& ends) {
  ends.assign(atPlaces.size(), 0);
  for (std::size_t b = 1; b < m.bodies.size(); ++b)
    if (bodies[b]) BodyEntries(m, m.holds[b], atPlaces, ends, loads, entry, stored);
  FrameEntries(m, entry, stored);
}

void BodyForces(const MechanismReading& m, const std::vector<Vec2>& loadForce, std::vector<Vec2>& loads,
                std::vector<Vec2>& atPlaces) {
  loads.assign(m.vectors.size(), Vec2{});
  for (std::size_t i = 0; i < m.vectors.size(); ++i) {
    const MechanismReading::VectorPart& part = m.parts[std::size_t(m.vectors[i])];
    if (part.body == MechanismReading::kFrame) continue;
    if (part.entries == part.body)
      loads[i] = loadForce[i];
    else if (m.slidePlace[i] >= 0)
      atPlaces[std::size_t(m.slidePlace[i])] = atPlaces[std::size_t(m.slidePlace[i])] + loadForce[i];
  }
}

bool VisitRunArguments(const SolveContext& ctx, const std::function<void(int vector, int kind)>& visit) {
  const ModelDocument* doc = ctx.Document();
  if (!doc) return false;
  for (const MODEL* model : {&doc->Model, static_cast<const MODEL*>(ctx.IntermediateModel)}) {
    if (!model) continue;
    const int count = ClampCount(model->ArgCount, kModelArgCount);
    for (int i = 0; i < count; ++i)
      if (IsModelVector(model->Args[i].VectorNo)) visit(model->Args[i].VectorNo, model->Args[i].ParamKind);
  }
  return true;
}

const MechanismReading& ReadRunMechanism(SolveContext& ctx, const Dinam& modelLoads, int contourCount,
                                         const int32_t* contourOrder, const CONTUR* contours, const Vector* table,
                                         const ContourWalk& walk) {
  std::bitset<kVectorTableSize> lengths, angles, loaded;
  for (int k = 0; k < ClampCount(modelLoads.ForceCount, kLoadRecordCount); ++k)
    if (IsModelVector(modelLoads.Forces[k].ApplVector)) loaded.set(std::size_t(modelLoads.Forces[k].ApplVector));
  for (int k = 0; k < ClampCount(modelLoads.MomentCount, kLoadRecordCount); ++k)
    if (IsModelVector(modelLoads.Moments[k].ApplVector)) loaded.set(std::size_t(modelLoads.Moments[k].ApplVector));
  VisitRunArguments(ctx, [&](int vector, int kind) {
    // Kinds 0-8 drive r, alpha, beta and their rates and accelerations, 9-11 their links.
    if (kind < 0 || kind > 11) return;
    if (kind % 3 == 0) lengths.set(std::size_t(vector));
    if (kind % 3 == 1) angles.set(std::size_t(vector));
  });
  // What the reading is made of: the contours of the solving order, the links of their
  // vectors, the marks above and, for a table filled by hand, which parameters move.
  EngineState& st = ctx.State();
  std::vector<uint64_t>& row = WorkOf(st).inputs;
  InputsRow inputs(row);
  const int n = ClampCount(contourCount, kModelContourCount);
  inputs.Room(2);
  inputs.Put(uint64_t(n));
  for (int ci = 0; ci < n; ++ci) {
    const CONTUR* c = OrderedContour(ci, contourOrder, contours);
    inputs.Room(1);
    inputs.Put(uint64_t(uint32_t(contourOrder[ci])));
    if (!c) continue;
    const int count = ClampCount(c->VectorCount, kContourVectorMax);
    inputs.Room(5 + 6 * std::size_t(count) + kUnknownSlotCount + 1);
    inputs.Put(uint64_t(count) | uint64_t(uint32_t(c->TypeCode)) << 8 | uint64_t(uint32_t(c->StartMode)) << 40);
    inputs.Put(uint64_t(uint32_t(c->StartVector)) | uint64_t(c->Failure.Broken == kContourStartNotPlaced) << 32);
    inputs.Put(std::bit_cast<uint64_t>(double{c->Start[0]}));
    inputs.Put(std::bit_cast<uint64_t>(double{c->Start[1]}));
    for (int k = 0; k < count; ++k) {
      const int v = c->Vectors[k];
      inputs.Put(uint64_t(uint32_t(v)));
      if (!IsModelVector(v)) continue;
      const Vector& x = table[v];
      const Mass& mass = x.MassProps;
      for (int q = 0; q < std::clamp<int>(mass.CentreCount, 0, 2); ++q)
        if (mass.Masses[q] > 1e-6) loaded.set(std::size_t(v));
      if (mass.Inertia[2] != 0) loaded.set(std::size_t(v));
      for (int p = 0; p < 2; ++p)
        inputs.Put(uint64_t(uint32_t(x.LinkSource[p])) | uint64_t(uint32_t(x.LinkSourceParam[p])) << 16 |
                   uint64_t(uint32_t(x.LinkType[p])) << 32);
      const bool moves[2] = {x.Rate[0] != 0 || x.Accel[0] != 0, x.Rate[1] != 0 || x.Accel[1] != 0};
      // Where the ends of a body, or fixed points, lie at one place: the lengths and angles that
      // do not move.
      for (int q = 0; q < 2; ++q)
        if (!moves[q]) inputs.Put(std::bit_cast<uint64_t>(double{x.Value[q]}));
      inputs.Put(uint64_t(lengths.test(std::size_t(v))) | uint64_t(angles.test(std::size_t(v))) << 1 |
                 uint64_t(loaded.test(std::size_t(v))) << 2 | uint64_t(moves[0]) << 3 | uint64_t(moves[1]) << 4);
    }
    for (int s = 0; s < kUnknownSlotCount; ++s)
      inputs.Put(uint64_t(uint32_t(c->UnknownVector[s])) | uint64_t(uint32_t(c->UnknownKind[s])) << 32);
  }
  inputs.Room(1);
  inputs.Put(ctx.Document() != nullptr);
  if (!st.Reading || !inputs.Same(st.ReadingInputs)) {
    st.Reading = std::make_shared<const MechanismReading>(
        ReadMechanism(contourCount, contourOrder, contours, table, lengths, angles, loaded, walk));
    st.ReadingInputs.assign(row.begin(), row.begin() + std::ptrdiff_t(inputs.Written()));
  }
  return *st.Reading;
}

namespace {

// The joint forces by the structural groups, from the last group back to the first: each group
// carries the forces of the groups joined on to it. `done`, by body, marks the bodies whose
// forces are determined: not those of a singular group, nor of a group joined to one, nor
// (where the groups do not take the whole mechanism) of a group joined to a body no group takes.
bool SolveByGroups(BlockSolver& solver, const Reading& m, JointForces& jf, std::vector<char>& done,
                   std::vector<char>& valid) {
  valid.assign(m.groups.size(), 0);
  bool singular = false;
  for (int g = int(m.groups.size()) - 1; g >= 0; --g) {
    const Reading::Group& group = m.groups[std::size_t(g)];
    bool ok = true;
    for (int b : group.bodies)
      for (int k : m.bodyJoints[std::size_t(b)]) {
        const Reading::Joint& j = m.joints[std::size_t(k)];
        const int other = m.groupOf[std::size_t(j.on == b ? j.other : j.on)];
        if (j.on != Reading::kFrame && j.other != Reading::kFrame &&
            (other < 0 || (other > g && !valid[std::size_t(other)])))
          ok = false;
      }
    if (ok && !solver.Solve(group.bodies, group.joints, jf)) ok = false, singular = true;
    valid[std::size_t(g)] = ok ? 1 : 0;
    for (int b : group.bodies) done[std::size_t(b)] = valid[std::size_t(g)];
  }
  return !singular;
}

// The forces of a reading at a solved position, in `work` (the reference stands until the next
// call).
const ReadingForces& SolveReading(SolveContext& ctx, const Vector* table, const Reading& m, const Numbers& at,
                                  bool byGroups, ForcesWork& work) {
  ReadingForces& out = work.forces;
  out.joints.force.assign(m.joints.size(), Vec2{});
  out.joints.couple.assign(m.joints.size(), 0.0L);
  out.entry.assign(2 * m.vectors.size(), Vec2{});
  out.stored.assign(2 * m.vectors.size(), 0);
  out.singular = false;
  std::vector<char>& done = out.done;
  done.assign(m.bodies.size(), 0);
  if (byGroups) {
    BlockSolver solver(ctx, table, m, at, work);
    out.singular = !SolveByGroups(solver, m, out.joints, done, work.valid);
  } else {
    BlockSolver solver(ctx, table, m, at, work);
    // Every moving body and every joint, numbered in order (they depend on the reading's sizes
    // alone).
    std::vector<int>& all = work.allBodies;
    std::vector<int>& joints = work.allJoints;
    if (all.size() != m.bodies.size() - 1) {
      all.resize(m.bodies.size() - 1);
      std::iota(all.begin(), all.end(), 1);
    }
    if (joints.size() != m.joints.size()) {
      joints.resize(m.joints.size());
      std::iota(joints.begin(), joints.end(), 0);
    }
    // A singular system leaves every reaction at 0.
    out.singular = !solver.Solve(all, joints, out.joints);
    if (!out.singular) std::fill(done.begin() + 1, done.end(), 1);
  }
  // The forces on each body at its places, and the resultant of each vector's loads.
  std::vector<Vec2>& atPlaces = work.atPlaces;
  atPlaces.assign(std::size_t(m.placeCount), Vec2{});
  for (std::size_t k = 0; k < m.joints.size(); ++k) {
    const auto [on, other] = m.jointPlaces[k];
    if (on >= 0) atPlaces[std::size_t(on)] = atPlaces[std::size_t(on)] + out.joints.force[k];
    if (other >= 0) atPlaces[std::size_t(other)] = atPlaces[std::size_t(other)] - out.joints.force[k];
  }
  BodyForces(m, at.Forces(), work.loads, atPlaces);
  ReadingEntries(m, atPlaces, work.loads, done, out.entry, out.stored, work.ends);
  return out;
}

// The couple of each slide: where its guide turns, the moment about the gland (the slide's
// vector's end at the guide) of what the guide takes from the slider, named by the guide and
// the slide; on a fixed guide, the guide's couple on the slider about the point where the
// guide's force acts on it (which places that force's line), named by the slider and the slide.
void StoreSlideCouples(const Reading& m, const Numbers& at, const ReadingForces& f, EngineState::SlideCouple* couples) {
  const auto firstMember = [&](int body) {
    for (int v : m.bodies[std::size_t(body)].vectors)
      if (m.parts[std::size_t(v)].part == Reading::Part::Member) return v;
    return 0;
  };
  for (std::size_t k = 0; k < m.joints.size(); ++k) {
    const Reading::Joint& j = m.joints[k];
    if (j.kind == Reading::JointKind::Pin || j.on == Reading::kFrame || !f.done[std::size_t(j.on)]) continue;
    const int s = j.vector;
    if (j.other == Reading::kFrame) {
      if (j.kind == Reading::JointKind::Slide)
        couples[s] = {firstMember(j.on), static_cast<double>(f.joints.couple[k])};
      continue;
    }
    if (!f.done[std::size_t(j.other)]) continue;
    // The gland: the end of the slide's vector that a member of the guide reaches (its start
    // where both do), whichever way the vector runs.
    const Reading::VectorPart& part = m.parts[std::size_t(s)];
    const auto onGuide = [&](int point) {
      for (int v : m.bodies[std::size_t(j.other)].vectors) {
        const Reading::VectorPart& member = m.parts[std::size_t(v)];
        if (member.part == Reading::Part::Member && (member.point[0] == point || member.point[1] == point)) return true;
      }
      return false;
    };
    const Vec2 gland = at.At(part.point[onGuide(part.point[0]) || !onGuide(part.point[1]) ? 0 : 1]);
    const Real value = PlaneCross(at.At(j.point) - gland, -f.joints.force[k]) - f.joints.couple[k];
    couples[s] = {firstMember(j.other), static_cast<double>(value)};
  }
}

}  // namespace

void ComputeReactions(SolveContext& ctx, Dinam& modelLoads, int /*modelType*/, int position, int contourCount,
                      const int32_t* contourOrder, const CONTUR* contours, ED_IZM /*units*/, Vector* table) {
  EngineState& st = ctx.State();
  if (position == 0) {
    for (int i = 0; i < kVectorTableSize; ++i) {
      table[i].LoadMag[0] = table[i].LoadMag[1] = 0;
      table[i].LoadAlpha[0] = table[i].LoadAlpha[1] = 0;
    }
    std::memset(st.ReactionComponents, 0, sizeof st.ReactionComponents);
  }
  std::fill(std::begin(st.SlideCouples), std::end(st.SlideCouples), EngineState::SlideCouple{});
  // The entries kept from the position before count as computed only where this call stores.
  std::memset(st.ReactionStored, 0, sizeof st.ReactionStored);
  // The computation is planar: the walk takes lengths and alpha angles only.
  ContourWalk& walk = st.Walk;
  walk.Build(0, contourCount, contourOrder, contours, table, false, &st.Trig);
  const Reading& m = ReadRunMechanism(ctx, modelLoads, contourCount, contourOrder, contours, table, walk);
  if (!m.read) return;
  ForcesWork& work = WorkOf(st);
  const Numbers at(ctx, modelLoads, position, walk, table, m, work);
  const ReadingForces& f = SolveReading(ctx, table, m, at, true, work);
  for (std::size_t i = 0; i < m.vectors.size(); ++i) {
    const int v = m.vectors[i];
    for (int end = 0; end < 2; ++end)
      if (f.stored[2 * i + std::size_t(end)])
        Store(st.ReactionStored, table, v, end, f.entry[2 * i + std::size_t(end)]);
    // The components of the force at its end along the vector and across it; a vector of no
    // length keeps those of the position before.
    if (!f.stored[2 * i + 1] || !(std::fabs(Real{table[v].Value[0]}) > 1e-6L)) continue;
    const AngleSines a = AlphaOf(st.Trig, table, v);
    const Vec2 end = f.entry[2 * i + 1];
    st.ReactionComponents[v][0] = static_cast<double>(end.x * a.c + end.y * a.s);
    st.ReactionComponents[v][1] = static_cast<double>(end.y * a.c - end.x * a.s);
  }
  StoreSlideCouples(m, at, f, st.SlideCouples);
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
  const Reading& m = ReadRunMechanism(ctx, modelLoads, contourCount, contourOrder, contours, table, walk);
  if (!m.read) {
    // Joints that leave the forces undetermined, or more of them than balances: a redundant
    // model, singular like a dead centre.
    if (m.unread.none() && m.bodies.size() > 1) st.AltReactionsSingular = true;
    return;
  }
  ForcesWork& work = WorkOf(st);
  const Numbers at(ctx, modelLoads, position, walk, table, m, work);
  const ReadingForces& f = SolveReading(ctx, table, m, at, false, work);
  if (f.singular) {
    st.AltReactionsSingular = true;
    return;
  }
  for (std::size_t i = 0; i < m.vectors.size(); ++i)
    for (int end = 0; end < 2; ++end)
      if (f.stored[2 * i + std::size_t(end)]) {
        const int v = m.vectors[i];
        StoreForce(st.AltReactions[v].Mag, st.AltReactions[v].Alpha, end, f.entry[2 * i + std::size_t(end)]);
        st.AltReactionStored[v][end] = true;
      }
  StoreSlideCouples(m, at, f, st.AltSlideCouples);
}
