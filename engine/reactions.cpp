#include "engine/reactions.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "engine/dynamics.h"
#include "engine/engine_state.h"
#include "engine/mechanism_reading.h"
#include "engine/point_motion.h"
#include "engine/reaction_loads.h"
#include "engine/solve_context.h"
#include "engine/trig_math.h"
#include "engine/vector_links.h"
#include "model/clamp_count.h"
#include "model/contour_start.h"
#include "model/model_document.h"
#include "model/pi.h"
#include "texts/lang_text.h"

using reaction_detail::Along;
using reaction_detail::AlphaOf;
using reaction_detail::BalancingMoment;
using reaction_detail::ClosingVector;
using reaction_detail::LengthsAtAngles;
using reaction_detail::PlaneCross;
using reaction_detail::PointLoad;
using reaction_detail::Store;
using reaction_detail::Stored;
using reaction_detail::Vec2;
using reaction_detail::VisitLoads;

namespace {

// Load sums of a vector for the group method.
struct Loads {
  Vec2 f;       // resultant of the forces on the vector
  Real ms = 0;  // moment about the vector's start
  Real me = 0;  // about its end
  Real mp = 0;  // about the start of the previous vector of the contour
  Real mb = 0;  // balancing moment
};

Loads GroupLoads(SolveContext& ctx, Dinam& modelLoads, int position, const ContourWalk& walk, int e, Real x0, Real y0,
                 Vector* table) {
  const int vn = walk.Entries()[e].vector;
  const Vector& v = table[vn];
  const AngleSines alpha = AlphaOf(ctx.State().Trig, table, vn);
  const Real vx = v.Value[0] * alpha.c;
  const Real vy = v.Value[0] * alpha.s;
  Loads l;
  const Real extra = VisitLoads(ctx, modelLoads, position, walk, e, table, [&](const PointLoad& p) {
    const Real x = p.at.x, y = p.at.y, fx = p.f.x, fy = p.f.y;
    l.f = l.f + p.f;
    l.ms += fy * x - fx * y;
    l.me += (vy - y) * fx - (vx - x) * fy;
    l.mp += (x + x0) * fy - (y + y0) * fx;
  });
  l.ms += extra;
  l.me += extra;
  l.mp += extra;
  l.mb = BalancingMoment(modelLoads, walk.Entries()[e].vector, v.Rate[1]);
  return l;
}

Vec2 Normal(Real angle, Real t) { return Along(t, angle + kHalfPi); }

}  // namespace

int RigidAngleSource(const Vector& v) {
  if (v.LinkSourceParam[1] != 1 || (v.LinkType[1] != LinkPlus && v.LinkType[1] != LinkMinus)) return 0;
  return IsModelVector(v.LinkSource[1]) ? v.LinkSource[1] : 0;
}

namespace {

// A contour read as a structural group: its vectors in the order the group method takes them,
// the contour's list turned round so that the input stands first and the group's links after
// it. A closed contour is the same contour whichever vector its list starts with, so the
// group is found from the contour's unknowns wherever they stand in the list: the input is
// the vector before the group's first link, the one that joins the group to what the groups
// before it solved, and the vectors after the group lead back to the input's start.
//   type 1: the unknown U (length and angle) at place 1, the vector turning with it (its
//           alpha linked to U's) at place 2: a rocker with a slider at U's start;
//   types 2 and 4: the two unknown vectors at places 1 and 2, in the contour's order;
//   type 3: the vector of the unknown angle (the rod) at place 1, the slider's vector at
//           place 2 and the vector of the unknown length (the guide) at place 3; or, where the
//           rod's end is the slider's pin on the guide (no vector of the slider between),
//           the guide at place 2. A type 3 contour written the other way round (the guide
//           leads to the slider, the rod from the slider to its pin on the input) stands from
//           its guide on: the guide at place 0, the slider's vector at place 1 when it has
//           one, then the rod and the input after it.
// False when the contour's vectors do not stand so in any turn of its list: the method forms
// no group there.
struct GroupLayout {
  int count = 0;
  int vecs[kContourVectorMax];
  int shift = 0;             // vecs[j] is the contour's vector at place (j + shift) % count
  bool sliderVector = true;  // type 3: a vector of the slider between the rod and the guide
  bool guideFirst = false;   // type 3 written the other way round, from its guide on
};

// Whether vector w's alpha follows vector u's alpha by a link.
bool TurnsWith(const Vector* table, int w, int u) {
  return table[w].LinkSource[1] == u && table[w].LinkSourceParam[1] != kLinkParamNone;
}

// The angles a run moves: those its arguments drive (EngineState::DrivenVectors) and the
// unknown angles of its contours. A slider's vector translates with the slider (or turns with
// its guide), so a vector whose angle moves otherwise is no slider's vector.
struct MovingAngles {
  const std::bitset<kVectorTableSize>& driven;
  int contourCount;
  const int32_t* order;
  const CONTUR* contours;

