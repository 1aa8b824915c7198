#include "engine/mechanism_reading.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/reactions.h"
#include "model/clamp_count.h"

namespace {

class UnionFind {
 public:
  explicit UnionFind(int n) : parent_(std::size_t(n)) { std::iota(parent_.begin(), parent_.end(), 0); }
  int Find(int x) {
    while (parent_[std::size_t(x)] != x) x = parent_[std::size_t(x)] = parent_[std::size_t(parent_[std::size_t(x)])];
    return x;
  }
  bool Unite(int a, int b) {
    a = Find(a), b = Find(b);
    if (a == b) return false;
    parent_[std::size_t(std::max(a, b))] = std::min(a, b);
    return true;
  }

 private:
  std::vector<int> parent_;
};

// The key of the end `end` of vector v among the points.
constexpr int Key(int v, int end) { return 2 * v + end; }
constexpr int kKeys = 2 * kVectorTableSize;
// The angle group of the vectors that never turn.
constexpr int kFixedAngle = 0;

struct Reader {
  Reader(const Vector* t, const BasicContourWalk<long double>& w, MechanismReading& o) : table(t), walk(w), out(o) {}
  const Vector* table;
  const BasicContourWalk<long double>& walk;
  MechanismReading& out;

  std::bitset<kVectorTableSize> inContour, unknownLength, unknownAngle, variable;
  std::vector<int> contourOf = std::vector<int>(kVectorTableSize, -1);  // first contour read that holds it
  std::vector<int> entry = std::vector<int>(kVectorTableSize, -1);      // its first entry in the walk
  UnionFind angles{kVectorTableSize};
  UnionFind points{kKeys};
  UnionFind bodies{kVectorTableSize};
  std::bitset<kKeys> ground;
  std::bitset<kVectorTableSize> drivenGroup;
  std::vector<int> offsetStart;  // keys of contour starts laid off from the end of a vector

  bool Member(int v) const { return inContour.test(std::size_t(v)) && !variable.test(std::size_t(v)); }

  const PointMotion* MotionAt(int key) const {
    const int e = entry[std::size_t(key / 2)];
    if (e < 0) return nullptr;
    const auto& en = walk.Entries()[std::size_t(e)];
    return key % 2 == 0 ? &en.start : &en.end;
  }
  // Whether two keys lie at one place (to the rounding of the walk's sums).
  bool SamePlace(int a, int b) const {
    const PointMotion* pa = MotionAt(a);
    const PointMotion* pb = MotionAt(b);
    if (!pa || !pb) return false;
    const long double scale = 1 + std::fabs(pa->p[0]) + std::fabs(pa->p[1]);
    return std::hypot(pa->p[0] - pb->p[0], pa->p[1] - pb->p[1]) <= 1e-9L * scale;
  }

  void TakeContours(int contourCount, const int32_t* order, const CONTUR* contours) {
    const int n = ClampCount(contourCount, kModelContourCount);
    std::vector<const CONTUR*> declined;
    for (int ci = 0; ci < n; ++ci) {
      const CONTUR* c = OrderedContour(ci, order, contours);
      if (!c || std::find(order, order + ci, order[ci]) != order + ci) continue;
      const int number = order[ci];
      const int count = ClampCount(c->VectorCount, kContourVectorMax);
      bool ok = c->Failure.Broken != kContourStartNotPlaced && c->TypeCode >= 1 && c->TypeCode <= 4 && count >= 2;
      for (int k = 0; ok && k < count; ++k) ok = IsModelVector(c->Vectors[k]);
      if (!ok) {
        declined.push_back(c);
        continue;
      }
      out.contoursRead.set(std::size_t(number));
      for (int k = 0; k < count; ++k) {
        const int v = c->Vectors[k], next = c->Vectors[(k + 1) % count];
        inContour.set(std::size_t(v));
        if (contourOf[std::size_t(v)] < 0) contourOf[std::size_t(v)] = number;
        points.Unite(Key(v, 1), Key(next, 0));
      }
      for (int s = 0; s < kUnknownSlotCount; ++s) {
        const int v = c->UnknownVector[s];
        if (!IsModelVector(v)) continue;
        if (c->UnknownKind[s] == 0) unknownLength.set(std::size_t(v));
        if (c->UnknownKind[s] == 1) unknownAngle.set(std::size_t(v));
      }
      const int first = c->Vectors[0];
      if (c->StartMode == 1 && IsModelVector(c->StartVector)) {
        if (c->Start[0] == 0 && c->Start[1] == 0)
          points.Unite(Key(first, 0), Key(c->StartVector, 1));
        else
          offsetStart.push_back(Key(first, 0)), offsetStart.push_back(Key(c->StartVector, 1));
      } else {
        ground.set(std::size_t(Key(first, 0)));
      }
    }
    // A contour the reading cannot take leaves the mechanism unread where it holds a vector of
    // its own: one whose vectors the others all hold (the same loop again) adds nothing.
    for (const CONTUR* c : declined) {
      const int count = ClampCount(c->VectorCount, kContourVectorMax);
      for (int k = 0; k < count; ++k)
        if (!IsModelVector(c->Vectors[k]) || !inContour.test(std::size_t(c->Vectors[k])))
          out.unread.set(std::size_t(c - contours));
    }
  }

