#include "engine/pin_forces.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <utility>

#include "engine/engine_state.h"
#include "engine/mechanism_reading.h"
#include "engine/point_motion.h"
#include "engine/solve_context.h"
#include "model/clamp_count.h"
#include "model/labels.h"
#include "model/model_record.h"
#include "model/pi.h"

namespace {

// The record of contour number `contour` (1-49), or null.
const CONTUR* ContourOfEntry(const CONTUR* contours, int contour) {
  return contour >= 1 && contour < kModelContourCount ? &contours[contour] : nullptr;
}

// The neighbour at hinge h of the vector at place k of a contour of n vectors.
int NeighbourAt(const CONTUR& c, int n, int k, int hinge) {
  return c.Vectors[hinge == 0 ? (k == 0 ? n - 1 : k - 1) : (k == n - 1 ? 0 : k + 1)];
}

// The bodies of the vectors: each vector joined to the source its alpha follows rigidly,
// through chains of such links.
class Bodies {
 public:
  explicit Bodies(const Vector* table) : parent_(kVectorTableSize) {
    std::iota(parent_.begin(), parent_.end(), 0);
    for (int v = 1; v < kVectorTableSize; ++v)
      if (const int source = RigidAngleSource(table[v])) parent_[Root(v)] = Root(source);
  }
  int Root(int v) {
    while (parent_[v] != v) v = parent_[v] = parent_[parent_[v]];
    return v;
  }

 private:
  std::vector<int> parent_;
};

// One end of a vector of a body of several vectors, where the walk first reaches the vector.
struct BodyEnd {
  int body, vector, hinge;
  double point[3];
  bool outer = false;  // a vector of another body (or of the frame) joins it there in a contour
};

double Distance(const double a[3], const double b[3]) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The vector sum of the shares' forces, force(v, h) giving the magnitude and the direction of
// each.
template <class Force>
PinForce SumOf(const SharedPin& pin, Force force) {
  double x = 0, y = 0;
  for (const PinShare& s : pin.shares) {
    const auto [m, a] = force(s.vector, s.hinge);
    x += m * std::cos(a);
    y += m * std::sin(a);
  }
  PinForce f;
  f.mag = std::hypot(x, y);
  f.alpha = f.mag > 0 ? std::atan2(y, x) : 0.0;
  if (f.alpha < 0) f.alpha += kTwoPi;
  return f;
}

}  // namespace

int ReactionNeighbour(int contourCount, const int32_t* contourOrder, const CONTUR* contours, int vector, int hinge) {
  if (hinge != 0 && hinge != 1) return 0;
  const int count = ClampCount(contourCount, kModelContourCount);
  for (int i = 0; i < count; ++i) {
    const CONTUR* c = OrderedContour(i, contourOrder, contours);
    if (!c) continue;
    const int n = ClampCount(c->VectorCount, kContourVectorMax);
    for (int k = 0; k < n; ++k)
      if (c->Vectors[k] == vector) return NeighbourAt(*c, n, k, hinge);
  }
  return 0;
}

bool SharedPin::Holds(int vector, int hinge) const {
  return std::any_of(shares.begin(), shares.end(),
                     [&](const PinShare& s) { return s.vector == vector && s.hinge == hinge; });
}

std::string PinName(const SharedPin& pin) {
  std::string name;
  for (const PinShare& s : pin.shares) name += (name.empty() ? "" : "+") + ReactionName(s.vector, s.neighbour);
  return name;
}

