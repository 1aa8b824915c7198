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

int RigidAngleSource(const Vector& v) {
  if (v.LinkSourceParam[1] != 1 || (v.LinkType[1] != LinkPlus && v.LinkType[1] != LinkMinus)) return 0;
  return IsModelVector(v.LinkSource[1]) ? v.LinkSource[1] : 0;
}

namespace {

// Whether vector w's alpha follows vector u's alpha by a link.
bool TurnsWith(const Vector* table, int w, int u) {
  return table[w].LinkSource[1] == u && table[w].LinkSourceParam[1] != kLinkParamNone;
}

// Whether a contour's unknowns make the structural group its type code names, whichever vector
// its list starts with and whichever way round it runs:
//   type 1: the unknown U (length and angle) next to a vector turning with it (a rocker with a
//           slider at U's start, or the barrel turning with U), or a vector of another contour
//           turning rigidly with U (`armed`: the rocker's arm drawn in the next loop, as a
//           shaper's lever);
//   types 2 and 4: the two unknown vectors next to one another;
//   type 3: the vector of the unknown angle (the rod) next to the vector of the unknown length
//           (the guide) or one vector (the slider's) between them, or a guide turning with the
//           rod (a cylinder written from its rod, on a pin in the barrel's slot).
// The forces themselves come from the reading of the whole mechanism, which takes its groups
// from the bodies and joints, not from this list.
bool FormsGroup(const CONTUR& contour, const Vector* table, const std::bitset<kVectorTableSize>* armed) {
  // A contour the solve did not compute for its start has no place to take loads at.
  if (contour.Failure.Broken == kContourStartNotPlaced) return false;
  const int type = contour.TypeCode;
  if (type < 1 || type > 4) return false;
  const int n = ClampCount(contour.VectorCount, kContourVectorMax);
  if (n < 3) return false;
  for (int j = 0; j < n; ++j)
    if (!IsModelVector(contour.Vectors[j])) return false;
  // The fewest places between vectors x and y around the loop; 0 when one is not in it.
  const auto apart = [&](int x, int y) {
    int least = 0;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        if (i != j && contour.Vectors[i] == x && contour.Vectors[j] == y) {
          const int d = std::min((j - i + n) % n, (i - j + n) % n);
          least = least ? std::min(least, d) : d;
        }
    return least;
  };
  if (type == 1) {
    const int u = UnknownVectorAt(contour, 0);
    if (armed && IsModelVector(u) && armed->test(std::size_t(u))) return true;
    for (int i = 0; i < n; ++i)
      if (contour.Vectors[i] != u && TurnsWith(table, contour.Vectors[i], u) && apart(u, contour.Vectors[i]) == 1)
        return true;
    return false;
  }
  if (type == 3) {
    const int rod = UnknownVectorOfKind(contour, 1), guide = UnknownVectorOfKind(contour, 0);
    if (rod == guide || !IsModelVector(rod) || !IsModelVector(guide)) return false;
    const int d = apart(rod, guide);
    return TurnsWith(table, guide, rod) || d == 1 || (d == 2 && n >= 4);
  }
  const int x = UnknownVectorAt(contour, 0), y = UnknownVectorAt(contour, 1);
  return x != y && apart(x, y) == 1;
}

}  // namespace

// ---- Which reactions are computed ----------------------------------------------------------

ReactionCover ContourReactionCover(const CONTUR& contour, const Vector* table,
                                   const std::bitset<kVectorTableSize>* armed) {
  if (contour.Failure.Broken == kContourStartNotPlaced) return ReactionCover::StartNotPlaced;
  const int code = contour.TypeCode;
  if (code >= 11 && code <= 30) return ReactionCover::SpatialContour;
  if (code == 5) return ReactionCover::AngleSweep;
  if (table && FormsGroup(contour, table, armed)) return ReactionCover::Computed;
  return ReactionCover::NoGroup;
}