  // Whether vector v's angle moves other than with the guide `guide`.
  bool Moves(const Vector* table, int v, int guide) const {
    if (driven.test(std::size_t(v))) return true;
    const int source = table[v].LinkSource[1];
    if (table[v].LinkSourceParam[1] != kLinkParamNone && source != guide) return true;
    const int n = ClampCount(contourCount, kModelContourCount);
    for (int ci = 0; ci < n; ++ci) {
      const CONTUR* c = OrderedContour(ci, order, contours);
      for (int k = 0; c && k < kUnknownSlotCount; ++k)
        if (c->UnknownVector[k] == v && c->UnknownKind[k] == 1) return true;
    }
    return false;
  }
};

// `moving`, where the run is known: a loop of four vectors, a rod and a guide two places apart
// with one vector on each side between them, reads either way round; the vector that stands
// as the slider's is the one whose angle does not move.
bool GroupLayoutOf(const CONTUR& contour, const Vector* table, GroupLayout& g, const MovingAngles* moving = nullptr) {
  // A contour the solve did not compute for its start has no place to take loads at.
  if (contour.Failure.Broken == kContourStartNotPlaced) return false;
  const int type = contour.TypeCode;
  if (type < 1 || type > 4) return false;
  const int n = ClampCount(contour.VectorCount, kContourVectorMax);
  if (n < 3) return false;
  for (int j = 0; j < n; ++j)
    if (!IsModelVector(contour.Vectors[j])) return false;
  const auto at = [&](int place) { return int{contour.Vectors[place % n]}; };
  // The place of the group's first link.
  int first = -1;
  if (type == 1) {
    const int u = UnknownVectorAt(contour, 0);
    for (int i = 0; i < n && first < 0; ++i)
      if (at(i) == u && at(i + 1) != u && TurnsWith(table, at(i + 1), u)) first = i;
    // The other way round: the barrel turning with U right before it. The layout then starts
    // at the barrel.
    for (int i = 0; i < n && first < 0; ++i)
      if (at(i + 1) == u && at(i) != u && TurnsWith(table, at(i), u)) first = i + 1, g.guideFirst = true;
  } else if (type == 3) {
    const int rod = UnknownVectorOfKind(contour, 1), guide = UnknownVectorOfKind(contour, 0);
    // A guide whose angle follows the rod's is a barrel turning with it (a cylinder written
    // from its rod): no slider on a guide, and no group of this type.
    if (IsModelVector(guide) && IsModelVector(rod) && TurnsWith(table, guide, rod)) return false;
    for (int i = 0; i < n && first < 0 && rod != guide && n >= 4; ++i)
      if (at(i) == rod && at(i + 2) == guide && at(i + 1) != rod && at(i + 1) != guide) first = i;
    // Four vectors read forward take the vector after the rod as the slider's and the one
    // after the guide as the input; where the first moves and the second does not, the loop
    // is written the other way round.
    if (first >= 0 && n == 4 && moving && moving->Moves(table, at(first + 1), guide) &&
        !moving->Moves(table, at(first + 3), guide))
      first = -1;
    for (int i = 0; i < n && first < 0 && rod != guide; ++i)
      if (at(i) == rod && at(i + 1) == guide) first = i, g.sliderVector = false;
    // The other way round: the guide, the slider's vector, the rod; or the guide right before
    // the rod. The layout then starts at the guide.
    for (int i = 0; i < n && first < 0 && rod != guide && n >= 4; ++i)
      if (at(i) == guide && at(i + 2) == rod && at(i + 1) != rod && at(i + 1) != guide)
        first = i + 1, g.guideFirst = true;
    for (int i = 0; i < n && first < 0 && rod != guide; ++i)
      if (at(i) == guide && at(i + 1) == rod) first = i + 1, g.guideFirst = true, g.sliderVector = false;
  } else {
    const int x = UnknownVectorAt(contour, 0), y = UnknownVectorAt(contour, 1);
    for (int i = 0; i < n && first < 0; ++i)
      if (x != y && ((at(i) == x && at(i + 1) == y) || (at(i) == y && at(i + 1) == x))) first = i;
  }
  if (first < 0) return false;
  g.count = n;
  g.shift = (first + n - 1) % n;
  for (int j = 0; j < n; ++j) g.vecs[j] = at(j + g.shift);
  return true;
}

// A contour that is a structural group, as the group method reads it: the input (its first
// vector in the layout), the group's two links (the vectors before and at place `v`; a rod
// whose end slides on its guide is the one link, at place 1) and the place `last` at which the
// group is solved (type 3 reaches its guide after the slider). The vector after place v (the
// next one) and the layout's last vector join the group's outer ends. A type 3 contour
// written from its guide on has its rod at place v (1, or 2 after the slider's vector) and
// its input at place `last`, right after the rod.
struct GroupPlan {
  int order;  // index in the solving order
  int type;
  int count;
  int vecs[kContourVectorMax];
  int shift;  // the layout's turn of the contour's list
  int u;      // the contour's first unknown vector
  int v;      // place of the group's second link
  int last;
  bool driverAfter = false;  // the input is a frame vector, the driving link after the group
  bool guideFirst = false;   // GroupLayout::guideFirst
};

// The plan of a contour; false when it is no group (another type code, a vector outside the
// table, too few vectors, unknowns that do not stand as the group of the type code).
bool PlanOf(const CONTUR& contour, int order, const Vector* table, GroupPlan& g, const MovingAngles* moving = nullptr) {
  GroupLayout layout;
  if (!GroupLayoutOf(contour, table, layout, moving)) return false;
  g.order = order;
  g.type = contour.TypeCode;
  g.count = layout.count;
  std::copy(layout.vecs, layout.vecs + layout.count, g.vecs);
  g.shift = layout.shift;
  g.u = UnknownVectorAt(contour, 0);
  g.v = (g.type == 3 && !layout.sliderVector) || (g.type == 1 && layout.guideFirst) ? 1 : 2;
  g.last = g.type == 3 && (layout.sliderVector || layout.guideFirst) ? g.v + 1 : 2;
  g.guideFirst = layout.guideFirst;
  return true;
}

// Marks the run's DrivenVectors from the arguments of its document's model and of the
// intermediate model; a run over no document (a table filled by hand) keeps the marks it has.
void MarkDrivenVectors(SolveContext& ctx) {
  std::bitset<kVectorTableSize> driven;
  if (VisitRunArguments(ctx, [&](int vector, int) { driven.set(std::size_t(vector)); }))
    ctx.State().DrivenVectors = driven;
}

// A dyad or two sliders (type 4 or 2) in a loop written from the frame: the vector before the
// group (the layout's input) is a frame vector, both its ends at rest and driven by nothing,
// and the loop's last vector, which leads from the group's other outer joint back to the
// frame, is the link an argument drives (the crank of a four-bar listed frame, rocker,
// coupler, crank). The group method then takes the frame vector as the group's base and the
// driving link after the group, which balances its own loads by the force at its end on the
// frame (its driving moment is the unknown the reduced loads give).
bool DriverAfterGroup(int type, int count, const int* vecs, int shift, int order, const Vector* table,
                      const ContourWalk& walk, const EngineState& st) {
  if ((type != 2 && type != 4) || count != 4) return false;
  const int base = vecs[0], driver = vecs[3];
  if (!st.DrivenVectors.test(std::size_t(driver)) || st.DrivenVectors.test(std::size_t(base))) return false;
  for (int k = 0; k < 3; ++k)
    if (table[base].LinkSourceParam[k] != kLinkParamNone) return false;
  const int e = walk.EntryAt(order, shift % count);
  if (e < 0) return false;
  const ContourWalk::Entry& entry = walk.Entries()[std::size_t(e)];
  for (int k = 0; k < 3; ++k)
    if (entry.start.v[k] != 0 || entry.start.a[k] != 0 || entry.end.v[k] != 0 || entry.end.a[k] != 0) return false;
  return true;
}

// The force analysis takes the groups from the last of the solving order back to the first
// (the driver's): a group's reactions are loads on the links of the groups before it, which
// are solved after it. This is what the groups solved so far hand on to those still to
// come: the forces of their joints on the vectors of earlier groups, and the couples that
// the inputs fixed to an earlier member (an arm whose alpha follows a rocker's rigidly)
// pass to it through the fixing. Each vector's entries stay the forces on that vector
// alone: a vector fixed to another balances its own forces at its joints, and the joint
// forces that later groups put on a member are added to its entries at the ends they act
// on.
class HandedOn {
 public:
  // `stored` is the run's ReactionStored, which the entries it adds to are marked in.
  explicit HandedOn(bool (*stored)[2]) : stored_(stored), earliest_(kVectorTableSize, kNone) {}

