/*
 * Sets the starting values of the graph records and keeps their contents within the ranges that
 * table lookups rely on. Construction runs base first: each curve gets its own defaults, the set
 * adds the common settings, and a derived kind then overwrites what differs, so a value a kind
 * doesn't set comes from the level below. The remaining functions work on finished records: they
 * choose and test positions, merge curve bounds, and check or clamp the fields used as indices.
 * They keep no state outside the records passed in.
 */
#include "model/graph_records.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "model/cp1251.h"

namespace {

// Writes a letter table: the field is blank-filled, then the text (UTF-8 in the source,
// Windows-1251 in the record) goes to its start, followed by a zero when asked.
template <std::size_t N>
void PutLetters(char (&field)[N], const char* utf8, bool zeroAfter) {
  std::memset(field, ' ', N);
  const std::string text = Utf8ToCp1251(utf8);
  // The length is taken after conversion, since a sign such as № is three bytes in UTF-8 but one
  // in Windows-1251. When a zero is asked for, at most N - 1 letters are copied, so field[n] stays
  // inside the field.
  const std::size_t n = std::min(text.size(), zeroAfter ? N - 1 : N);
  std::memcpy(field, text.data(), n);
  if (zeroAfter) field[n] = '\0';
}

}  // namespace

Graf::Graf()
    : Operation(4),
      XVector(1),
      YVector(1),
      XCode(0),
      YCode(0),
      XComponent(0),
      YComponent(0),
      PrevDefined(0),
      CurDefined(0),
      Hidden(0),
      OriginX(0),
      OriginY(0),
      OffsetX(0),
      OffsetY(0),
      PrevX(0),
      CurX(0),
      PrevY(0),
      CurY(0),
      YMin(0),
      YMax(0),
      XMin(0),
      XMax(0),
      ScaleX(0),
      ScaleY(0) {}

ZAV::ZAV() : PositionsMode(0), ViewMode(0), CurveCount(1), InitFlag(1), GridAxes(5), ScaleMode(0), EqualScale(0) {
  // 40 letters, no terminating zero.
  PutLetters(Letters, "nT№r??V??W??XYZL", false);
  // Every flag starts set, so switching PositionsMode to 1 at first still selects positions 0-199.
  std::fill(std::begin(PositionSelected), std::end(PositionSelected), 1);
  std::fill(std::begin(PlotRect), std::end(PlotRect), 0);
}

ZAV_RV::ZAV_RV() {
  PutLetters(Letters, " T№R??xyzs", false);
  for (Graf& c : Curves) {
    c.Operation = 4;
    c.XVector = 1;  // hinge index
    c.YVector = 1;
    c.XCode = CurveCodePosition;
    c.YCode = 0;
    c.XComponent = 0;
    c.YComponent = 0;
    c.PrevDefined = 1;
    c.CurDefined = 1;
    c.Hidden = 0;
  }
}

Pr_n_i::Pr_n_i() : Sum1(0), Sum2(0), Sum3(0) {
  // The sums are filled at each position; they start at zero so a new record has no
  // indeterminate bytes when it is written.
  PutLetters(Letters, "N FnMnm J dmdJFyMy ", true);
  // Operation isn't set here and stays 4 from Graf().
  for (Graf& c : Curves) {
    c.XVector = 1;
    c.YVector = 1;
    c.XCode = CurveCodePosition;
    c.YCode = 0;
    c.XComponent = 0;
    c.YComponent = 0;
  }
}

Graf_Dinam_2::Graf_Dinam_2()
    : VectorNo(1),
      Component(1),
      PrevLoad(0),
      Load(0),
      PrevInertia(0),
      Inertia(0),
      ResistLoad(0),
      DriveSpeed(0),
      CycleTime(0),
      PrevCoordinate(0),
      AreaAbove(0),
      AreaBelow(0),
      FlywheelInertia(0),
      MeanSpeed(0),
      Unevenness(0),
      SteadySpeed(0) {}

Dinam_2::Dinam_2() {
  PutLetters(Letters, "N V ? m j dmdjFyMy? ? V ????W ???? ", true);
  CurveCount = 1;
}

Z_v::Z_v() : ParamVector(1), ParamComponent(0), StartPosition(0), R0(0), TableScale(0) {
  CurveCount = 3;
  ScaleMode = 1;
  GridAxes = 0;
  ViewMode = 0;
  PositionsMode = 0;
  EqualScale = 0;
  for (Graf& c : Curves) {
    c.Operation = 2;
    c.XCode = CurveCodePosition;
    // -1 lies below kCurveVectorMin: CurveFieldsFit is false for such a curve, and FitCurveFields
    // would raise the field to 1.
    c.XVector = -1;
    c.YCode = 0;
    c.YComponent = 0;
    c.YVector = 1;
    c.Hidden = 0;
  }
}

