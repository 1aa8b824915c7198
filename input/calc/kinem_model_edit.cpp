/*
 * Works directly on the model, contour and vector records and on typed text, keeping no state
 * between calls. Text readers report a refusal through their result and an optional message, and
 * assign the output only on success. List edits limit the stored count to the array size before
 * using it and keep the entries contiguous. The drawing part turns a mouse band into a vector by
 * handing a small three-vector contour to the planar solver, so its angles follow that solver's
 * conventions.
 */
#include "input/calc/kinem_model_edit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/planar_solvers.h"
#include "model/clamp_count.h"
#include "model/pi.h"
#include "model/text_utils.h"
#include "model/units.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

// Text numbers that ParamMarks passes to LangText for its three kinds of mark.
constexpr int kFunctionMark = 23082;
constexpr int kLinkMark = 2103;
constexpr int kArgumentMark = 23081;

}  // namespace

// ---- texts ------------------------------------------------------------------------------

std::string ContourModuleText(int typeCode, int language) {
  if (typeCode == 0) return LangText(language, 230603);
  std::string text = LangText(language, 230604);
  // Code 3 ends in " PL3" and code 12 in " PR2".
  if (typeCode >= 1 && typeCode <= 9) return text + " PL" + std::to_string(typeCode);
  text += " PR" + std::to_string(typeCode - 10);
  if (typeCode >= 24 && typeCode <= 27) text += LangText(language, 230605);
  return text;
}

bool TypeCodeHasVariant(int typeCode) {
  return (typeCode >= 3 && typeCode <= 10) || (typeCode >= 13 && typeCode <= 20) || typeCode >= 22;
}

void VariantRowLabels(int item, int switchPos1, int language, std::string& first, std::string& second) {
  const std::string branch1 = LangText(language, 230607), branch2 = LangText(language, 230608);
  const std::string upTo = LangText(language, 230609);
  // Only the branch names change places; the first label still starts at 0 and the second at
  // switchPos1 + 1.
  const bool swapped = item == 3 || item == 5;
  // Widened before adding 1, so the largest int cannot overflow.
  const std::string next = std::to_string(static_cast<long long>(switchPos1) + 1);
  first = (swapped ? branch2 : branch1) + "0" + upTo;
  second = (swapped ? branch1 : branch2) + next + upTo;
}

std::array<std::string, 3> ParamMarks(const MODEL& model, const CONTUR& contour, const Vector* table, int vector,
                                      bool rowRewrite, int language) {
  std::array<std::string, 3> marks;
  const int columns = model.Tip_Mod != 0 ? 3 : 2;
  auto mark = [&](int param, int id) {
    // Later calls overwrite earlier ones, so the order below (function, link, argument) sets which
    // mark wins. A parameter without a grid column is ignored.
    if (param >= 0 && param < columns) marks[param] = LangText(language, id);
  };
  // A row rewrite checks two slots in a planar model and three in a spatial one, never beyond the
  // array.
  const int functionSlots =
      rowRewrite ? std::min(kUnknownSlotCount, 2 + (model.Tip_Mod != 0 ? 1 : 0)) : kUnknownSlotCount;
  const bool known = InVectorTable(vector);
  for (int j = 0; j < kUnknownSlotCount; ++j) {
    if (j < functionSlots && contour.UnknownVector[j] == vector && contour.UnknownKind[j] < kUnknownKindNone)
      mark(contour.UnknownKind[j], kFunctionMark);
    // known has to come first: it keeps a number outside the vector table from being used as an
    // index.
    if (known && table[vector].LinkSourceParam[j] != kLinkParamNone && (rowRewrite || table[vector].LinkType[j] != 9))
      mark(j, kLinkMark);
  }
  const int args = ClampCount(model.ArgCount, kModelArgCount);
  for (int k = 0; k < args; ++k)
    if (model.Args[k].VectorNo == vector) mark(model.Args[k].ParamKind, kArgumentMark);
  return marks;
}

bool ParamIsDriven(const MODEL& model, const CONTUR& contour, const Vector* table, int vector, int p,
                   int functionSlots) {
  for (int j = 0; j < std::min(functionSlots, kUnknownSlotCount); ++j)
    if (contour.UnknownVector[j] == vector && contour.UnknownKind[j] == p) return true;
  // p indexes the link array here, so it must be one of the vector's parameters. Links of type 9
  // count too, although a full reload leaves them unmarked.
  if (InVectorTable(vector) && table[vector].LinkSourceParam[p] != kLinkParamNone) return true;
  const int args = ClampCount(model.ArgCount, kModelArgCount);
  for (int k = 0; k < args; ++k)
    if (model.Args[k].VectorNo == vector && model.Args[k].ParamKind == p) return true;
  return false;
}