  // Vector v is the input or a link of the group at index `group` of the plans.
  void AddMember(int v, int group) { earliest_[v] = std::min(earliest_[v], group); }
  bool Member(int v) const { return earliest_[v] != kNone; }
  // True when v is a member of a group before `group`, which balances it.
  bool Earlier(int v, int group) const { return earliest_[v] < group; }

  // Force f on end `end` of vector v from a joint of a later group.
  void Force(VectorTrig& trig, const Vector* table, int v, int end, Vec2 f) {
    Item& it = At(v);
    it.f = it.f + f;
    if (end == 1) it.m += PlaneCross(Along(table[v].Value[0], AlphaOf(trig, table, v)), f);
    it.ends[end] = it.ends[end] + f;
  }
  // The run's ReactionStored, where each entry the group method stores is marked.
  bool (*Marks() const)[2] { return stored_; }
  // Couple m on vector v, from a vector fixed to it.
  void Couple(int v, Real m) { At(v).m += m; }
  // Adds what later groups put on vector v to its loads; (vx, vy) is the vector, (x0, y0)
  // the vector before it in the contour.
  void AddTo(int v, Real vx, Real vy, Real x0, Real y0, Loads& l) const {
    for (const Item& it : items_) {
      if (it.v != v) continue;
      l.f = l.f + it.f;
      l.ms += it.m;
      l.me += it.m - (vx * it.f.y - vy * it.f.x);
      l.mp += it.m + (x0 * it.f.y - y0 * it.f.x);
    }
  }

  // The end of vector `last` takes the force at the start of `input` reversed once every
  // group is solved (the input belongs to an earlier group, which balances it); with
  // `atStart`, the start of vector `last` takes the force at the end of `input`.
  void Defer(int last, int input, bool atStart = false) { deferred_.push_back({last, input, atStart}); }

  // The deferred ends, then the forces of later groups added to the entries of the
  // members they act on.
  void Finish(Vector* table) const {
    for (const Deferred& d : deferred_)
      Store(stored_, table, d.last, d.atStart ? 0 : 1, -Stored(table, d.input, d.atStart ? 1 : 0));
    for (const Item& it : items_)
      for (int end = 0; end < 2; ++end)
        if (it.ends[end].x != 0 || it.ends[end].y != 0)
          Store(stored_, table, it.v, end, Stored(table, it.v, end) + it.ends[end]);
  }