std::vector<SharedPin> FindSharedPins(int spatial, int contourCount, const int32_t* contourOrder,
                                      const CONTUR* contours, const Vector* table) {
  std::vector<SharedPin> pins;
  auto walk = std::make_unique<ContourWalk>();
  walk->Build(spatial, contourCount, contourOrder, contours, table, false);
  const auto& entries = walk->Entries();
  Bodies bodies(table);

  // Where the walk first reaches each vector, the size of the mechanism, and how many walked
  // vectors each body has.
  std::vector<int> first(kVectorTableSize, -1), members(kVectorTableSize, 0);
  double size = 0;
  for (int e = 0; e < int(entries.size()); ++e) {
    const int v = entries[e].vector;
    if (first[v] >= 0) continue;
    first[v] = e;
    size += std::fabs(table[v].Value[0]);
    ++members[bodies.Root(v)];
  }
  if (!(size > 0) || !std::isfinite(size)) return pins;
  const double tolerance = 1e-6 * size;

  std::vector<BodyEnd> ends;
  for (int v = 1; v < kVectorTableSize; ++v) {
    const int body = bodies.Root(v);
    if (first[v] < 0 || members[body] < 2) continue;
    for (int h = 0; h < 2; ++h) {
      BodyEnd end{body, v, h, {}};
      const auto& p = h == 0 ? entries[first[v]].start.p : entries[first[v]].end.p;
      for (int i = 0; i < 3; ++i) end.point[i] = static_cast<double>(p[i]);
      // Outer when, at some place of the vector, the contour goes on to another body there.
      for (const auto& en : entries) {
        const CONTUR* c = en.vector == v ? ContourOfEntry(contours, en.contour) : nullptr;
        if (!c) continue;
        const int n = ClampCount(c->VectorCount, kContourVectorMax);
        const int across = NeighbourAt(*c, n, en.k, h);
        if (IsModelVector(across) && across != v && bodies.Root(across) != body) end.outer = true;
      }
      ends.push_back(end);
    }
  }

  // The ends of each body gathered by the point where they lie.
  std::vector<std::vector<const BodyEnd*>> groups;
  for (const BodyEnd& end : ends) {
    auto group = std::find_if(groups.begin(), groups.end(), [&](const std::vector<const BodyEnd*>& g) {
      return g.front()->body == end.body && Distance(g.front()->point, end.point) <= tolerance;
    });
    if (group == groups.end())
      groups.push_back({&end});
    else
      group->push_back(&end);
  }
  for (const auto& group : groups) {
    const bool outer = std::any_of(group.begin(), group.end(), [](const BodyEnd* e) { return e->outer; });
    const bool several =
        std::any_of(group.begin(), group.end(), [&](const BodyEnd* e) { return e->vector != group.front()->vector; });
    const bool computed = std::all_of(group.begin(), group.end(), [&](const BodyEnd* e) {
      return VectorReactionCover(contourCount, contourOrder, contours, table, e->vector) == ReactionCover::Computed;
    });
    if (!outer || !several || !computed) continue;
    SharedPin pin;
    for (int i = 0; i < 3; ++i) pin.point[i] = group.front()->point[i];
    for (const BodyEnd* e : group)
      pin.shares.push_back(
          {e->vector, e->hinge, ReactionNeighbour(contourCount, contourOrder, contours, e->vector, e->hinge)});
    pins.push_back(pin);
  }
  return pins;
}

PinForce PinForceOf(const SharedPin& pin, const Vector* table) {
  return SumOf(pin, [&](int v, int h) {
    // Read as values: the records are packed, and a pair would bind references to their reals.
    const double mag = table[v].LoadMag[h], alpha = table[v].LoadAlpha[h];
    return std::pair{mag, alpha};
  });
}

PinForce PinForceOf(const SharedPin& pin, const AltReaction* alt) {
  return SumOf(pin, [&](int v, int h) { return std::pair{alt[v].Mag[h], alt[v].Alpha[h]}; });
}

bool WeldEnd(const MechanismReading& m, int vector, int end) {
  const int i = IsModelVector(vector) ? m.indexOf[std::size_t(vector)] : -1;
  const std::size_t e = 2 * std::size_t(i) + std::size_t(end);
  return i >= 0 && (end == 0 || end == 1) && e < m.weld.size() && m.weld[e];
}

const MechanismReading* LastReading(const SolveContext& ctx) { return ctx.State().Reading.get(); }

const MechanismReading* ReadingAt(SolveContext& ctx, const MODEL& model, const Vector* table) {
  if (const MechanismReading* last = LastReading(ctx)) return last;
  if (model.Tip_Mod != 0 || !table) return nullptr;
  auto walk = std::make_unique<ContourWalk>();
  walk->Build(model.Tip_Mod, model.ContourCount, model.ContourOrder, model.Contours, table, false);
  return &ReadRunMechanism(ctx, model.Loads, model.ContourCount, model.ContourOrder, model.Contours, table, *walk);
}
