/*
 * Loads, copies and saves the records of the parametric analysis, and puts one variant of a varied
 * quantity into a model and takes it out again. OpenAnalysisData fills the data from the model
 * folder and opens the series in the data's own store; later edits stay there until
 * SaveAnalysisData writes them. To try variants, Save_Par comes first, then Change_Par for each
 * value, then ReChange_Par, which can put back only what Save_Par kept. These three act on the
 * current record and do nothing when CheckAnalysisParam refuses it.
 */
#include "analysis/calc/analyz_par.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "model/cp1251.h"
#include "model/file_set.h"
#include "model/folder_copy.h"
#include "model/model_document.h"
#include "model/model_folder.h"
#include "model/series.h"
#include "model/units.h"
#include "model/vector_record.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

Analyz_Par::Analyz_Par() : Kind(0), VarVector(0) {
  // The record goes to the file byte for byte, so the spare doubles are zeroed to keep chance
  // memory contents out of it.
  std::memset(Unused, 0, sizeof Unused);
  Graph.CurveCount = 1;
}

// Kind 1, revolutions per minute, falls to the default and is shown as stored. Link coefficients
// share the units of the values: 11 is a length like 2, 12 and 13 are angles like 3 and 4.
double AnalysisKindFactor(const ED_IZM& units, int kind) {
  switch (kind) {
    case 0:
      return TimeUnitFactor(units);
    case 2:
    case 11:
      return LengthUnitFactor(units);
    case 3:
    case 4:
    case 12:
    case 13:
      return AngleUnitFactor(units);
    case 5:
      return VelocityUnitFactor(units);
    case 6:
    case 7:
      return AngularVelocityUnitFactor(units);
    case 8:
      return AccelerationUnitFactor(units);
    case 9:
    case 10:
      return AngularAccelerationUnitFactor(units);
    default:
      return 1.0;
  }
}

int AnalysisKindQuantity(int kind) {
  switch (kind) {
    case 0:
      return 8;
    case 1:
      return 13;
    case 2:
    case 11:
      return 0;
    case 3:
    case 4:
    case 12:
    case 13:
      return 1;
    case 5:
    case 6:
    case 7:
      return 2;
    default:
      return 3;
  }
}

std::string AnalysisKindSymbol(int kind) {
  static const char* const symbols[kAnalysisKindCount] = {"t",  "n", "r",  "α",  "β",  "V",  "ωα",
                                                          "ωβ", "W", "Ɛα", "Ɛβ", "dr", "dα", "dβ"};
  if (kind < 0 || kind >= kAnalysisKindCount) return {};
  return symbols[kind];
}

std::string AnalysisKindTitle(const ED_IZM& units, int kind, int lang) {
  switch (kind) {
    case AnalysisCycleTime:
      return LangText(lang, 39115) + " " + TimeUnitName(units, lang);
    case AnalysisSpeed:
      return LangText(lang, 39116);
    case 2:
    case 11:
      return AnalysisKindSymbol(kind) + ", " + LengthUnitName(units, lang);
    case 3:
    case 4:
    case 12:
    case 13:
      return AnalysisKindSymbol(kind) + ", " + AngleUnitName(units, lang);
    case 5:
      return AnalysisKindSymbol(kind) + ", " + VelocityUnitName(units, lang);
    case 6:
    case 7:
      return AnalysisKindSymbol(kind) + ", " + AngularVelocityUnitName(units, lang);
    case 8:
      return AnalysisKindSymbol(kind) + ", " + AccelerationUnitName(units, lang);
    case 9:
    case 10:
      return AnalysisKindSymbol(kind) + ", " + AngularAccelerationUnitName(units, lang);
    default:
      return LangText(lang, 39112);
  }
}

std::string DisplayGeneralText(double v) { return DisplayNumberText(v, std::chars_format::general, 15); }
std::string DisplayFixedText(double v, int decimals) {
  return DisplayNumberText(v, std::chars_format::fixed, decimals);
}

