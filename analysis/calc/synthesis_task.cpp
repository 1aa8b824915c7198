// The synthesis task, its file "<stem>.sin", its checks and its preparation for a run.
// Nothing here solves the model or includes Qt, so the file's reader stands alone (fuzz/).
#include "analysis/calc/synthesis.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "analysis/calc/analyz_par.h"
#include "model/cp1251.h"
#include "model/graph_records.h"
#include "model/series.h"
#include "model/units.h"
#include "model/vector_record.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

// The most values one parameter may take: five nested loops of this many already exceed
// any run a user could wait for.
constexpr double kMaxCount = 1e6;

// Builds the refusal by nesting one text in another: `what` is filled with the index, then goes
// into ValueOutside with the value and both bounds. Both bounds are admissible values, and callers
// pass the index counted from 1.
std::string Outside(int lang, ProgramMessage what, int index, int value, int lo, int hi) {
  return LangText(
      lang, ProgramMessage::ValueOutside,
      {LangText(lang, what, {std::to_string(index)}), std::to_string(value), std::to_string(lo), std::to_string(hi)});
}

// Whether kind `k` of the table of model quantities (parameters 1-12, criteria 1-9) reads
// a vector, and the range of its element index.
bool QuantityReadsVector(int k) { return (k >= 1 && k <= 7) || (k >= 10 && k <= 12); }
// A result of -1 means the kind has no element range here, so the caller skips the test. Criteria
// 10 and 11 also get -1 and have their ranges set in CheckSynthesisTask.
int QuantityElementMax(int k) { return k >= 4 && k <= 6 ? 1 : (k == 8 || k == 9 ? 3 : -1); }

}  // namespace