 private:
  static constexpr int kNone = 1 << 30;
  // What later groups put on one vector.
  struct Item {
    int v;
    Vec2 f;        // the resultant
    Real m = 0;    // its moment about the vector's start, with the couples
    Vec2 ends[2];  // the joint forces at its start and at its end
  };
  Item& At(int v) {
    for (Item& it : items_)
      if (it.v == v) return it;
    return items_.emplace_back(Item{v, {}, 0, {}});
  }
  struct Deferred {
    int last, input;
    bool atStart;
  };
  bool (*stored_)[2];
  std::vector<int> earliest_;
  std::vector<Item> items_;
  std::vector<Deferred> deferred_;
};

// One contour solved as a structural group: what its steps share.
struct Group {
  Vector* table;
  VectorTrig& trig;                                           // the run's sines and cosines
  double (&components)[kVectorTableSize][2];                  // the run's ReactionComponents
  EngineState::SlideCouple (&slideCouple)[kVectorTableSize];  // the run's SlideCouples
  HandedOn& handed;                                           // what the later groups put on the earlier ones
  int index;                                                  // the group's index among the plans
  int type;                                                   // the contour's type code
  int count;                                                  // its vectors
  int vecs[kContourVectorMax];
  Loads loads[kContourVectorMax];
  int u;       // its first unknown vector
  int w = -1;  // type 1: the vector that turns with u by an angle link
  int last;    // the place at which the group is solved
  // The loads of the vector at a place of the layout past `last` (the vectors that lead from
  // the group back to the input), taken when the force of the group reaches them.
  std::function<Loads(int place)> loadsAt;
  bool lastTaken = false;    // the walk after the group gave the last vector its end
  Vec2 intoInput{};          // then the force on the last vector's end from the input's start
  bool driverAfter = false;  // GroupPlan::driverAfter
  bool guideFirst = false;   // GroupPlan::guideFirst
};

// The input (the contour's first vector) takes r1f at its end from the group and balances
// its own forces at its start, whose reversed force the last vector of the contour takes.
// An input that belongs to an earlier group hands r1f on to it instead. An input fixed to a
// member of an earlier group hands on the moment of its forces, a couple. Where the last
// vector is a member of an earlier group, the force at the input's start is handed on to
// its end. `v` is the group's second link.
void FinishInput(Group& g, Vec2 r1f, int v) {
  Vector* table = g.table;
  HandedOn& handed = g.handed;
  const int f = g.vecs[0], last = g.vecs[g.count - 1];
  const bool lastApart = last != f && last != v;
  if (handed.Earlier(f, g.index)) {
    handed.Force(g.trig, table, f, 1, r1f);
    // The walk after the group reached the input's start through bodies of earlier groups: the
    // input takes there the force of the last vector's end, reversed.
    if (g.lastTaken)
      handed.Force(g.trig, table, f, 0, -g.intoInput);
    else if (lastApart && !handed.Member(last))
      handed.Defer(last, f);
    return;
  }
  Store(g.handed.Marks(), table, f, 1, r1f);
  // A frame vector in the input's place takes at its start the driving link's end reversed.
  if (g.driverAfter && g.lastTaken) {
    Store(g.handed.Marks(), table, f, 0, -g.intoInput);
    return;
  }
  const Vec2 r0f = -(g.loads[0].f + r1f);
  Store(g.handed.Marks(), table, f, 0, r0f);
  const int source = RigidAngleSource(table[f]);
  if (source && handed.Earlier(source, g.index)) {
    const AngleSines a = AlphaOf(g.trig, table, f);
    handed.Couple(source, g.loads[0].ms + PlaneCross(Along(table[f].Value[0], a), r1f));
  }
  if (!lastApart || g.lastTaken) return;
  if (handed.Earlier(last, g.index))
    handed.Force(g.trig, table, last, 1, -r0f);
  else if (!handed.Member(last))
    Store(g.handed.Marks(), table, last, 1, -Stored(table, f, 0));
}

// The vector after the group takes the force r0n at its start (or at end `end`), or hands it
// on to the earlier group it belongs to. (A member of a later group keeps the entries of its
// own balance.)
void FinishNext(Group& g, int n, Vec2 r0n, int end = 0) {
  if (g.handed.Earlier(n, g.index))
    g.handed.Force(g.trig, g.table, n, end, r0n);
  else if (!g.handed.Member(n))
    Store(g.handed.Marks(), g.table, n, end, r0n);
}

// The member of a group before `group` that vector v turns with rigidly, through a chain of
// " + " and " - " angle links (v itself not being a member of any group); 0 when there is none.
int EarlierBodyOf(const HandedOn& handed, const Vector* table, int v, int group) {
  if (handed.Member(v)) return 0;
  for (int s = RigidAngleSource(table[v]), steps = 0; s && steps < kVectorTableSize;
       s = RigidAngleSource(table[s]), ++steps) {
    if (handed.Earlier(s, group)) return s;
    if (handed.Member(s) || s == v) return 0;
  }
  return 0;
}

// The vectors after the group lead from its outer joint back to the input's start. Where they
// belong to the bodies of earlier groups (an arm fixed to a coupler that the contour reaches
// after the group, a crank listed backwards), the group's force goes on from one to the next:
// each balances its own loads and the force at its start by the force at its end, which the
// next one takes reversed, and hands the moment of those forces about its end to its body as
// a couple, as an input fixed to a member does. The walk ends at the first vector of no such
// body: the frame takes the force at its start, an earlier member takes it into its balance,
// a member of a later group keeps its own entries. (An arm that leads into the group is the
// input, which FinishInput hands on.)
void FinishAfterGroup(Group& g, int j, Vec2 r0n) {
  Vector* table = g.table;
  // The driving link after the group, in a loop written from the frame: it takes the group's
  // force at its start and balances its own loads by the frame's force at its end.
  if (g.driverAfter && j + 1 == g.count - 1 && g.loadsAt && !g.handed.Member(g.vecs[j + 1])) {
    const int x = g.vecs[j + 1];
    const Loads l = g.loadsAt(j + 1);
    const Vec2 end = -(l.f + r0n);
    Store(g.handed.Marks(), table, x, 0, r0n);
    Store(g.handed.Marks(), table, x, 1, end);
    g.lastTaken = true;
    g.intoInput = end;
    return;
  }
  for (int place = j + 1; place < g.count; ++place) {
    const int x = g.vecs[place];
    const int body = g.loadsAt ? EarlierBodyOf(g.handed, table, x, g.index) : 0;
    if (!body) {
      FinishNext(g, x, r0n);
      return;
    }
    const Loads l = g.loadsAt(place);
    const Vec2 end = -(l.f + r0n);
    Store(g.handed.Marks(), table, x, 0, r0n);
    Store(g.handed.Marks(), table, x, 1, end);
    g.handed.Couple(body, l.me - PlaneCross(Along(table[x].Value[0], AlphaOf(g.trig, table, x)), r0n));
    if (place == g.count - 1) g.lastTaken = true, g.intoInput = end;
    r0n = -end;
  }
}

// Joints around a solved group: the input, the start of the vector after the group and the
// end of the last vector, which joins the input's start.
void FinishGroup(Group& g, int j) {
  Vector* table = g.table;
  const int f = g.vecs[0], p = g.vecs[j - 1], v = g.vecs[j];
  if (j + 1 < g.count) FinishAfterGroup(g, j, -Stored(table, v, 1));
  if (p != f) {
    FinishInput(g, -Stored(table, p, 0), v);
  } else {
    const int last = g.vecs[g.count - 1];
    if (last != f && last != v && !g.handed.Member(last) && !g.lastTaken)
      Store(g.handed.Marks(), table, last, 1, -Stored(table, f, 0));
  }
}

// Type 1: a cylinder on a pivoted guide. The vector before j (P, its length and angle
// unknown) is the rod: pinned at its start to the input's end, it moves with that point and
// turns with P's angle, so P's loads are the rod's. Vector j, whose angle follows P's, is the
// guide (the barrel) from the slide at P's end to its pivot at its own end. The slide takes a
// force across P and a couple (about P's end); the rod's moments about its pin and the guide's
// about its pivot give the two, the force balances give the pin and the pivot. A rod without
// loads makes the slide's force pass through the pin, as a block pinned at P's start sliding
// on a rocker of the two vectors would have it.
void RockerWithSlider(Group& g, int j) {
  Vector* table = g.table;
  const int vn = g.vecs[j], p = g.vecs[j - 1];
  const Loads& rod = g.loads[j - 1];
  const Loads& guide = g.loads[j];
  const AngleSines ap = AlphaOf(g.trig, table, p), av = AlphaOf(g.trig, table, vn);
  const Real rp = table[p].Value[0], rv = table[vn].Value[0];
  const Vec2 across{-ap.s, ap.c};
  // The chord from the pin to the pivot, along P: the lever of the slide's force about the two.
  const Vec2 chord = Along(rp, ap) + Along(rv, av);
  const Real lever = chord.x * ap.c + chord.y * ap.s;
  const Real normal = std::fabs(lever) > 1e-6L ? (rod.ms + guide.me) / lever : 0;
  const Vec2 slide{normal * across.x, normal * across.y};  // on the guide, from the rod
  g.slideCouple[p] = {vn, static_cast<double>(rod.ms - normal * rp)};
  const Vec2 pin = slide - rod.f;         // on the rod at its start
  const Vec2 pivot = -(slide + guide.f);  // on the guide at its end
  Store(g.handed.Marks(), table, p, 0, pin);
  Store(g.handed.Marks(), table, p, 1, -slide);
  Store(g.handed.Marks(), table, vn, 0, slide);
  Store(g.handed.Marks(), table, vn, 1, pivot);
  // The pivot's force across the chord and along it (toward the pin).
  Real c, gamma;
  ClosingVector(chord.x, chord.y, c, gamma);
  const AngleSines gs = AngleSines::Of(gamma);
  g.components[vn][1] = static_cast<double>(-pivot.x * gs.s + pivot.y * gs.c);
  g.components[vn][0] = static_cast<double>(-(pivot.x * gs.c + pivot.y * gs.s));
  FinishGroup(g, j);
}

// Types 2 and 4 at their third vector: a dyad (type 4), whose transverse components are
// known and whose components along the two vectors close the force balance of the pair,
// or two sliding pairs (type 2), which take a force across the first vector at its start
// and a force across the second at its end.
void DyadOrTwoSliders(Group& g, int j) {
  Vector* table = g.table;
  const int vn = g.vecs[j], p = g.vecs[1];
  const Loads& l = g.loads[j];
  const Real r = table[vn].Value[0], alpha = table[vn].Value[1];
  const Real ap = table[p].Value[1];
  // Transverse force on this vector at its end from its moments about its start.
  if (std::fabs(r) > 1e-6L) g.components[vn][1] = static_cast<double>(-l.ms / r);
  const Real tp = g.components[p][1], tv = g.components[vn][1];
  Vec2 r0p, r1v;
  if (g.type == 4) {
    Real np, nv;
    const Vec2 s = g.loads[1].f + l.f + Normal(ap, tp) + Normal(alpha, tv);
    LengthsAtAngles(s, ap, alpha, np, nv);
    g.components[p][0] = static_cast<double>(np);
    g.components[vn][0] = static_cast<double>(nv);
    r0p = Normal(ap, tp) + Along(np, ap);
    r1v = Normal(alpha, tv) + Along(nv, alpha);
  } else {
    const Real a1 = ap + kHalfPi;
    const Real a2 = alpha + kHalfPi;
    Real pp, qq;
    LengthsAtAngles(g.loads[1].f + l.f, a1, a2, pp, qq);
    r0p = Along(pp, a1);
    r1v = Along(qq, a2);
  }
  Store(g.handed.Marks(), table, p, 0, r0p);
  Store(g.handed.Marks(), table, vn, 1, r1v);
  const Vec2 r1p = -(g.loads[1].f + r0p);
  Store(g.handed.Marks(), table, p, 1, r1p);
  Store(g.handed.Marks(), table, vn, 0, -r1p);
  FinishGroup(g, j);
}

// Type 3 at its guide D (place j): a rod (B) and a slider on the guide. The rod's transverse
// force is known; the force along the rod and the guide's normal force close the balance of
// B, the slider and D. The slider is the vector C between them (place 2) when the group has
// one; where the rod's end is the slider's pin on the guide (D at place 2), the slider has no
// vector of its own (as C of zero length: D takes at its start the force of the rod's end),
// and D's loads are the slider's either way.
void RodAndSlider(Group& g, int j) {
  Vector* table = g.table;
  const int vn = g.vecs[j];
  const Real alpha = table[vn].Value[1];
  const int b = g.vecs[1], c = j == 3 ? g.vecs[2] : 0;
  const Vec2 fc = c ? g.loads[2].f : Vec2{};
  const Real ab = table[b].Value[1];
  const Real tb = g.components[b][1];
  const Vec2 s = g.loads[1].f + fc + g.loads[j].f + Normal(ab, tb);
  Real normal, along;
  LengthsAtAngles(s, alpha + kHalfPi, ab + kPi, normal, along);
  g.components[b][0] = static_cast<double>(along);
  const Vec2 r0b = Normal(ab, tb) + Along(along, ab + kPi);
  Store(g.handed.Marks(), table, b, 0, r0b);
  const Vec2 r1b = -(g.loads[1].f + r0b);
  Store(g.handed.Marks(), table, b, 1, r1b);
  const Vec2 r1c = -(fc + -r1b);
  if (c) {
    Store(g.handed.Marks(), table, c, 0, -r1b);
    Store(g.handed.Marks(), table, c, 1, r1c);
  }
  FinishNext(g, vn, -r1c);
  FinishInput(g, -r0b, c ? c : b);
}

// A group written from its guide on, solved: the input (place `ip`, right after the rod, whose
// links are `b` and `c`) takes the force at A, the rod's pin, reversed at its start and
// balances its own forces at its end, whose reversed force the vector after it takes. An
// input of an earlier group hands the force on to it instead; an input fixed to an earlier
// member hands it the couple of its forces.
void FinishInputAfterRod(Group& g, int ip, Vec2 atA, int b, int c) {
  Vector* table = g.table;
  HandedOn& handed = g.handed;
  const int f = g.vecs[ip];
  const int next = g.vecs[(ip + 1) % g.count];
  const bool nextApart = next != f && next != b && next != c;
  if (handed.Earlier(f, g.index)) {
    handed.Force(g.trig, table, f, 0, -atA);
    if (nextApart && !handed.Member(next)) handed.Defer(next, f, true);
    return;
  }
  const Vec2 end = -(g.loads[ip].f - atA);
  Store(handed.Marks(), table, f, 0, -atA);
  Store(handed.Marks(), table, f, 1, end);
  const int source = RigidAngleSource(table[f]);
  if (source && handed.Earlier(source, g.index)) {
    const AngleSines a = AlphaOf(g.trig, table, f);
    handed.Couple(source, g.loads[ip].me + PlaneCross(Along(table[f].Value[0], a), atA));
  }
  if (nextApart) FinishNext(g, next, -end);
}

// Type 3 written from its guide on: the guide D (place 0) leads to the slider, the slider's
// vector C (place 1, where there is one) to the rod's start, the rod B from the slider's pin
// to its pin A on the input I, the vector right after it. The same balance as RodAndSlider's,
// each vector seen from its other end: the force across the rod at A from the rod's moments
// about its start, then the force along the rod and the guide's normal force from the balance
// of the rod, the slider and D together.
void RodAndSliderAfterGuide(Group& g) {
  Vector* table = g.table;
  HandedOn& handed = g.handed;
  const int ip = g.last, rp = ip - 1;
  const int d = g.vecs[0], b = g.vecs[rp], c = rp == 2 ? g.vecs[1] : 0;
  const Real r = table[b].Value[0], ab = table[b].Value[1];
  const Real t = std::fabs(r) > 1e-6L ? -g.loads[rp].ms / r : 0;
  const Vec2 fc = c ? g.loads[1].f : Vec2{};
  Real along, normal;
  LengthsAtAngles(g.loads[rp].f + fc + g.loads[0].f + Normal(ab, t), ab, table[d].Value[1] + kHalfPi, along, normal);
  g.components[b][1] = static_cast<double>(t);
  g.components[b][0] = static_cast<double>(along);
  const Vec2 atA = Normal(ab, t) + Along(along, ab);  // on the rod at its end
  const Vec2 atS = -(g.loads[rp].f + atA);            // on the rod at its start, from the slider
  Store(handed.Marks(), table, b, 1, atA);
  Store(handed.Marks(), table, b, 0, atS);
  Vec2 onGuide = -atS;  // on D at its end
  if (c) {
    Store(handed.Marks(), table, c, 1, -atS);
    const Vec2 c0 = atS - fc;
    Store(handed.Marks(), table, c, 0, c0);
    onGuide = -c0;
  }
  FinishNext(g, d, onGuide, 1);
  FinishInputAfterRod(g, ip, atA, b, c);
}

// Type 1 written from its guide on: the barrel W (place 0) from its pivot to the gland G, then
// P (place 1, its length and angle unknown) from G to the pin A on the input, the vector after
// it. P's loads stand at fixed distances from G along the axis: they move with the barrel,
// whose loads they are. The rod that slides in the gland has no vector of its own, so it
// carries no load: it takes the pin's force across the axis and hands it and a couple to the
// barrel. The moments of the barrel's loads and P's about the pivot give that force; the force
// balances give the pivot's and, on P alone, the one at G. The vector before the barrel takes
// the pivot's force reversed at its end.
void RockerWithSliderAfterGuide(Group& g) {
  Vector* table = g.table;
  HandedOn& handed = g.handed;
  const int w = g.vecs[0], p = g.vecs[1];
  const Loads& onP = g.loads[1];
  const Loads& onW = g.loads[0];
  const AngleSines ap = AlphaOf(g.trig, table, p), aw = AlphaOf(g.trig, table, w);
  const Vec2 rodVec = Along(table[p].Value[0], ap), barrelVec = Along(table[w].Value[0], aw);
  const Vec2 across{-ap.s, ap.c};
  const Vec2 bodyF = onW.f + onP.f;
  const Real bodyM = onW.ms + onP.ms + PlaneCross(barrelVec, onP.f);  // about the pivot
  // From the pivot to A, and its lever along P.
  const Vec2 reach = barrelVec + rodVec;
  const Real lever = reach.x * ap.c + reach.y * ap.s;
  const Real normal = std::fabs(lever) > 1e-6L ? -bodyM / lever : 0;
  const Vec2 atA{normal * across.x, normal * across.y};  // on P at A, from the input
  const Vec2 atG = -(onP.f + atA);                       // on P at G, from the barrel
  const Vec2 pivot = -(bodyF + atA);                     // on the barrel at its start
  // The couple of the slide on the barrel: the moment of the pin's force about the gland.
  g.slideCouple[p] = {w, static_cast<double>(PlaneCross(rodVec, atA))};
  Store(handed.Marks(), table, p, 1, atA);
  Store(handed.Marks(), table, p, 0, atG);
  Store(handed.Marks(), table, w, 1, -atG);
  Store(handed.Marks(), table, w, 0, pivot);
  Real c, gamma;
  ClosingVector(-reach.x, -reach.y, c, gamma);
  const AngleSines gs = AngleSines::Of(gamma);
  g.components[w][1] = static_cast<double>(-pivot.x * gs.s + pivot.y * gs.c);
  g.components[w][0] = static_cast<double>(-(pivot.x * gs.c + pivot.y * gs.s));
  const int before = g.vecs[g.count - 1];
  if (before != g.vecs[2]) FinishNext(g, before, -pivot, 1);
  FinishInputAfterRod(g, 2, atA, p, w);
}

// Vector j of the group, its loads taken: the transverse components its place in the group
// gives, and the group's reactions once its last unknown is reached. True when the group
// is solved (the rest of the contour takes no part).
bool GroupStep(Group& g, int j) {
  const int vn = g.vecs[j];
  const Vector& v = g.table[vn];
  const Loads& l = g.loads[j];
  const Real r = v.Value[0];
  if (g.guideFirst) {
    if (j < g.last) return false;
    if (g.type == 1)
      RockerWithSliderAfterGuide(g);
    else
      RodAndSliderAfterGuide(g);
    return true;
  }
  if (j == 0 && std::fabs(r) > 1e-6L) g.components[vn][1] = static_cast<double>(-(l.mb + l.ms) / r);
  if (g.type == 1) {
    if (j == 0) return false;
    if (TurnsWith(g.table, vn, g.u)) g.w = vn;
    if (vn == g.u) g.components[g.u][1] = static_cast<double>(l.ms);
    if (vn != g.w) return false;
    RockerWithSlider(g, j);
    return true;
  }
  if (j == 1) {
    // Transverse force on the vector at its start from its moments about its end.
    g.components[vn][1] = static_cast<double>(std::fabs(r) > 1e-6L ? l.me / r : 0);
    return false;
  }
  if ((g.type == 2 || g.type == 4) && j == 2) {
    DyadOrTwoSliders(g, j);
    return true;
  }
  if (g.type == 3 && j == g.last) {
    RodAndSlider(g, j);
    return true;
  }
  return false;
}

}  // namespace