  // Lengths that change and the angles each vector turns with.
  void ClassifyVectors(const std::bitset<kVectorTableSize>& drivenLength,
                       const std::bitset<kVectorTableSize>& drivenAngle) {
    const bool marked = drivenLength.any() || drivenAngle.any();
    const auto& entries = walk.Entries();
    for (int e = 0; e < int(entries.size()); ++e)
      if (entry[std::size_t(entries[std::size_t(e)].vector)] < 0)
        entry[std::size_t(entries[std::size_t(e)].vector)] = e;
    std::bitset<kVectorTableSize> turnsDriven;
    for (int v = 1; v < kVectorTableSize; ++v) {
      if (!inContour.test(std::size_t(v))) continue;
      const Vector& x = table[v];
      const bool lengthMoves = x.Rate[0] != 0 || x.Accel[0] != 0;
      const bool angleMoves = x.Rate[1] != 0 || x.Accel[1] != 0;
      const bool lengthLinked = x.LinkSourceParam[0] != kLinkParamNone;
      const bool angleLinked = x.LinkSourceParam[1] != kLinkParamNone;
      const bool lengthDriven = marked ? drivenLength.test(std::size_t(v)) : lengthMoves;
      if (unknownLength.test(std::size_t(v)) || lengthLinked || lengthDriven) variable.set(std::size_t(v));
      const int source = RigidAngleSource(x);
      if (source) {
        angles.Unite(v, source);
      } else if (!unknownAngle.test(std::size_t(v)) && !angleLinked) {
        const bool driven = marked ? drivenAngle.test(std::size_t(v)) : angleMoves;
        if (driven)
          turnsDriven.set(std::size_t(v));
        else
          angles.Unite(v, kFixedAngle);
      }
    }
    for (int v = 1; v < kVectorTableSize; ++v)
      if (turnsDriven.test(std::size_t(v))) drivenGroup.set(std::size_t(angles.Find(v)));
    // A group whose angle a contour finds is moved by the contour, not driven.
    for (int v = 1; v < kVectorTableSize; ++v)
      if (unknownAngle.test(std::size_t(v))) drivenGroup.reset(std::size_t(angles.Find(v)));
    // A vector whose alpha follows another's by a link of another kind (a gear's ratio) turns
    // on its own, driven through that link.
    for (int v = 1; v < kVectorTableSize; ++v)
      if (inContour.test(std::size_t(v)) && table[v].LinkSourceParam[1] != kLinkParamNone &&
          !RigidAngleSource(table[v]))
        drivenGroup.set(std::size_t(angles.Find(v)));
  }

  bool FixedAngle(int v) { return angles.Find(v) == angles.Find(kFixedAngle); }

  // The members whose ends lie in each point.
  std::vector<std::vector<int>> MembersAtPoints() {
    std::vector<std::vector<int>> at(kKeys);
    for (int v = 1; v < kVectorTableSize; ++v)
      if (Member(v))
        for (int end = 0; end < 2; ++end) at[std::size_t(points.Find(Key(v, end)))].push_back(v);
    return at;
  }