namespace {

// The cover of contour `number` of a model whose contours with no placed start are
// `unplaced`: such a contour is never computed, whatever its failure record says at the time
// (a pass that gives the model's own solution back may have left it as before the solve).
ReactionCover OwnCover(const CONTUR& contour, int number, const ContourSet& unplaced, const Vector* table,
                       const std::bitset<kVectorTableSize>& armed) {
  if (number >= 0 && number < kModelContourCount && unplaced.test(std::size_t(number)))
    return ReactionCover::StartNotPlaced;
  return ContourReactionCover(contour, table, &armed);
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
    // The vectors with which a vector of another contour turns rigidly.
    const auto holds = [](const CONTUR& c, int v) {
      const int* end = c.Vectors + ClampCount(c.VectorCount, kContourVectorMax);
      return std::find(c.Vectors, end, v) != end;
    };
    std::bitset<kVectorTableSize> armed;
    for (std::size_t i = 0; i < listed.size() && table_; ++i)
      for (int k = 0; k < ClampCount(listed[i]->VectorCount, kContourVectorMax); ++k) {
        const int w = listed[i]->Vectors[k];
        const int source = IsModelVector(w) ? RigidAngleSource(table_[w]) : 0;
        for (std::size_t j = 0; j < listed.size() && source; ++j)
          if (j != i && holds(*listed[j], source)) armed.set(std::size_t(source));
      }
    std::bitset<kVectorTableSize> computedHold;
    for (std::size_t i = 0; i < listed.size(); ++i) {
      own_[std::size_t(numbers[i])] = OwnCover(*listed[i], numbers[i], unplaced_, table_, armed);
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
// "Contours 1, 3" (catalogue texts `one` and `several`, then the numbers).
std::string Named(int language, int one, int several, const std::vector<int>& numbers) {
  std::string line = LangText(language, numbers.size() == 1 ? one : several) + " ";
  for (std::size_t k = 0; k < numbers.size(); ++k) line += (k ? ", " : "") + std::to_string(numbers[k]);
  return line;
}

std::string NamedNote(int language, int one, int several, const std::vector<int>& numbers, ReactionCover cover) {
  return Named(language, one, several, numbers) + ": " + LangText(language, ReactionCoverTextId(cover));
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

std::vector<int> ReducedLoadsUncomputedBy(int contourCount, const int32_t* contourOrder, const CONTUR* contours,
                                          const Vector* table, const Dinam& loads) {
  std::vector<int> numbers;
  const ContourSet unplaced = UnplacedStartContours(contourCount, contourOrder, contours);
  if (unplaced.none()) return numbers;
  std::bitset<kVectorTableSize> loaded, placedHold;
  for (int k = 0; k < ClampCount(loads.ForceCount, kLoadRecordCount); ++k)
    if (IsModelVector(loads.Forces[k].ApplVector)) loaded.set(std::size_t(loads.Forces[k].ApplVector));
  for (int k = 0; k < ClampCount(loads.MomentCount, kLoadRecordCount); ++k)
    if (IsModelVector(loads.Moments[k].ApplVector)) loaded.set(std::size_t(loads.Moments[k].ApplVector));
  const int n = ClampCount(contourCount, kModelContourCount);
  for (int ci = 0; ci < n; ++ci) {
    const CONTUR* c = OrderedContour(ci, contourOrder, contours);
    if (!c || unplaced.test(std::size_t(contourOrder[ci]))) continue;
    for (int k = 0; k < ClampCount(c->VectorCount, kContourVectorMax); ++k)
      if (IsModelVector(c->Vectors[k])) placedHold.set(std::size_t(c->Vectors[k]));
  }
  for (int ci = 0; ci < n; ++ci) {
    const CONTUR* c = OrderedContour(ci, contourOrder, contours);
    const int number = contourOrder[ci];
    if (!c || !unplaced.test(std::size_t(number)) || std::find(numbers.begin(), numbers.end(), number) != numbers.end())
      continue;
    for (int k = 0; k < ClampCount(c->VectorCount, kContourVectorMax); ++k) {
      const int v = c->Vectors[k];
      if (!IsModelVector(v) || placedHold.test(std::size_t(v))) continue;
      const Mass& mass = table[v].MassProps;
      bool heavy = mass.Inertia[2] != 0;
      for (int q = 0; q < std::clamp<int>(mass.CentreCount, 0, 2); ++q) heavy = heavy || mass.Masses[q] > 1e-6;
      if (heavy || loaded.test(std::size_t(v))) {
        numbers.push_back(number);
        break;
      }
    }
  }
  return numbers;
}

std::string ReducedLoadsCoverNote(int language, const std::vector<int>& contours) {
  return contours.empty() ? std::string() : Named(language, 3804, 3805, contours) + ": " + LangText(language, 3813);
}