std::string AnalysisFileName(const std::string& modelName) { return modelName + ".a_p"; }
std::string AnalysisSeriesName(int index) { return std::to_string(index) + ".ap"; }

AnalysisData::AnalysisData() : records_(new Analyz_Par[kAnalysisParamMax]) {}

// The clamp is defined only while its upper bound is not below 0; SetParamCount keeps the count at
// 1 or more for that.
void AnalysisData::SetCurrent(int index) { current_ = std::clamp(index, 0, paramCount_ - 1); }

void AnalysisData::SetParamCount(int n) {
  paramCount_ = std::clamp(n, 1, kAnalysisParamMax);
  // Going from 20 records to 5 with record 12 current makes record 4 current. The records past the
  // count keep their contents.
  current_ = std::min(current_, paramCount_ - 1);
}

namespace {

int Positions(const ModelDocument& doc) { return std::clamp<int>(doc.Model.PositionCount, 1, kMaxPositionCount); }

// A record read from the file: nothing it holds may lead a later step past an array.
void MakeSafe(Analyz_Par& rec, int index) {
  rec.Series.FileHandle = 0;
  // The name comes from the index, not from the file, so record i can only lead to its own series.
  SetFixedText(rec.Series.FileName, AnalysisSeriesName(index));
  rec.Graph.CurveCount = std::clamp<int32_t>(rec.Graph.CurveCount, 1, kGraphSetCurveMax);
  for (Graf& curve : rec.Graph.Curves) (void)FitCurveFields(curve);
}

// The model's time series rewritten as evenly spaced from 0 to `cycleTime`.
bool WriteEvenTime(ModelDocument& doc, SeriesStore& store, double cycleTime) {
  MODEL& m = doc.Model;
  const int n = Positions(doc);
  m.TimeArg.Curve.CurDefined = 1;
  m.TimeArg.Curve.CurY = cycleTime;
  bool ok = ArgRecOpen(store, m.TimeArg, SeriesReadWrite);
  // Blanking works through the same Curve, so the point with the cycle time is set aside and
  // brought back for the last position. ArgRecFill then spreads the values: a cycle of 2 over 5
  // positions gives 0, 0.5, 1, 1.5, 2.
  Graf point = m.TimeArg.Curve;
  // The call stands before ok in each of these, so a failed step does not skip the next ones, the
  // close above all.
  ok = ArgRecWrite(store, m.TimeArg, SeriesOpBlank, 0, n) && ok;
  m.TimeArg.Curve = point;
  ok = ArgRecWrite(store, m.TimeArg, SeriesOpPut, n - 1, n) && ok;
  ok = ArgRecFill(store, m.TimeArg, n) && ok;
  ok = ArgRecOpen(store, m.TimeArg, SeriesClose) && ok;
  return ok;
}

// Model field of kinds 2-13 of vector `v` (already checked to lie in the table).
double GetVectorField(const Vector& vec, int kind) {
  if (kind >= 2 && kind <= 4) return vec.Value[kind - 2];
  if (kind >= 5 && kind <= 7) return vec.Rate[kind - 5];
  if (kind >= 8 && kind <= 10) return vec.Accel[kind - 8];
  // Kinds 11-13 are reached by elimination: the callers deal with kinds 0 and 1 before, and any
  // other number would index outside the array.
  return vec.LinkCoef[kind - 11];
}

// Must map kinds to fields as GetVectorField does, or ReChange_Par would put a kept value into
// another field; kind 6 is Rate[1] in both.
void SetVectorField(Vector& vec, int kind, double value) {
  if (kind >= 2 && kind <= 4)
    vec.Value[kind - 2] = value;
  else if (kind >= 5 && kind <= 7)
    vec.Rate[kind - 5] = value;
  else if (kind >= 8 && kind <= 10)
    vec.Accel[kind - 8] = value;
  else
    vec.LinkCoef[kind - 11] = value;
}

// The file of the first `n` records, as they lie in memory but for their file handles.
std::string RecordsBytes(const AnalysisData& data, int n) {
  std::string bytes(sizeof(Analyz_Par) * static_cast<std::size_t>(n), '\0');
  for (int i = 0; i < n; ++i) {
    Analyz_Par rec = data.Record(i);
    rec.Series.FileHandle = 0;
    std::memcpy(bytes.data() + sizeof(Analyz_Par) * static_cast<std::size_t>(i), &rec, sizeof rec);
  }
  return bytes;
}

// Writes the set as a whole into the document's model folder; false with the reason when it
// failed (the folder is then as it was).
bool WriteWhole(ModelDocument& doc, FileSet& set, std::string* error) {
  std::vector<std::string> errors;
  const int language = doc.Host().Language();
  if (model_folder_detail::WriteSet(doc, set, errors, language)) return true;
  if (error) *error = model_folder_detail::WriteFailure(set, errors, language);
  return false;
}

// Opens the series of a record read-write in the data's store with one record per position: a
// series of another count is resampled to `n`, a missing or empty one made blank.
void OpenSeriesFor(SeriesStore& store, Arg& series, int n) {
  std::string bytes;
  // Counts whole records only; a missing file and one shorter than a record both give 0 and are
  // blanked below.
  const int held =
      store.FileBytes(SeriesPathOf(series), bytes) ? static_cast<int>(bytes.size() / kSeriesRecordSize) : 0;
  if (held > 0 && held != n) (void)ArgRecResample(store, series, n, held);
  (void)ArgRecOpen(store, series, SeriesReadWrite);
  if (held == 0) (void)ArgRecWrite(store, series, SeriesOpBlank, 0, n);
}

}  // namespace