  // Bodies of the members, and the points that are one place of one body, until neither
  // grows: members of one angle group that meet at a point are one body; two ends of one body
  // (or two fixed points) at one place are one point.
  std::bitset<kVectorTableSize> GrowBodies() {
    std::bitset<kVectorTableSize> frame;
    for (int round = 0; round < 8; ++round) {
      bool grew = false;
      const auto at = MembersAtPoints();
      for (const auto& list : at)
        for (std::size_t i = 0; i < list.size(); ++i)
          for (std::size_t j = i + 1; j < list.size(); ++j)
            if (angles.Find(list[i]) == angles.Find(list[j])) grew |= bodies.Unite(list[i], list[j]);
      // The frame: the bodies of fixed angle that hold a fixed point (a contour started at a
      // given point, or laid off from the end of a vector of the frame).
      std::vector<char> grounded(kKeys, 0);
      for (int key = 2; key < kKeys; ++key)
        if (ground.test(std::size_t(key))) grounded[std::size_t(points.Find(key))] = 1;
      std::vector<char> still(kVectorTableSize, 0);
      for (int v = 1; v < kVectorTableSize; ++v)
        if (Member(v) && FixedAngle(v))
          for (int end = 0; end < 2; ++end)
            if (grounded[std::size_t(points.Find(Key(v, end)))]) still[std::size_t(bodies.Find(v))] = 1;
      frame.reset();
      for (int v = 1; v < kVectorTableSize; ++v)
        if (Member(v) && FixedAngle(v) && still[std::size_t(bodies.Find(v))]) frame.set(std::size_t(v));
      for (std::size_t k = 0; k + 1 < offsetStart.size(); k += 2) {
        const int from = offsetStart[k + 1] / 2;
        if (!ground.test(std::size_t(offsetStart[k])) && frame.test(std::size_t(from)))
          ground.set(std::size_t(offsetStart[k])), grew = true;
      }
      // Fixed keys: ground starts and the ends of the frame's members.
      std::vector<int> keys;
      for (int key = 2; key < kKeys; ++key)
        if (MotionAt(key) && (inContour.test(std::size_t(key / 2)))) keys.push_back(key);
      auto body = [&](int key) { return Member(key / 2) ? bodies.Find(key / 2) : -1; };
      auto fixed = [&](int key) { return ground.test(std::size_t(key)) || frame.test(std::size_t(key / 2)); };
      for (std::size_t i = 0; i < keys.size(); ++i)
        for (std::size_t j = i + 1; j < keys.size(); ++j) {
          const int a = keys[i], b = keys[j];
          if (points.Find(a) == points.Find(b)) continue;
          const bool oneBody = body(a) >= 0 && body(a) == body(b);
          if ((oneBody || (fixed(a) && fixed(b))) && SamePlace(a, b)) grew |= points.Unite(a, b);
        }
      if (!grew) break;
    }
    return frame;
  }
};

// The frame's entries where it meets moving bodies, and the one that balances each entry of
// a moving vector there (MechanismReading::frameTakes).
void FramePairs(MechanismReading& m, int contourCount, const int32_t* contourOrder, const CONTUR* contours) {
  using R = MechanismReading;
  std::vector<char> meets(m.pointEnd.size(), 0);
  for (std::size_t p = 0; p < meets.size(); ++p) meets[p] = m.fixedPoint[p] ? 1 : 0;
  for (const R::Joint& j : m.joints)
    if (j.kind != R::JointKind::Pin && j.other == R::kFrame) meets[std::size_t(j.point)] = 1;
  // The body whose entries a vector's are, -1 for a vector the reading does not place.
  auto held = [&](int v) {
    const int i = IsModelVector(v) ? m.indexOf[std::size_t(v)] : -1;
    return i < 0 ? -1 : m.parts[std::size_t(v)].entries;
  };
  auto at = [&](int v, int end) { return m.parts[std::size_t(v)].point[end]; };
  for (int v : m.vectors)
    if (held(v) == R::kFrame)
      for (int end = 0; end < 2; ++end)
        if (meets[std::size_t(at(v, end))]) m.frameEntries.push_back(2 * m.indexOf[std::size_t(v)] + end);
  // The first vector of the frame next to each end of a moving vector in a contour.
  std::vector<int> across(2 * m.vectors.size(), -1);
  const int n = ClampCount(contourCount, kModelContourCount);
  for (int ci = 0; ci < n; ++ci) {
    const CONTUR* c = OrderedContour(ci, contourOrder, contours);
    if (!c || !m.contoursRead.test(std::size_t(contourOrder[ci]))) continue;
    const int count = ClampCount(c->VectorCount, kContourVectorMax);
    for (int k = 0; k < count; ++k) {
      const int v = c->Vectors[k], w = c->Vectors[(k + 1) % count];
      if (held(v) < 0 || held(w) < 0) continue;
      const int ve = 2 * m.indexOf[std::size_t(v)] + 1, ws = 2 * m.indexOf[std::size_t(w)];
      if (held(w) == R::kFrame && held(v) > 0 && across[std::size_t(ve)] < 0) across[std::size_t(ve)] = ws;
      if (held(v) == R::kFrame && held(w) > 0 && across[std::size_t(ws)] < 0) across[std::size_t(ws)] = ve;
    }
  }
  for (int v : m.vectors) {
    if (held(v) <= 0) continue;
    for (int end = 0; end < 2; ++end) {
      const int p = at(v, end), slot = 2 * m.indexOf[std::size_t(v)] + end;
      if (!meets[std::size_t(p)]) continue;
      int to = across[std::size_t(slot)];
      for (std::size_t k = 0; k < m.frameEntries.size() && to < 0; ++k) {
        const int f = m.frameEntries[k];
        if (at(m.vectors[std::size_t(f / 2)], f % 2) == p) to = f;
      }
      if (to >= 0) m.frameTakes.push_back({slot, to});
    }
  }
}

// The welds (MechanismReading::weld): a moving body's place held by two or more ends (`ends`,
// by place) where no joint acts and no slider rides; a point of the frame where two or more
// of its vectors end and no moving body meets it.
void MarkWelds(MechanismReading& m, const std::vector<int>& ends) {
  using R = MechanismReading;
  std::vector<char> joined(ends.size(), 0);
  for (const auto& [on, other] : m.jointPlaces)
    for (int k : {on, other})
      if (k >= 0) joined[std::size_t(k)] = 1;
  for (int k : m.slidePlace)
    if (k >= 0) joined[std::size_t(k)] = 1;
  // By point: whether a moving body meets the frame there, and how many ends of the frame's
  // vectors lie there.
  std::vector<char> moving(m.pointEnd.size(), 0);
  std::vector<int> frameEnds(m.pointEnd.size(), 0);
  for (const R::Joint& j : m.joints)
    if ((j.on == R::kFrame || j.other == R::kFrame) && j.point >= 0) moving[std::size_t(j.point)] = 1;
  for (std::size_t i = 0; i < m.vectors.size(); ++i) {
    const R::VectorPart& part = m.parts[std::size_t(m.vectors[i])];
    for (int end = 0; end < 2; ++end)
      if (const int point = part.point[end]; point >= 0) {
        if (part.entries == R::kFrame)
          ++frameEnds[std::size_t(point)];
        else
          moving[std::size_t(point)] = 1;
      }
  }
  m.weld.assign(2 * m.vectors.size(), 0);
  for (std::size_t i = 0; i < m.vectors.size(); ++i) {
    const R::VectorPart& part = m.parts[std::size_t(m.vectors[i])];
    for (int end = 0; end < 2; ++end) {
      const std::size_t e = 2 * i + std::size_t(end);
      const int k = m.entryPlace[e], point = part.point[end];
      if (part.entries == R::kFrame)
        m.weld[e] = point >= 0 && frameEnds[std::size_t(point)] > 1 && !moving[std::size_t(point)];
      else
        m.weld[e] = k >= 0 && ends[std::size_t(k)] > 1 && !joined[std::size_t(k)];
    }
  }
}

// The places where a body holds the end of a vector, numbered (MechanismReading::entryPlace).
void NumberPlaces(MechanismReading& m) {
  using R = MechanismReading;
  const std::size_t points = m.pointEnd.size();
  std::vector<int> number(m.bodies.size() * points, -1);
  m.entryPlace.assign(2 * m.vectors.size(), -1);
  for (std::size_t i = 0; i < m.vectors.size(); ++i) {
    const R::VectorPart& part = m.parts[std::size_t(m.vectors[i])];
    if (part.entries == R::kFrame) continue;
    for (int end = 0; end < 2; ++end) {
      int& k = number[std::size_t(part.entries) * points + std::size_t(part.point[end])];
      if (k < 0) k = m.placeCount++;
      m.entryPlace[2 * i + std::size_t(end)] = k;
    }
  }
  std::vector<int> ends(std::size_t(m.placeCount), 0);
  m.shared.assign(m.bodies.size(), 0);
  for (std::size_t i = 0; i < m.vectors.size(); ++i)
    for (int end = 0; end < 2; ++end) {
      const int k = m.entryPlace[2 * i + std::size_t(end)];
      if (k >= 0 && ++ends[std::size_t(k)] > 1) m.shared[std::size_t(m.parts[std::size_t(m.vectors[i])].entries)] = 1;
    }
  auto held = [&](int body, int point) {
    return body == R::kFrame ? -1 : number[std::size_t(body) * points + std::size_t(point)];
  };
  for (const R::Joint& j : m.joints) m.jointPlaces.push_back({held(j.on, j.point), held(j.other, j.point)});
  m.slidePlace.assign(m.vectors.size(), -1);
  for (std::size_t i = 0; i < m.vectors.size(); ++i) {
    const R::VectorPart& part = m.parts[std::size_t(m.vectors[i])];
    if (part.body != R::kFrame && part.entries != part.body) m.slidePlace[i] = held(part.body, part.point[0]);
  }
  MarkWelds(m, ends);
}

// The unknowns of a joint: a pin's two components, a slide's force across it and its couple,
// a pin in a slot's force across it, and a force along a slide whose length is driven.
int JointUnknowns(const MechanismReading::Joint& j) {
  return (j.kind == MechanismReading::JointKind::PinInSlot ? 1 : 2) + (j.axial ? 1 : 0);
}

// Finds the structural groups: from the frame on, each time the fewest bodies not yet joined
// on (one to four, connected by their joints) that have as many unknowns as balances in the
// joints among them and with what is joined on already, counting the moment of a driven body.
// A mechanism that has no such set left keeps its remaining bodies out of every group.
class GroupFinder {
 public:
  explicit GroupFinder(MechanismReading& m) : m_(m), on_(m.bodies.size(), 0), in_(m.bodies.size(), 0) {
    on_[MechanismReading::kFrame] = 1;
  }