std::string LinkSourceLetter(int param, int language) {
  return IsVectorParam(param) ? ParamLetter(param, language) : LangText(language, 230904);
}

int NextLinkSourceParam(int current, int spatial) {
  int next = current >= kLinkParamNone ? 0 : current + 1;
  // A planar model has no beta, so the cycle runs 0, 1, none, 0.
  if (spatial == 0 && next == 2) next = kLinkParamNone;
  // A stored value below -1 would still be negative after the step, so it restarts at 0.
  return next < 0 ? 0 : next;
}

int NextLinkType(int current) { return current >= 9 || current < 0 ? 0 : current + 1; }

bool LinkValueHasUnit(int type) { return type == 0 || type == 1 || type == 8 || type == 9; }

std::string PlainNumberText(double value) { return DisplayNumberText(value, std::chars_format::general, 15); }

std::string ScaleText(double pixelsPerMetre, char separator) {
  const double a = std::fabs(pixelsPerMetre);
  // 807.44 shows as "807.4" and 12500.4 as "12500". Four digits in the general form would turn the
  // second into an exponent, hence the fixed form from 1000; from 1e9 on the general form is used
  // again.
  return a >= 1000 && a < 1e9 ? DisplayNumberText(pixelsPerMetre, std::chars_format::fixed, 0, separator)
                              : DisplayNumberText(pixelsPerMetre, std::chars_format::general, 4, separator);
}

// ---- typed values ----------------------------------------------------------------------

bool ReadTypedNumber(const std::string& text, double& value, int language, std::string* error) {
  try {
    // ParseNumber throws before the assignment, so a refused text leaves value as it was.
    value = ParseNumber(text, language);
    return true;
  } catch (const ConversionError& e) {
    if (error) *error = e.what();
    return false;
  }
}

bool ReadTypedInteger(const std::string& text, int& value, int language, std::string* error) {
  double number = 0;
  if (!ReadTypedNumber(text, number, language, error)) return false;
  // Truncated before the range test, so 2147483647.9 is accepted as 2147483647 and only a whole
  // part outside the range is refused.
  number = std::trunc(number);
  if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) {
    if (error) *error = LangText(language, ProgramMessage::OutOfIntegerRange, {text});
    return false;
  }
  value = static_cast<int>(number);
  return true;
}

bool ReadVectorNumber(const std::string& text, int& vector, std::string* error, int language) {
  double number = 0;
  if (!ReadTypedNumber(text, number, language, error)) return false;
  number = std::trunc(number);
  // The test is made on the double, before the cast, so a huge number is refused instead of
  // overflowing int. Truncation comes first: 12.7 means vector 12.
  if (!InVectorTable(number)) {
    if (error)
      *error =
          LangText(language, ProgramMessage::ValueOutside,
                   {LangText(language, ProgramMessage::WhatVectorNumber), text, "0", std::to_string(kMaxVectorNumber)});
    return false;
  }
  vector = static_cast<int>(number);
  return true;
}

bool CommitParamText(const std::string& text, double factor, double& value, int language, std::string* error) {
  // A lone sign holds no number to parse, so it is settled before the reader sees it.
  if (text == "-" || text == "+") {
    value = 0;
    return true;
  }
  // Marks such as those of ParamMarks may stand in the cell; they count as success and leave the
  // value alone.
  if (text.empty() || std::string_view("0123456789.,-+").find(text[0]) == std::string_view::npos) return true;
  double number = 0;
  if (!ReadTypedNumber(text, number, language, error)) return false;
  // The display factor is undone: "250" with factor 1000 stores 0.25, so factor must not be zero.
  value = number / factor;
  return true;
}

// ---- the vector list of a contour ---------------------------------------------------------

bool InsertContourVector(CONTUR& contour, int after, int vector) {
  const int n = ClampCount(contour.VectorCount, kContourVectorMax);
  // after must name an existing entry, so an empty list cannot get its first vector here.
  if (n >= kContourVectorMax || after < 0 || after >= n) return false;
  // Runs from the end so that no entry is overwritten before it has moved. Inserting 5 after
  // position 0 of 4, 7, 9 gives 4, 5, 7, 9.
  for (int k = n; k > after + 1; --k) contour.Vectors[k] = contour.Vectors[k - 1];
  contour.Vectors[after + 1] = vector;
  contour.VectorCount = n + 1;
  return true;
}