void OpenAnalysisData(ModelDocument& doc, AnalysisData& data) {
  // Must come before the records are overwritten: the store may still hold series of the previous
  // model open under these records.
  CloseAnalysisData(data);
  for (int i = 0; i < kAnalysisParamMax; ++i) data.Record(i) = Analyz_Par();
  data.SetParamCount(kAnalysisParamMax);
  data.SetCurrent(0);
  if (doc.Folder().empty()) return;
  const int n = Positions(doc);
  const std::string file = AnalysisFileName(GetFixedText(doc.Model.ModelName));
  if (!doc.Series().FileExists(file)) {
    // A new set of records goes into the folder whole: the fresh records with blank series.
    FileSet set(doc.Folder());
    set.Add(file, RecordsBytes(data, kAnalysisParamMax));
    std::string blank(static_cast<std::size_t>(n) * kSeriesRecordSize, '\0');
    const int32_t one = 1;
    // The key flag stands at the start of a series record; the rest of each stays zero. With one
    // position both copies land on the same record.
    std::memcpy(blank.data(), &one, sizeof one);
    std::memcpy(blank.data() + static_cast<std::size_t>(n - 1) * kSeriesRecordSize, &one, sizeof one);
    for (int i = 0; i < kAnalysisParamMax; ++i) set.Add(AnalysisSeriesName(i), blank);
    (void)WriteWhole(doc, set, nullptr);
  }
  SeriesStore& store = data.Store();
  // Taken after the write above, so that the files of a new set are in the memory copy too.
  HoldModelFolder(doc, store);
  std::string held;
  (void)store.FileBytes(file, held);
  for (int i = 0; i < kAnalysisParamMax; ++i) {
    const std::size_t at = sizeof(Analyz_Par) * static_cast<std::size_t>(i);
    // A file of 5000 bytes holds two records of 2308 (4616 bytes); the third would end at 6924, so
    // the loop stops and the rest stay fresh.
    if (held.size() < at + sizeof(Analyz_Par)) break;  // only whole records
    Analyz_Par rec;
    std::memcpy(static_cast<void*>(&rec), held.data() + at, sizeof rec);
    data.Record(i) = rec;
  }
  for (int i = 0; i < kAnalysisParamMax; ++i) {
    MakeSafe(data.Record(i), i);
    OpenSeriesFor(store, data.Record(i).Series, n);
  }
}