  void Find() {
    m_.groupOf.assign(m_.bodies.size(), -1);
    for (std::size_t left = m_.bodies.size() - 1; left > 0;) {
      std::vector<int> set;
      for (std::size_t size = 1; size <= kLargest && set.empty(); ++size)
        for (int b = 1; b < int(m_.bodies.size()) && set.empty(); ++b)
          if (!on_[std::size_t(b)]) set = Grow({b}, size);
      if (set.empty()) return;
      MechanismReading::Group g;
      g.bodies = set;
      for (int b : set) in_[std::size_t(b)] = 1;
      for (std::size_t k = 0; k < m_.joints.size(); ++k)
        if (Counts(m_.joints[k]) && (in_[std::size_t(m_.joints[k].on)] || in_[std::size_t(m_.joints[k].other)]))
          g.joints.push_back(int(k));
      for (int b : set) {
        in_[std::size_t(b)] = 0;
        on_[std::size_t(b)] = 1;
        m_.groupOf[std::size_t(b)] = int(m_.groups.size());
      }
      m_.groups.push_back(std::move(g));
      left -= set.size();
    }
  }

 private:
  static constexpr std::size_t kLargest = 4;

  // A joint among the set being tried and what is joined on.
  bool Counts(const MechanismReading::Joint& j) const {
    const auto known = [&](int b) { return on_[std::size_t(b)] || in_[std::size_t(b)]; };
    return known(j.on) && known(j.other) && (in_[std::size_t(j.on)] || in_[std::size_t(j.other)]);
  }