Sum_Par::Sum_Par() {
  PutLetters(OpLetters, "+-*/^      ", true);
  // CurveCount is 1 here, from ZAV(), so only Curves[0] gets operation 0; the other five keep 4.
  for (int b = 0; b < CurveCount && b < kGraphSetCurveMax; ++b) Curves[b].Operation = 0;
}

Angle::Angle() {
  for (Graf& c : Curves) {
    c.Operation = 1;
    c.XCode = 0;
    c.YCode = 0;
    c.XComponent = 0;
    c.YComponent = 1;
  }
}

bool GraphPositionSelected(const ZAV& set, int index) {
  if (set.PositionsMode == 0) return true;
  return index >= 0 && index < kGraphSetPositionFlagCount && set.PositionSelected[index] != 0;
}

void ShareCurveBounds(Graf& curve0, Graf& curve) {
  // Packed members are copied, never bound to references.
  const double ax = curve0.XMax, bx = curve.XMax, ay = curve0.YMax, by = curve.YMax;
  // All eight bounds are read before any is written. X ranges 0..5 and -2..3 both become -2..5. A
  // curve merged earlier doesn't follow when a later call widens curve 0.
  const double cx = curve0.XMin, dx = curve.XMin, cy = curve0.YMin, dy = curve.YMin;
  const double xMax = std::max(ax, bx), yMax = std::max(ay, by), xMin = std::min(cx, dx), yMin = std::min(cy, dy);
  curve0.XMax = curve.XMax = xMax;
  curve0.YMax = curve.YMax = yMax;
  curve0.XMin = curve.XMin = xMin;
  curve0.YMin = curve.YMin = yMin;
}

void SetGraphPositionFlags(ZAV& set, const int32_t* positions, int count) {
  // Clearing first makes the list replace the old selection; a count of 0 leaves nothing selected.
  // PositionsMode is untouched, and while it is 0 the flags have no effect.
  std::fill(std::begin(set.PositionSelected), std::end(set.PositionSelected), 0);
  for (int k = 0; k < count; ++k) {
    const int32_t p = positions[k];
    if (p >= 0 && p < kGraphSetPositionFlagCount) set.PositionSelected[p] = 1;
  }
}

namespace {

bool IsReactionCode(int32_t code) { return code >= CurveCodeReaction && code <= CurveCodeReactionMagnitude; }

int32_t Fit(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

// Depends on the two codes alone: neither side a reaction gives 1..500, X or both give 0..1, only
// Y gives 1..1.
void CurveXFieldRange(const Graf& curve, int32_t& lo, int32_t& hi) {
  // The X field is the X side's vector unless the X side plots a reaction; it is the hinge
  // of whichever side plots one.
  const bool xReaction = IsReactionCode(curve.XCode), yReaction = IsReactionCode(curve.YCode);
  lo = xReaction ? 0 : kCurveVectorMin;
  hi = xReaction ? kCurveHingeMax : kCurveVectorMax;
  if (yReaction && !xReaction) hi = kCurveHingeMax;  // vector and hinge at once: only 1 fits
}

bool CurveFieldsFit(const Graf& curve) {
  int32_t lo = 0, hi = 0;
  CurveXFieldRange(curve, lo, hi);
  return curve.XVector >= lo && curve.XVector <= hi && curve.YVector >= kCurveVectorMin &&
         curve.YVector <= kCurveVectorMax && curve.XComponent >= 0 && curve.XComponent <= kCurveComponentMax &&
         curve.YComponent >= 0 && curve.YComponent <= kCurveComponentMax;
}

bool FitCurveFields(Graf& curve) {
  // Past this test at least one field is out of range, so the clamping below surely changes
  // something and true is correct.
  if (CurveFieldsFit(curve)) return false;
  int32_t lo = 0, hi = 0;
  CurveXFieldRange(curve, lo, hi);
  // With XCode 5 an XVector of 7 becomes hinge 1; with XCode 0 and YCode 6 an XVector of 0 becomes
  // 1. The codes aren't altered, so the range stays valid.
  curve.XVector = Fit(curve.XVector, lo, hi);
  curve.YVector = Fit(curve.YVector, kCurveVectorMin, kCurveVectorMax);
  curve.XComponent = Fit(curve.XComponent, 0, kCurveComponentMax);
  curve.YComponent = Fit(curve.YComponent, 0, kCurveComponentMax);
  return true;
}