namespace {

// The entries of the bodies and the frame from the forces the groups put on each body at its
// points, as the second method has them: the groups reach a body's vectors and the frame's
// each from its own place in a contour's list, and the shares of a pin where vectors of one
// body meet, or of the frame, would follow the listing. A body some of whose entries the
// groups did not compute keeps them as they are, and so does one whose vectors share no pin
// (each entry is then the body's whole force at its point already).
void EntriesOfTheGroups(SolveContext& ctx, Dinam& modelLoads, int position, int contourCount,
                        const int32_t* contourOrder, const CONTUR* contours, Vector* table, const ContourWalk& walk) {
  EngineState& st = ctx.State();
  const MechanismReading& m = ReadRunMechanism(ctx, modelLoads, contourCount, contourOrder, contours, table, walk);
  if (m.bodies.size() < 2) return;
  const std::size_t count = m.vectors.size();
  // The entries this reads: those of the bodies whose vectors share a pin, and those the frame
  // takes reversed. It writes those of the bodies it takes whole and the frame's where it meets
  // moving bodies.
  std::vector<char> reads(2 * count, 0), frameSlot(2 * count, 0);
  for (std::size_t i = 0; i < count; ++i)
    if (m.shared[std::size_t(m.parts[std::size_t(m.vectors[i])].entries)]) reads[2 * i] = reads[2 * i + 1] = 1;
  for (const auto& [from, to] : m.frameTakes) reads[std::size_t(from)] = 1;
  for (int f : m.frameEntries) frameSlot[std::size_t(f)] = 1;
  std::vector<Vec2> entry(2 * count), loadForce(count), loads;
  std::vector<char> stored(2 * count, 0);
  std::vector<char> whole(m.shared);
  std::vector<Vec2> atPlaces(std::size_t(m.placeCount));
  for (std::size_t i = 0; i < count; ++i) {
    const int v = m.vectors[i];
    const MechanismReading::VectorPart& part = m.parts[std::size_t(v)];
    for (int end = 0; end < 2; ++end) {
      const std::size_t slot = 2 * i + std::size_t(end);
      if (!reads[slot]) continue;
      if (!st.ReactionStored[v][end]) {
        whole[std::size_t(part.entries)] = 0;
        continue;
      }
      entry[slot] = Stored(table, v, end);
      stored[slot] = 1;
      if (m.entryPlace[slot] >= 0)
        atPlaces[std::size_t(m.entryPlace[slot])] = atPlaces[std::size_t(m.entryPlace[slot])] + entry[slot];
    }
    if (part.body != MechanismReading::kFrame && m.shared[std::size_t(part.entries)])
      VisitLoads(ctx, modelLoads, position, walk, m.walkEntry[i], table,
                 [&](const PointLoad& p) { loadForce[i] = loadForce[i] + p.f; });
  }
  whole[MechanismReading::kFrame] = 0;
  // The group's entries already hold the loads a slide hands to its slider: only the own
  // loads of each vector are taken here.
  std::vector<Vec2> unused(std::size_t(m.placeCount));
  BodyForces(m, loadForce, loads, unused);
  ReadingEntries(m, std::move(atPlaces), loads, whole, entry, stored);
  for (std::size_t i = 0; i < count; ++i) {
    const int v = m.vectors[i];
    const int body = m.parts[std::size_t(v)].entries;
    for (int end = 0; end < 2; ++end) {
      const std::size_t slot = 2 * i + std::size_t(end);
      const bool rewritten = body == MechanismReading::kFrame ? frameSlot[slot] != 0 : whole[std::size_t(body)] != 0;
      if (!rewritten) continue;
      if (stored[slot])
        Store(st.ReactionStored, table, v, end, entry[slot]);
      else if (st.ReactionStored[v][end])
        st.ReactionStored[v][end] = false, table[v].LoadMag[end] = 0, table[v].LoadAlpha[end] = 0;
    }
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
  MarkDrivenVectors(ctx);
  const MovingAngles moving{st.DrivenVectors, contourCount, contourOrder, contours};

  // The groups in solving order; a contour listed again counts once.
  std::vector<GroupPlan> plans;
  const int nContours = ClampCount(contourCount, kModelContourCount);
  for (int ci = 0; ci < nContours; ++ci) {
    const CONTUR* contour = OrderedContour(ci, contourOrder, contours);
    if (!contour || std::find(contourOrder, contourOrder + ci, contourOrder[ci]) != contourOrder + ci) continue;
    GroupPlan plan;
    if (!PlanOf(*contour, ci, table, plan, &moving)) continue;
    plan.driverAfter = DriverAfterGroup(plan.type, plan.count, plan.vecs, plan.shift, ci, table, walk, st);
    plans.push_back(plan);
  }
  HandedOn handed(st.ReactionStored);
  for (int i = 0; i < int(plans.size()); ++i) {
    const GroupPlan& p = plans[i];
    // The input, and the group's links: written from the guide on, the rod and the barrel
    // before it (type 1) or the slider's vector (type 3, where there is one; the guide is the
    // frame).
    handed.AddMember(p.vecs[p.guideFirst ? p.last : 0], i);
    if (!p.guideFirst || p.v == 2 || p.type == 1) handed.AddMember(p.vecs[p.v - 1], i);
    handed.AddMember(p.vecs[p.v], i);
  }
  // From the last group back to the driver's: each group carries the loads that the
  // groups after it put on its vectors.
  for (int i = int(plans.size()) - 1; i >= 0; --i) {
    const GroupPlan& p = plans[i];
    Group g{table,  st.Trig, st.ReactionComponents, st.SlideCouples, handed, i, p.type, p.count, {}, {}, p.u, -1,
            p.last, {}};
    std::copy(p.vecs, p.vecs + p.count, g.vecs);
    g.driverAfter = p.driverAfter;
    g.guideFirst = p.guideFirst;
    g.loadsAt = [&](int place) {
      return GroupLoads(ctx, modelLoads, position, walk, walk.EntryAt(p.order, (place + p.shift) % p.count), 0, 0,
                        table);
    };
    Real x0 = 0, y0 = 0;  // the vector before, from its start to its end
    for (int j = 0; j <= p.last; ++j) {
      const Vector& v = table[g.vecs[j]];
      const AngleSines alpha = AlphaOf(st.Trig, table, g.vecs[j]);
      const Real vx = v.Value[0] * alpha.c, vy = v.Value[0] * alpha.s;
      g.loads[j] =
          GroupLoads(ctx, modelLoads, position, walk, walk.EntryAt(p.order, (j + p.shift) % p.count), x0, y0, table);
      handed.AddTo(g.vecs[j], vx, vy, x0, y0, g.loads[j]);
      if (GroupStep(g, j)) break;
      x0 = vx;
      y0 = vy;
    }
  }
  handed.Finish(table);
  EntriesOfTheGroups(ctx, modelLoads, position, contourCount, contourOrder, contours, table, walk);
}

// ---- Which reactions are computed ----------------------------------------------------------

ReactionCover ContourReactionCover(const CONTUR& contour, const Vector* table) {
  if (contour.Failure.Broken == kContourStartNotPlaced) return ReactionCover::StartNotPlaced;
  const int code = contour.TypeCode;
  if (code >= 11 && code <= 30) return ReactionCover::SpatialContour;
  if (code == 5) return ReactionCover::AngleSweep;
  GroupPlan plan;
  if (table && PlanOf(contour, 0, table, plan)) return ReactionCover::Computed;
  return ReactionCover::NoGroup;
}

namespace {

// The cover of contour `number` of a model whose contours with no placed start are
// `unplaced`: such a contour is never computed, whatever its failure record says at the time
// (a pass that gives the model's own solution back may have left it as before the solve).
ReactionCover OwnCover(const CONTUR& contour, int number, const ContourSet& unplaced, const Vector* table) {
  if (number >= 0 && number < kModelContourCount && unplaced.test(std::size_t(number)))
    return ReactionCover::StartNotPlaced;
  return ContourReactionCover(contour, table);
}

// The covers of the contours of a model. A contour whose reactions are not computed, and that
// holds a vector no computed contour holds, would change the forces of every contour of the
// mechanism joined to it (through a vector they share, vectors that turn rigidly with one
// another, a contour started at the end of a vector of another): those are not computed
// either, whatever their own cover.
class ModelCovers {
 public:
  ModelCovers(int contourCount, const int32_t* contourOrder, const CONTUR* contours, const Vector* table)
      : table_(table), unplaced_(UnplacedStartContours(contourCount, contourOrder, contours)) {
    std::vector<int> parent(kModelContourCount);
    for (int c = 0; c < kModelContourCount; ++c) parent[std::size_t(c)] = c;
    auto find = [&](int c) {
      while (parent[std::size_t(c)] != c) c = parent[std::size_t(c)] = parent[std::size_t(parent[std::size_t(c)])];
      return c;
    };
    // The contour that first holds each vector, and the body (through rigid angle links) of it.
    std::vector<int> holder(kVectorTableSize, -1);
    auto body = [&](int v) {
      for (int s = RigidAngleSource(table_[v]), steps = 0; s && steps < kVectorTableSize;
           s = RigidAngleSource(table_[s]), ++steps)
        v = s;
      return v;
    };
    auto join = [&](int v, int c) {
      if (!IsModelVector(v)) return;
      for (int key : {v, table_ ? body(v) : v}) {
        int& h = holder[std::size_t(key)];
        if (h < 0)
          h = c;
        else
          parent[std::size_t(find(h))] = find(c);
      }
    };
    const int n = ClampCount(contourCount, kModelContourCount);
    std::vector<const CONTUR*> listed;
    std::vector<int> numbers;
    for (int ci = 0; ci < n; ++ci) {
      const CONTUR* contour = OrderedContour(ci, contourOrder, contours);
      if (!contour) continue;
      const int number = contourOrder[ci];
      listed.push_back(contour);
      numbers.push_back(number);
      const int count = ClampCount(contour->VectorCount, kContourVectorMax);
      for (int k = 0; k < count; ++k) join(contour->Vectors[k], number);
      if (contour->StartMode == 1) join(contour->StartVector, number);
    }
    // A contour not computed changes the others' forces where it holds a vector of its own (its
    // loads, its joints): one whose every vector a computed contour holds (the same loop again)
    // changes nothing.
    std::bitset<kVectorTableSize> computedHold;
    for (std::size_t i = 0; i < listed.size(); ++i) {
      own_[std::size_t(numbers[i])] = OwnCover(*listed[i], numbers[i], unplaced_, table_);
      if (own_[std::size_t(numbers[i])] != ReactionCover::Computed) continue;
      const int count = ClampCount(listed[i]->VectorCount, kContourVectorMax);
      for (int k = 0; k < count; ++k)
        if (IsModelVector(listed[i]->Vectors[k])) computedHold.set(std::size_t(listed[i]->Vectors[k]));
    }
    for (std::size_t i = 0; i < listed.size(); ++i) {
      if (own_[std::size_t(numbers[i])] == ReactionCover::Computed) continue;
      const int count = ClampCount(listed[i]->VectorCount, kContourVectorMax);
      for (int k = 0; k < count; ++k)
        if (IsModelVector(listed[i]->Vectors[k]) && !computedHold.test(std::size_t(listed[i]->Vectors[k])))
          uncomputed_.set(std::size_t(find(numbers[i])));
    }
    for (int c = 0; c < kModelContourCount; ++c)
      if (uncomputed_.test(std::size_t(find(c)))) joined_.set(std::size_t(c));
  }

  ReactionCover Of(const CONTUR& contour, int number) const {
    if (number < 0 || number >= kModelContourCount) return ContourReactionCover(contour, table_);
    const ReactionCover own = own_[std::size_t(number)];
    return own == ReactionCover::Computed && joined_.test(std::size_t(number)) ? ReactionCover::JoinedToUncomputed
                                                                               : own;
  }

 private:
  const Vector* table_;
  ContourSet unplaced_, uncomputed_, joined_;
  ReactionCover own_[kModelContourCount] = {};
};

}  // namespace

ReactionCover ModelContourReactionCover(int contourCount, const int32_t* contourOrder, const CONTUR* contours,
                                        const Vector* table, int number) {
  if (number < 1 || number >= kModelContourCount) return ReactionCover::NoContour;
  return ModelCovers(contourCount, contourOrder, contours, table).Of(contours[number], number);
}

ReactionCover VectorReactionCover(int contourCount, const int32_t* contourOrder, const CONTUR* contours,
                                  const Vector* table, int vector) {
  ReactionCover first = ReactionCover::NoContour;
  if (!IsModelVector(vector)) return first;
  const ModelCovers covers(contourCount, contourOrder, contours, table);
  const int n = ClampCount(contourCount, kModelContourCount);
  for (int ci = 0; ci < n; ++ci) {
    const CONTUR* contour = OrderedContour(ci, contourOrder, contours);
    if (!contour) continue;
    const int count = ClampCount(contour->VectorCount, kContourVectorMax);
    if (std::find(contour->Vectors, contour->Vectors + count, vector) == contour->Vectors + count) continue;
    const ReactionCover cover = covers.Of(*contour, contourOrder[ci]);
    if (cover == ReactionCover::Computed) return cover;
    if (first == ReactionCover::NoContour) first = cover;
  }
  return first;
}

bool AnyReactionsComputed(int contourCount, const int32_t* contourOrder, const CONTUR* contours, const Vector* table) {
  const ModelCovers covers(contourCount, contourOrder, contours, table);
  const int n = ClampCount(contourCount, kModelContourCount);
  for (int ci = 0; ci < n; ++ci) {
    const CONTUR* contour = OrderedContour(ci, contourOrder, contours);
    if (contour && covers.Of(*contour, contourOrder[ci]) == ReactionCover::Computed) return true;
  }
  return false;
}

int ReactionCoverTextId(ReactionCover cover) {
  switch (cover) {
    case ReactionCover::Computed:
      return 0;
    case ReactionCover::SpatialContour:
      return 3800;
    case ReactionCover::AngleSweep:
      return 3801;
    case ReactionCover::NoGroup:
      return 3802;
    case ReactionCover::NoContour:
      return 3803;
    case ReactionCover::StartNotPlaced:
      return 3811;
    case ReactionCover::JoinedToUncomputed:
      return 3812;
  }
  return 0;
}

namespace {

// "Contour 2: ..." or "Contours 1, 3: ...": the numbers after the name of one or of several
// (catalogue texts `one` and `several`), then the reason.
std::string NamedNote(int language, int one, int several, const std::vector<int>& numbers, ReactionCover cover) {
  std::string line = LangText(language, numbers.size() == 1 ? one : several) + " ";
  for (std::size_t k = 0; k < numbers.size(); ++k) line += (k ? ", " : "") + std::to_string(numbers[k]);
  return line + ": " + LangText(language, ReactionCoverTextId(cover));
}

}  // namespace

std::vector<std::string> ReactionCoverNotes(int language, int contourCount, const int32_t* contourOrder,
                                            const CONTUR* contours, const Vector* table) {
  // The contours of each reason, in the order the reasons are first met.
  std::vector<std::pair<ReactionCover, std::vector<int>>> groups;
  const ModelCovers covers(contourCount, contourOrder, contours, table);
  const int n = ClampCount(contourCount, kModelContourCount);
  for (int ci = 0; ci < n; ++ci) {
    const CONTUR* contour = OrderedContour(ci, contourOrder, contours);
    if (!contour || std::find(contourOrder, contourOrder + ci, contourOrder[ci]) != contourOrder + ci) continue;
    const ReactionCover cover = covers.Of(*contour, contourOrder[ci]);
    if (cover == ReactionCover::Computed) continue;
    auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == cover; });
    if (group == groups.end()) group = groups.insert(groups.end(), {cover, {}});
    group->second.push_back(contourOrder[ci]);
  }
  std::vector<std::string> notes;
  for (const auto& [cover, numbers] : groups) notes.push_back(NamedNote(language, 3804, 3805, numbers, cover));
  return notes;
}

std::string VectorReactionCoverNote(int language, const std::vector<int>& vectors, ReactionCover cover) {
  if (cover == ReactionCover::Computed || vectors.empty()) return {};
  return NamedNote(language, 3806, 3807, vectors, cover);
}