  bool Fits(const std::vector<int>& set) {
    for (int b : set) in_[std::size_t(b)] = 1;
    int unknowns = 0;
    bool joinsOn = false;
    for (int b : set) {
      unknowns += m_.bodies[std::size_t(b)].driven ? 1 : 0;
      for (int k : m_.bodyJoints[std::size_t(b)]) {
        const MechanismReading::Joint& j = m_.joints[std::size_t(k)];
        if (!Counts(j)) continue;
        joinsOn = joinsOn || on_[std::size_t(j.on)] || on_[std::size_t(j.other)];
        // A joint between two bodies of the set is met from both.
        const int other = j.on == b ? j.other : j.on;
        if (in_[std::size_t(other)] && other < b) continue;
        unknowns += JointUnknowns(j);
      }
    }
    for (int b : set) in_[std::size_t(b)] = 0;
    return joinsOn && unknowns == 3 * int(set.size());
  }

  // A set of `size` bodies that fits, grown from `set` by the bodies joined to it (each larger
  // than the first, so that every set is met from its least body), or none.
  std::vector<int> Grow(std::vector<int> set, std::size_t size) {
    if (set.size() == size) return Fits(set) ? set : std::vector<int>{};
    for (int b : set)
      for (int k : m_.bodyJoints[std::size_t(b)]) {
        const MechanismReading::Joint& j = m_.joints[std::size_t(k)];
        const int next = j.on == b ? j.other : j.on;
        if (next <= set.front() || on_[std::size_t(next)] || std::find(set.begin(), set.end(), next) != set.end())
          continue;
        set.push_back(next);
        std::vector<int> found = Grow(set, size);
        if (!found.empty()) return found;
        set.pop_back();
      }
    return {};
  }