std::unique_ptr<AnalysisData> CopyAnalysisData(const AnalysisData& data) {
  auto copy = std::make_unique<AnalysisData>();
  for (int i = 0; i < kAnalysisParamMax; ++i) {
    copy->Record(i) = data.Record(i);
    copy->Saved(i) = data.Saved(i);
  }
  copy->SetParamCount(data.ParamCount());
  copy->SetCurrent(data.CurrentIndex());
  const SeriesStore& from = data.Store();
  SeriesStore& store = copy->Store();
  store.SetFolder(from.Folder());
  if (from.MemoryFolder().empty()) return copy;  // a model without a folder yet: no series
  store.HoldInMemory(from.MemoryFolder());
  const Arg& series = data.Record(data.CurrentIndex()).Series;
  const std::string file = store.PathOf(SeriesPathOf(series)).string();
  std::string bytes;
  // The bytes must be in the copy's store before the series is opened there. The state is asked
  // with the source record and the open done with the copy's, because the address of a record is
  // the key of its open series.
  if (from.FileBytes(file, bytes) && store.PutMemoryFile(file, std::move(bytes)) &&
      ArgRecState(from, series) != SeriesState::Closed)
    (void)ArgRecOpen(store, copy->Current().Series, SeriesReadWrite);
  return copy;
}

bool CloseAnalysisData(AnalysisData& data) {
  bool ok = true;
  // Covers the records past ParamCount() too, whose series can still be open after the count was
  // lowered.
  for (int i = 0; i < kAnalysisParamMax; ++i)
    if (ArgRecState(data.Store(), data.Record(i).Series) != SeriesState::Closed)
      ok = ArgRecOpen(data.Store(), data.Record(i).Series, SeriesClose) && ok;
  return ok;
}

bool SaveAnalysisData(ModelDocument& doc, AnalysisData& data, std::string* error) {
  if (doc.Folder().empty()) {
    if (error) *error = LangText(doc.Host().Language(), ProgramMessage::FolderNotOpenedShort);
    return false;
  }
  const int n = data.ParamCount();
  FileSet set(doc.Folder());
  // Only the records in use are written: with 5 the file is 11540 bytes, and the next opening
  // leaves records 5-19 fresh.
  set.Add(AnalysisFileName(GetFixedText(doc.Model.ModelName)), RecordsBytes(data, n));
  for (int i = 0; i < n; ++i) {
    const std::string name = AnalysisSeriesName(i);
    std::string bytes;
    if (data.Store().FileBytes(name, bytes)) set.Add(name, std::move(bytes));
  }
  return WriteWhole(doc, set, error);
}

std::string CheckAnalysisParam(const Analyz_Par& rec, bool english) {
  const int lang = english ? 1 : 0;
  if (rec.Kind < 0 || rec.Kind >= kAnalysisKindCount)
    return LangText(lang, ProgramMessage::ValueOutside,
                    {LangText(lang, ProgramMessage::WhatAnalysisKind, {""}), std::to_string(rec.Kind), "0",
                     std::to_string(kAnalysisKindCount - 1)});
  // Kinds 0 and 1 vary the time series and use no vector, so vector 0 passes with kind 1 but is
  // refused with kind 5.
  if (rec.Kind >= 2 && !IsModelVector(rec.VarVector))
    return LangText(lang, ProgramMessage::ValueOutside,
                    {LangText(lang, ProgramMessage::WhatAnalysisVector, {""}), std::to_string(rec.VarVector), "1",
                     std::to_string(kMaxVectorNumber)});
  return {};
}

