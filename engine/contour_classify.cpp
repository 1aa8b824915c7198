#include "engine/contour_classify.h"

#include <initializer_list>

namespace {

bool In(int k, std::initializer_list<int> set) {
  for (int v : set)
    if (v == k) return true;
  return false;
}

}  // namespace

void ClassifyContour(CONTUR& contour, int spatial) {
  contour.TypeCode = 0;
  // Kind code: the kinds of the used slots as decimal digits (a leading r leaves no digit).
  int n = 0;
  int k = 0;
  for (int s = 0; s < kUnknownSlotCount; ++s) {
    const int kind = contour.UnknownKind[s];
    if (kind == kUnknownKindNone) continue;
    ++n;
    // Kinds outside 0-3 make the code match no rule; keep it bounded all the same.
    k = (kind < 0 || kind > 9) ? -1000 : (k < 0 ? k : 10 * k + kind);
  }
  if (n < 2) return;

  int count = contour.VectorCount;
  if (count < 0) count = 0;
  if (count > kContourVectorMax) count = kContourVectorMax;
  int pairs = 0;
  for (int i = 0; i < count; ++i)
    for (int s = 0; s < kUnknownSlotCount; ++s)
      if (contour.UnknownKind[s] != kUnknownKindNone && contour.Vectors[i] == contour.UnknownVector[s]) ++pairs;
  if (pairs == 0) return;

  const int32_t* uv = contour.UnknownVector;
  const int32_t* uk = contour.UnknownKind;
  int code = 0;
  // Whether the first two slots share a vector (1) or not (2); only two unknowns ask.
  int same = 2;
  if (n == 2) {
    same = uv[0] == uv[1] ? 1 : 2;
    if (k == 1 || k == 10) code = same == 1 ? 1 : 3;
    if (k == 0) code = same == 2 ? 2 : 0;
    if (k == 11) code = same == 2 ? 4 : 0;
  } else if (!spatial && k == 111) {
    code = 5;
  }
  contour.TypeCode = code;
  if (!spatial || code != 0) return;

  if (uv[0] == uv[1] && uv[1] == uv[2]) {
    same = 1;
    if (uk[1] == uk[0] || uk[1] == uk[2]) return;
  } else if (uv[0] != uv[1] && uv[1] != uv[2] && uv[0] != uv[2]) {
    same = 3;
  }
  if (k == 0)
    code = 21;
  else if (k == 111)
    code = 26;
  else if (k == 222)
    code = 30;
  else if (In(k, {12, 21, 102, 120, 201, 210})) {
    if (same == 1)
      code = 11;
    else if (same == 3)
      code = 25;
    else {
      // The slot whose two other slots share one vector decides.
      for (int s = 0; s < 3; ++s) {
        const int o1 = (s + 1) % 3, o2 = (s + 2) % 3;
        if (uv[o1] == uv[o2]) {
          code = uk[s] == 0 ? 18 : uk[s] == 1 ? 16 : uk[s] == 2 ? 14 : 0;
          break;
        }
      }
    }
  } else if (In(k, {1, 10, 100}))
    code = same == 2 ? 12 : same == 3 ? 22 : 0;
  else if (In(k, {11, 101, 110}))
    code = same == 2 ? 13 : same == 3 ? 24 : 0;
  else if (In(k, {2, 20, 200}))
    code = same == 2 ? 15 : same == 3 ? 23 : 0;
  else if (In(k, {22, 202, 220}))
    code = same == 2 ? 17 : same == 3 ? 28 : 0;
  else if (In(k, {122, 212, 221}))
    code = same == 2 ? 20 : same == 3 ? 29 : 0;
  else if (In(k, {112, 121, 211}))
    code = same == 2 ? 19 : same == 3 ? 27 : 0;
  contour.TypeCode = code;
}