bool RemoveContourVector(CONTUR& contour, int index) {
  const int n = ClampCount(contour.VectorCount, kContourVectorMax);
  if (n <= 1 || index < 0 || index >= n) return false;
  // Removing index 0 from 4, 7, 9 leaves 7, 9 and a zeroed third slot, with the count at 2.
  for (int k = index; k < n - 1; ++k) contour.Vectors[k] = contour.Vectors[k + 1];
  contour.Vectors[n - 1] = 0;
  contour.VectorCount = n - 1;
  return true;
}

bool SwapContourVectors(CONTUR& contour, int i, int j) {
  const int n = ClampCount(contour.VectorCount, kContourVectorMax);
  // Equal positions are accepted and change nothing.
  if (i < 0 || j < 0 || i >= n || j >= n) return false;
  std::swap(contour.Vectors[i], contour.Vectors[j]);
  return true;
}

// ---- the draft mode -----------------------------------------------------------------------

bool DraftBandVector(const DraftBand& band, double scale, int action, bool reverse, double& r, double& alpha) {
  const int x0 = band.x0, y0 = band.y0, x1 = band.x1, y1 = band.y1;
  // The negated comparison also refuses a NaN scale, and the last test an infinite one, before
  // either reaches the divisions.
  if ((x0 == x1 && y0 == y1) || !(scale > 1e-12) || !std::isfinite(scale)) return false;
  // Pixel rows grow downwards and model y upwards, hence y0 - y1.
  const double dx = (x1 - x0) / scale, dy = (y0 - y1) / scale;
  // The band closed as a contour of three: the unknown first vector and two known ones along
  // the axes; the unknown is minus the band (creating) or the band itself (adding).
  const double a = action == kDraftCreating ? dx : -dx;
  // The three vectors must sum to zero, so the signs chosen here decide which way the unknown
  // points. A band 50 pixels to the right at scale 100 gives r = 0.5 in both modes; the angle ends
  // at 2 pi when creating, after the added pi, and at 0 when adding.
  const double b = action == kDraftCreating ? dy : -dy;
  Vector aux[3];
  aux[1].Value[0] = a;
  aux[1].Value[1] = 0;
  aux[2].Value[0] = b;
  aux[2].Value[1] = kHalfPi;
  const int32_t list[3] = {0, 1, 2};
  // Entry 0 of the list is the unknown; its length and angle are written back into aux[0].
  SolveContourOneVector(3, list, 0, aux);
  r = aux[0].Value[0];
  alpha = aux[0].Value[1];
  if (action == kDraftCreating) alpha += kPi;
  if (reverse) alpha += kPi;
  return true;
}

int DraftReverseFrom(const CONTUR& contour, int spatial) {
  const int n = ClampCount(contour.VectorCount, kContourVectorMax);
  const int slotCount = spatial != 0 ? 2 : 1;
  int last = -1;
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < slotCount; ++j)
      if (contour.Vectors[k] == contour.UnknownVector[j]) last = k;
  return last >= 0 ? last : n;
}

NewContourRefusal CheckNewContour(const MODEL& model) {
  const int count = ClampCount(model.ContourCount, kModelContourCount);
  if (count >= kModelContourCount) return NewContourRefusal::ListFull;
  // Only the last contour in the order is looked at; count > 0 keeps the index from becoming -1.
  if (count > 0 && model.ContourOrder[count - 1] >= kMaxContourNumber) return NewContourRefusal::LastIs49;
  return NewContourRefusal::None;
}

// ---- the displayed position ---------------------------------------------------------------

int ClampPosition(int position, int count) { return std::clamp(position, 0, std::max(0, count - 1)); }

int StepPosition(int position, int count, int step) {
  // With no positions last is 0, so every step gives 0.
  const int last = std::max(0, count - 1);
  long long p = position;
  if (step < 0)
    p = p <= 0 ? last : p - 1;
  else
    p = p >= last ? 0 : p + 1;
  // Handles a start beyond the end: with 12 positions, a step back from 40 gives 39, which is cut
  // to 11.
  return static_cast<int>(std::clamp<long long>(p, 0, last));
}