// Folders are cut off before the dot is looked for, so a dot in a folder name cannot shorten the
// result. Only the last extension goes: "a/b.c/crank.v2.sin" gives "crank.v2", and a name without
// a dot stays whole.
std::string SynthesisStemOf(const std::string& chosen) {
  const std::size_t sep = chosen.find_last_of("/\\");
  std::string name = sep == std::string::npos ? chosen : chosen.substr(sep + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.resize(dot);
  return name;
}

SynthesisFileRec TaskToSynthesisFile(const SynthesisTask& task) {
  SynthesisFileRec rec;
  // The record is written out as raw bytes, so all of it gets a defined value before the fields
  // are set, including the title's tail.
  std::memset(&rec, 0, sizeof rec);
  SetFixedText(rec.Title, task.Title);
  rec.Method = task.Method;
  for (int i = 0; i < kSynParamCount; ++i) {
    const SynParam& p = task.Params[i];
    // The initializer is positional and must follow the field order of SynthesisParamRec. From, To
    // and Discreteness go out as entered, in display units; the working values are not stored.
    rec.Params[i] = SynthesisParamRec{p.Kind, p.VectorNo, p.ElementNo, p.From, p.To, p.StepMode, p.Discreteness};
  }
  for (int j = 0; j < kSynCriterionCount; ++j) {
    const SynCriterion& c = task.Criteria[j];
    rec.Criteria[j] = SynthesisCriterionRec{c.Kind, c.VectorNo, c.ElementNo, c.From, c.To};
  }
  rec.SeekMaximum = task.SeekMaximum;
  rec.ByModulus = task.ByModulus;
  rec.Absolute = task.Absolute;
  rec.ExtremeOfMaximum = task.ExtremeOfMaximum;
  return rec;
}

void SynthesisFileToTask(const SynthesisFileRec& read, std::size_t size, SynthesisTask& task) {
  // The fields the file does not reach keep the task's values.
  SynthesisFileRec rec = TaskToSynthesisFile(task);
  // Overlays only the bytes that were read on a record made from the task. With size 300 the
  // title, the method and the first parameter (bytes 260-299) come from the file, and everything
  // later keeps the task's value. The working values are left alone, so the task needs
  // PrepareSynthesisTask again before a run.
  std::memcpy(&rec, &read, std::min(size, sizeof rec));
  task.Title = GetFixedText(rec.Title);
  task.Method = rec.Method;
  for (int i = 0; i < kSynParamCount; ++i) {
    SynParam& p = task.Params[i];
    const SynthesisParamRec& r = rec.Params[i];
    p.Kind = r.Kind;
    p.VectorNo = r.VectorNo;
    p.ElementNo = r.ElementNo;
    p.From = r.From;
    p.To = r.To;
    p.StepMode = r.StepMode;
    p.Discreteness = r.Discreteness;
  }
  for (int j = 0; j < kSynCriterionCount; ++j) {
    SynCriterion& c = task.Criteria[j];
    const SynthesisCriterionRec& r = rec.Criteria[j];
    c.Kind = r.Kind;
    c.VectorNo = r.VectorNo;
    c.ElementNo = r.ElementNo;
    c.From = r.From;
    c.To = r.To;
  }
  task.SeekMaximum = rec.SeekMaximum;
  task.ByModulus = rec.ByModulus;
  task.Absolute = rec.Absolute;
  task.ExtremeOfMaximum = rec.ExtremeOfMaximum;
}

bool WriteSynthesisFile(SeriesStore& store, const std::string& name, const SynthesisTask& task, int language,
                        std::string* error) {
  const SynthesisFileRec rec = TaskToSynthesisFile(task);
  // The explicit length matters: the record contains zero bytes, at which a plain C string would
  // end.
  return WriteStoreFile(store, name, std::string(reinterpret_cast<const char*>(&rec), sizeof rec), language, error);
}

std::optional<std::size_t> ReadSynthesisFile(const SeriesStore& store, const std::string& name, SynthesisTask& task) {
  std::string bytes;
  // Leaves the task untouched on failure. An empty file is a different case: it returns 0.
  if (!store.FileBytes(name, bytes)) return std::nullopt;
  SynthesisFileRec rec;
  std::memset(&rec, 0, sizeof rec);
  const std::size_t got = std::min(bytes.size(), sizeof rec);
  std::memcpy(&rec, bytes.data(), got);
  // Passing `got` rather than the record size keeps the zeroed tail of a short file from
  // overwriting the task's values.
  SynthesisFileToTask(rec, got, task);
  return got;
}

// Factors convert base units to display units by multiplication, which is why PrepareSynthesisTask
// divides by them.
double SynParamFactor(const ED_IZM& u, int kind) {
  switch (kind) {
    case 1:
    case 5:
    case 10:
      return LengthUnitFactor(u);
    case 2:
    case 3:
    case 6:
    case 11:
    case 12:
      return AngleUnitFactor(u);
    case 4:
      return MassUnitFactor(u);
    case 7:
      return InertiaUnitFactor(u);
    case 8:
      return ForceUnitFactor(u);
    case 9:
      return MomentUnitFactor(u);
    default:
      return 1.0;
  }
}

// Kinds 1-9 agree with SynParamFactor, but from 10 on the numbering means other quantities, so the
// two tables cannot be merged: kind 10 is a length there and has factor 1 here.
double SynCriterionFactor(const ED_IZM& u, int kind) {
  switch (kind) {
    case 1:
    case 5:
    case 12:
    case 13:
      return LengthUnitFactor(u);
    case 2:
    case 3:
    case 6:
      return AngleUnitFactor(u);
    case 4:
      return MassUnitFactor(u);
    case 7:
      return InertiaUnitFactor(u);
    case 8:
    case 11:
      return ForceUnitFactor(u);
    case 9:
      return MomentUnitFactor(u);
    default:
      return 1.0;
  }
}

// Works through the parameters in order and stops at the first refusal. By then the earlier ones
// already hold new working values while the criteria counts are still the old ones, so a refused
// task must not be run.
bool PrepareSynthesisTask(SynthesisTask& task, const ED_IZM& units, int lang, std::string* error) {
  auto refuse = [&](std::string text) {
    if (error) *error = std::move(text);
    return false;
  };
  for (int i = 0; i < kSynParamCount; ++i) {
    SynParam& p = task.Params[i];
    const std::string no = std::to_string(i + 1);
    p.Factor = SynParamFactor(units, p.Kind);
    // The factor is a divisor below, so zero, infinity and NaN are replaced by 1.
    if (p.Factor == 0 || !std::isfinite(p.Factor)) p.Factor = 1;
    p.Start = p.From;
    p.End = p.To;
    // A count of 1 keeps an unused row neutral in the product of SynthesisCombinationCount.
    if (p.Kind == 0) {
      p.Count = 1;
      p.Step = 0;
    } else if (p.StepMode == 0) {
      const double n = std::trunc(p.Discreteness);
      // Written as a negation so that NaN is refused too.
      if (!(n >= 0))
        return refuse(LangText(lang, ProgramMessage::SynCountNegative, {no, DisplayGeneralText(p.Discreteness)}));
      if (n + 1 > kMaxCount)
        return refuse(LangText(lang, ProgramMessage::SynCountTooLarge, {no, DisplayGeneralText(n + 1)}));
      // The limit was tested on the double, so the cast cannot overflow. From 0, To 10 and
      // Discreteness 4 give Count 5 and Step 2; Discreteness 0 gives Count 1 and a step as wide as
      // the range.
      p.Count = static_cast<int>(n) + 1;
      p.Step = (p.To - p.From) / (n + 1);
    } else {
      if (!(p.Discreteness > 0))
        return refuse(LangText(lang, ProgramMessage::SynStepNotPositive, {no, DisplayGeneralText(p.Discreteness)}));
      // Counts the whole steps that fit, in display units and without regard to direction. From
      // 10, To 0 and a step of 3 give whole = 3, Count 5 and Step -3.
      const double whole = std::trunc(std::fabs(p.To - p.From) / p.Discreteness);
      if (!(whole + 2 <= kMaxCount))
        return refuse(LangText(lang, ProgramMessage::SynCountTooLarge, {no, DisplayGeneralText(whole + 2)}));
      p.Count = static_cast<int>(whole) + 2;
      p.Step = p.To - p.From < 0 ? -p.Discreteness : p.Discreteness;
    }
    // Conversion comes last because the counts and steps above are worked out from display values.
    p.Start /= p.Factor;
    p.End /= p.Factor;
    p.Step /= p.Factor;
  }
  // Reset first, since the same task may be prepared repeatedly.
  task.CountedCriteria = task.DynamicCriteria = 0;
  for (SynCriterion& c : task.Criteria) {
    c.Factor = SynCriterionFactor(units, c.Kind);
    if (c.Factor == 0 || !std::isfinite(c.Factor)) c.Factor = 1;
    // Every criterion in use is tested at every position, so every one is counted.
    if (c.Kind >= 1 && c.Kind < kSynCriterionKindCount) ++task.CountedCriteria;
    // Dynamic criteria are a subset of the counted ones: kinds 3, 9 and 0 give two counted and one
    // dynamic.
    if (c.Kind >= 9 && c.Kind < kSynCriterionKindCount) ++task.DynamicCriteria;
    c.Low = c.From / c.Factor;
    c.High = c.To / c.Factor;
  }
  return true;
}

int64_t SynthesisCombinationCount(const SynthesisTask& task) {
  // Five counts of up to a million each exceed 64 bits: such a product stops at the largest.
  constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();
  int64_t total = 1;
  for (const SynParam& p : task.Params) {
    const int64_t count = std::max(1, p.Count);
    // Dividing before multiplying detects overflow without causing it, and the floor of 1 on the
    // count rules out division by zero. With five counts of 1000000 the total reaches 10^18 after
    // three; the fourth would exceed the limit, so the total becomes kLargest and stays there.
    total = total > kLargest / count ? kLargest : total * count;
  }
  return total;
}

// Reports only the first offence, parameters before criteria. It reads the entered fields alone,
// not the working values.
std::string CheckSynthesisTask(const SynthesisTask& task, int lang) {
  for (int i = 0; i < kSynParamCount; ++i) {
    const SynParam& p = task.Params[i];
    if (p.Kind < 0 || p.Kind >= kSynParamKindCount)
      return Outside(lang, ProgramMessage::WhatAnalysisKind, i + 1, p.Kind, 0, kSynParamKindCount - 1);
    // Kinds 8 and 9 address a curve by ElementNo, so their VectorNo is not checked.
    if (QuantityReadsVector(p.Kind) && !IsModelVector(p.VectorNo))
      return Outside(lang, ProgramMessage::WhatSynParamVector, i + 1, p.VectorNo, 1, kMaxVectorNumber);
    const int emax = QuantityElementMax(p.Kind);
    if (emax >= 0 && (p.ElementNo < 0 || p.ElementNo > emax))
      return Outside(lang, ProgramMessage::WhatSynParamElement, i + 1, p.ElementNo, 0, emax);
  }
  for (int j = 0; j < kSynCriterionCount; ++j) {
    const SynCriterion& c = task.Criteria[j];
    if (c.Kind < 0 || c.Kind >= kSynCriterionKindCount)
      return Outside(lang, ProgramMessage::WhatAnalysisKind, j + 1, c.Kind, 0, kSynCriterionKindCount - 1);
    // QuantityReadsVector does not fit here: its kinds 10-12 are parameter kinds, whereas among
    // criteria above 7 only 11 names a vector.
    const bool vec = (c.Kind >= 1 && c.Kind <= 7) || c.Kind == 11;
    if (vec && !IsModelVector(c.VectorNo))
      return Outside(lang, ProgramMessage::WhatSynCriterionVector, j + 1, c.VectorNo, 1, kMaxVectorNumber);
    int elo = 0, ehi = QuantityElementMax(c.Kind);
    // Kind 10 is the one whose elements count from 1. Kinds 12 and 13 keep ehi at -1, so their
    // ElementNo is not tested.
    if (c.Kind == 10) elo = 1, ehi = kGraphSetCurveMax;
    if (c.Kind == 11) ehi = 1;
    if (ehi >= 0 && (c.ElementNo < elo || c.ElementNo > ehi))
      return Outside(lang, ProgramMessage::WhatSynCriterionElement, j + 1, c.ElementNo, elo, ehi);
  }
  // The negated comparison refuses NaN as well. Other methods do not have their tolerance checked.
  if (task.Method == SynGolden && !(task.GoldenTolerance > 0))
    return LangText(lang, ProgramMessage::SynToleranceNotPositive, {DisplayGeneralText(task.GoldenTolerance)});
  return {};
}