bool Change_Par(ModelDocument& doc, SeriesStore& store, AnalysisData& data) {
  const Analyz_Par& rec = data.Current();
  if (!CheckAnalysisParam(rec, false).empty()) return false;
  // The variant is whatever point the record's curve holds now, so it has to be read from the
  // series before this call.
  const double v = rec.Series.Curve.CurY;
  if (rec.Kind == AnalysisCycleTime || rec.Kind == AnalysisSpeed) {
    // At 120 revolutions per minute a cycle lasts 60 / 120 = 0.5; the threshold keeps a zero speed
    // out of the division.
    const double cycle = rec.Kind == AnalysisSpeed && v > 0.0000001 ? 60.0 / v : v;
    return WriteEvenTime(doc, store, cycle);
  }
  SetVectorField(doc.VectorTable()[rec.VarVector], rec.Kind, v);
  return true;
}

void Save_Par(ModelDocument& doc, SeriesStore& store, AnalysisData& data) {
  const Analyz_Par& rec = data.Current();
  if (!CheckAnalysisParam(rec, false).empty()) return;
  AnalysisSavedEntry& entry = data.Saved(data.CurrentIndex());
  if (rec.Kind == AnalysisCycleTime || rec.Kind == AnalysisSpeed) {
    MODEL& m = doc.Model;
    const int n = Positions(doc);
    // Reading may open the series, so it is closed at the end only if it was closed on entry.
    const bool wasOpen = ArgRecState(store, m.TimeArg) != SeriesState::Closed;
    // Each read overwrites the Curve, so the point is kept first and put back after the loop.
    entry.TimeCurve = m.TimeArg.Curve;
    entry.TimeSeries.clear();
    entry.HasTimeSeries = true;
    for (int i = 0; i < n; ++i) {
      if (!ArgRecRead(store, m.TimeArg, i)) {
        entry.HasTimeSeries = false;
        break;
      }
      const int32_t flag = m.TimeArg.Curve.CurDefined;
      const double value = m.TimeArg.Curve.CurY;
      entry.TimeSeries.emplace_back(flag, value);
    }
    // The last value is the cycle time, with which ReChange_Par can rebuild an even series when
    // the whole one is not usable. There is at least one position, so back() is valid.
    entry.Value = entry.HasTimeSeries ? entry.TimeSeries.back().second : entry.TimeCurve.CurY;
    m.TimeArg.Curve = entry.TimeCurve;
    if (!wasOpen) (void)ArgRecOpen(store, m.TimeArg, SeriesClose);
    return;
  }
  entry.Value = GetVectorField(doc.VectorTable()[rec.VarVector], rec.Kind);
}

bool ReChange_Par(ModelDocument& doc, SeriesStore& store, AnalysisData& data) {
  const Analyz_Par& rec = data.Current();
  if (!CheckAnalysisParam(rec, false).empty()) return false;
  const AnalysisSavedEntry& entry = data.Saved(data.CurrentIndex());
  if (rec.Kind == AnalysisCycleTime || rec.Kind == AnalysisSpeed) {
    MODEL& m = doc.Model;
    if (!entry.HasTimeSeries || static_cast<int>(entry.TimeSeries.size()) != Positions(doc))
      return WriteEvenTime(doc, store, entry.Value);
    // The whole series as it was saved: an uneven time table comes back uneven.
    const int n = Positions(doc);
    bool ok = ArgRecOpen(store, m.TimeArg, SeriesReadWrite);
    for (int i = 0; i < n; ++i) {
      m.TimeArg.Curve.CurDefined = entry.TimeSeries[static_cast<std::size_t>(i)].first;
      m.TimeArg.Curve.CurY = entry.TimeSeries[static_cast<std::size_t>(i)].second;
      ok = ArgRecWrite(store, m.TimeArg, SeriesOpPut, i, n) && ok;
    }
    ok = ArgRecOpen(store, m.TimeArg, SeriesClose) && ok;
    // The loop leaves the last point in the Curve, so the kept one goes back after the close.
    m.TimeArg.Curve = entry.TimeCurve;
    return ok;
  }
  SetVectorField(doc.VectorTable()[rec.VarVector], rec.Kind, entry.Value);
  return true;
}