  MechanismReading& m_;
  std::vector<char> on_, in_;
};

}  // namespace

MechanismReading ReadMechanism(int contourCount, const int32_t* contourOrder, const CONTUR* contours,
                               const Vector* table, const std::bitset<kVectorTableSize>& drivenLength,
                               const std::bitset<kVectorTableSize>& drivenAngle,
                               const std::bitset<kVectorTableSize>& loaded, const BasicContourWalk<long double>& walk) {
  using R = MechanismReading;
  R out;
  Reader r(table, walk, out);
  r.TakeContours(contourCount, contourOrder, contours);
  r.ClassifyVectors(drivenLength, drivenAngle);
  const std::bitset<kVectorTableSize> frame = r.GrowBodies();

  // Numbers of points and bodies: the frame first, then in the order the walk meets them.
  std::vector<int> pointId(kKeys, -1), bodyId(kVectorTableSize, -1);
  out.bodies.emplace_back();
  for (const auto& en : walk.Entries()) {
    const int v = en.vector;
    if (!r.inContour.test(std::size_t(v))) continue;
    for (int end = 0; end < 2; ++end) {
      const int root = r.points.Find(Key(v, end));
      if (pointId[std::size_t(root)] < 0) {
        pointId[std::size_t(root)] = int(out.pointEnd.size());
        out.pointEnd.push_back({v, end});
        out.fixedPoint.push_back(false);
      }
    }
    if (!r.Member(v)) continue;
    const int root = r.bodies.Find(v);
    if (bodyId[std::size_t(root)] < 0) {
      if (frame.test(std::size_t(v))) {
        bodyId[std::size_t(root)] = R::kFrame;
      } else {
        bodyId[std::size_t(root)] = int(out.bodies.size());
        out.bodies.emplace_back();
        out.bodies.back().driven = r.drivenGroup.test(std::size_t(r.angles.Find(v)));
      }
    }
  }
  auto pointOf = [&](int v, int end) { return pointId[std::size_t(r.points.Find(Key(v, end)))]; };
  for (int key = 2; key < kKeys; ++key)
    if (r.ground.test(std::size_t(key)) && pointOf(key / 2, key % 2) >= 0)
      out.fixedPoint[std::size_t(pointOf(key / 2, key % 2))] = true;
  // The bodies at each point, the frame first where the point is fixed.
  std::vector<std::vector<int>> bodiesAt(out.pointEnd.size());
  auto addAt = [&](int point, int body) {
    auto& list = bodiesAt[std::size_t(point)];
    if (std::find(list.begin(), list.end(), body) == list.end()) list.push_back(body);
  };
  for (const auto& en : walk.Entries()) {
    const int v = en.vector;
    if (!r.inContour.test(std::size_t(v)) || out.parts[std::size_t(v)].part != R::Part::None) continue;
    R::VectorPart& part = out.parts[std::size_t(v)];
    part.point[0] = pointOf(v, 0);
    part.point[1] = pointOf(v, 1);
    if (!r.Member(v)) continue;
    part.part = R::Part::Member;
    part.body = part.entries = bodyId[std::size_t(r.bodies.Find(v))];
    out.bodies[std::size_t(part.body)].vectors.push_back(v);
    if (part.body == R::kFrame)
      for (int end = 0; end < 2; ++end) out.fixedPoint[std::size_t(part.point[end])] = true;
    for (int end = 0; end < 2; ++end) addAt(part.point[end], part.body);
  }
  for (std::size_t p = 0; p < bodiesAt.size(); ++p)
    if (out.fixedPoint[p]) addAt(int(p), R::kFrame);

  // The slides. The bodies at an end that turn with the slide's vector: the frame and the
  // bodies that never turn for a vector of fixed angle, else the bodies of its angle group.
  // A vector of each body by which it turns: a member, or the slide of a body of its own.
  std::vector<int> turnsBy(out.bodies.size(), 0);
  for (std::size_t b = 1; b < out.bodies.size(); ++b) turnsBy[b] = out.bodies[b].vectors.front();
  auto turnsWith = [&](int body, int v) {
    if (body == R::kFrame) return r.FixedAngle(v);
    return r.angles.Find(turnsBy[std::size_t(body)]) == r.angles.Find(v);
  };
  auto pickTurning = [&](int point, int v) {
    int found = -1;
    for (int b : bodiesAt[std::size_t(point)])
      if (turnsWith(b, v) && (found < 0 || found == R::kFrame)) found = b;
    return found;
  };
  // The slides, each once the bodies at its ends tell what it joins: a rod of a slide's own
  // can be the guide of the next (a yoke carrying a block's slot).
  std::vector<int> pending;
  for (const auto& en : walk.Entries()) {
    const int v = en.vector;
    if (!r.inContour.test(std::size_t(v)) || r.Member(v) || out.parts[std::size_t(v)].part != R::Part::None) continue;
    R::VectorPart& part = out.parts[std::size_t(v)];
    part.point[0] = pointOf(v, 0);
    part.point[1] = pointOf(v, 1);
    part.part = R::Part::Slide;
    pending.push_back(v);
  }
  std::vector<std::pair<int, R::Joint>> slides;  // by vector, the slide's joint
  for (bool progress = true; progress && !pending.empty();) {
    progress = false;
    for (auto it = pending.begin(); it != pending.end();) {
      const int v = *it;
      R::VectorPart& part = out.parts[std::size_t(v)];
      const int atStart = pickTurning(part.point[0], v), atEnd = pickTurning(part.point[1], v);
      R::Joint j;
      j.vector = v;
      j.end = 1;
      j.axial = !r.unknownLength.test(std::size_t(v));
      if (atStart >= 0 && atEnd >= 0 && atStart != atEnd) {
        // A slider and its guide: the frame guides where it is one of them, else the body at
        // the end. The loads go with the start; the force acts at the slider's end.
        part.body = atStart;
        j.kind = R::JointKind::Slide;
        j.on = atEnd == R::kFrame || atStart != R::kFrame ? atStart : atEnd;
        j.other = j.on == atStart ? atEnd : atStart;
        j.end = j.on == atStart ? 0 : 1;
      } else if (atStart >= 0 && atEnd < 0 && !bodiesAt[std::size_t(part.point[1])].empty()) {
        // The guide at the start carries the vector; the body at the end turns apart: a pin
        // in the guide's slot.
        part.body = atStart;
        j.kind = R::JointKind::PinInSlot;
        j.on = bodiesAt[std::size_t(part.point[1])][0];
        j.other = atStart;
      } else if (atStart < 0 && atEnd >= 0 && !loaded.test(std::size_t(v)) &&
                 !bodiesAt[std::size_t(part.point[0])].empty()) {
        // The body at the start turns apart from the guide at the end, and nothing of the
        // vector's own moves with it: a pin at the start in the guide's slot, the vector the
        // guide's under it.
        part.body = atEnd;
        j.kind = R::JointKind::PinInSlot;
        j.on = bodiesAt[std::size_t(part.point[0])][0];
        j.other = atEnd;
        j.end = 0;
        j.point = part.point[0];
        part.entries = atEnd;
        out.bodies[std::size_t(part.body)].vectors.push_back(v);
        slides.push_back({v, j});
        it = pending.erase(it);
        progress = true;
        continue;
      } else if (atStart < 0 && atEnd >= 0) {
        // The body at the start turns apart from the guide at the end, or nothing but other
        // slides is there: a rod of the slide's own, pinned at the start (where the next slide
        // may slide on it) and sliding in the guide at the end.
        part.body = int(out.bodies.size());
        out.bodies.emplace_back();
        turnsBy.push_back(v);
        addAt(part.point[0], part.body);
        j.kind = R::JointKind::Slide;
        j.on = part.body;
        j.other = atEnd;
      } else {
        ++it;
        continue;
      }
      j.point = part.point[j.end];
      part.entries = j.end == 0 ? j.other : part.body;
      out.bodies[std::size_t(part.body)].vectors.push_back(v);
      slides.push_back({v, j});
      it = pending.erase(it);
      progress = true;
    }
  }
  for (int v : pending) {
    if (r.contourOf[std::size_t(v)] >= 0) out.unread.set(std::size_t(r.contourOf[std::size_t(v)]));
    out.parts[std::size_t(v)].body = -1;
  }

  // The pins, then the slides.
  for (std::size_t p = 0; p < bodiesAt.size(); ++p) {
    const auto& list = bodiesAt[p];
    for (std::size_t k = 1; k < list.size(); ++k) {
      R::Joint j;
      j.kind = R::JointKind::Pin;
      j.on = list[k];
      j.other = list[0];
      j.point = int(p);
      out.joints.push_back(j);
    }
  }
  for (const auto& [v, j] : slides) out.joints.push_back(j);

  // The vectors it places, their entries in the walk, and which body holds each one's entries.
  for (const auto& en : walk.Entries()) {
    const int v = en.vector;
    const R::VectorPart& part = out.parts[std::size_t(v)];
    if (part.part == R::Part::None || part.body < 0 || out.indexOf[std::size_t(v)] >= 0) continue;
    out.indexOf[std::size_t(v)] = int(out.vectors.size());
    out.vectors.push_back(v);
    out.walkEntry.push_back(int(&en - walk.Entries().data()));
  }
  out.holds.assign(out.bodies.size(), {});
  for (std::size_t i = 0; i < out.vectors.size(); ++i)
    out.holds[std::size_t(out.parts[std::size_t(out.vectors[i])].entries)].push_back(int(i));
  FramePairs(out, contourCount, contourOrder, contours);
  NumberPlaces(out);
  out.bodyJoints.assign(out.bodies.size(), {});
  for (std::size_t k = 0; k < out.joints.size(); ++k) {
    out.bodyJoints[std::size_t(out.joints[k].on)].push_back(int(k));
    out.bodyJoints[std::size_t(out.joints[k].other)].push_back(int(k));
  }

  // As many unknowns as balances: three for every moving body.
  int unknowns = 0;
  for (const R::Joint& j : out.joints) unknowns += JointUnknowns(j);
  for (const R::Body& b : out.bodies) unknowns += b.driven ? 1 : 0;
  out.read = out.unread.none() && unknowns == 3 * (int(out.bodies.size()) - 1) && out.bodies.size() > 1;
  if (out.read) GroupFinder(out).Find();
  return out;
}
