#include "model/model_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "model/c_format.h"
#include "model/clamp_count.h"
#include "model/contour_start.h"
#include "model/cp1251.h"
#include "model/file_set.h"
#include "model/series.h"
#include "model/series3.h"
#include "model/solved_table.h"
#include "model/text_utils.h"
#include "model/tracks.h"
#include "model/user_work.h"

namespace fs = std::filesystem;
using model_folder_detail::AbsoluteFolder;
using model_folder_detail::CheckedName;
using model_folder_detail::CheckRange;
using model_folder_detail::ClampCurrentPosition;
using model_folder_detail::ClearLoadSeriesFileNames;
using model_folder_detail::CommitStagedModel;
using model_folder_detail::DerivText;
using model_folder_detail::DocumentSnapshot;
using model_folder_detail::Fail;
using model_folder_detail::FileReadResult;
using model_folder_detail::JoinErrors;
using model_folder_detail::Message;
using model_folder_detail::PlanModelFiles;
using model_folder_detail::PlanNames;
using model_folder_detail::PlanSeries;
using model_folder_detail::PrepareFolder;
using model_folder_detail::ReadExactFile;
using model_folder_detail::Refuse;
using model_folder_detail::ShowCaption;
using model_folder_detail::StagedModel;
using model_folder_detail::StageSettings;
using model_folder_detail::WriteFailure;
using model_folder_detail::WriteSet;
using M = ProgramMessage;

namespace {

std::string Num(long long value) { return std::to_string(value); }

// The bytes of a zero-terminated record text as stored (Windows-1251).
template <std::size_t N>
std::string RawFixedText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

bool CheckUnits(const ED_IZM& u, int language, std::string* why) {
  const int32_t units[] = {u.LengthUnit,       u.AngleUnit,
                           u.MassUnit,         u.ForceUnit,
                           u.InertiaUnit,      u.MomentUnit,
                           u.VelocityUnit,     u.AngularVelocityUnit,
                           u.AccelerationUnit, u.AngularAccelerationUnit};
  for (int i = 0; i < 10; ++i) {
    if (!CheckRange(units[i], 0, 2, CheckedName{M::WhatUnitIndex, i}, language, why)) return false;
  }
  return CheckRange(u.TimeUnit, 0, 4, CheckedName{M::WhatTimeUnitIndex}, language, why);
}

bool CheckGraphSet(const ZAV& set, M what, int language, std::string* why) {
  return CheckRange(set.CurveCount, 0, kGraphSetCurveMax, what, language, why);
}

// A series file name read from a file is opened read-write in the model folder, so it
// must name a file of that folder: no path separator and not the parent folder.
bool CheckSeriesFileName(const Arg& series, const CheckedName& what, int language, std::string* why) {
  const std::string name = RawFixedText(series.FileName);
  if (name.find('/') == std::string::npos && name.find('\\') == std::string::npos && name != "..") return true;
  return Refuse(why, Message(language, M::FileNameOutsideFolder, {what.Text(language), Cp1251ToUtf8(name)}));
}

std::string SeriesName(const char* field, std::size_t capacity) { return SeriesPathFromField(field, capacity); }

int PositionsOf(const MODEL& model) {
  // Counts are checked when a record is read; keep the files sane for a record built in memory.
  const int n = model.PositionCount;
  return n < 1 ? 1 : (n > kMaxPositionCount ? kMaxPositionCount : n);
}

// The records a missing series file is created with: n records of `recordSize` zero bytes,
// the key flag 1 in the first and the last (series of values) or in every one (tracks).
std::string BlankRecords(int n, std::size_t recordSize, bool flagEvery) {
  std::string bytes(static_cast<std::size_t>(n) * recordSize, '\0');
  const int32_t one = 1;
  for (int i = 0; i < n; ++i)
    if (flagEvery || i == 0 || i == n - 1)
      std::memcpy(bytes.data() + static_cast<std::size_t>(i) * recordSize, &one, 4);
  return bytes;
}

// A missing series file of the set gets n blank records; an existing one is left as it is.
// The series ends closed.
void PlanMissingSeries(FileSet& set, SeriesStore& store, const void* key, const std::string& name, int n,
                       std::size_t recordSize, bool flagEvery) {
  if (name.empty()) return;  // a series without a file name has no file to create
  SeriesFileOpen(store, key, name, SeriesClose);
  set.AddIfMissing(name, BlankRecords(n, recordSize, flagEvery));
}

template <std::size_t N>
void SetNumberedName(char (&field)[N], const char* format, int number) {
  std::memset(field, 0, N);
  CFormatInto(field, format, number);
}

std::string RawBytes(const void* data, std::size_t size) { return std::string(static_cast<const char*>(data), size); }

std::string SpringFileName(int d) { return "force" + std::to_string(d) + ".spr"; }

}  // namespace

std::string RecordFileBytes(const MODEL& model) {
  auto copy = std::make_unique<MODEL>(model);
  ClearRunTimeFields(*copy);
  return RawBytes(copy.get(), sizeof(MODEL));
}

// ---- Names -------------------------------------------------------------------------------

bool CheckModelName(const std::string& name, int language, std::string* why) {
  if (name.empty()) return Refuse(why, Message(language, M::NameEmpty));
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) return Refuse(why, Message(language, M::NameControlCharacter, {name}));
    if (c == '/' || c == '\\') return Refuse(why, Message(language, M::NameSeparator, {name}));
    if (c == '*' || c == '?') return Refuse(why, Message(language, M::NameWildcard, {name}));
  }
  const std::string cp = Utf8ToCp1251(name);
  if (Cp1251ToUtf8(cp) != name) return Refuse(why, Message(language, M::NameNotCp1251, {name}));
  // The longest file of the model is "%sdop.a19"; a record file is written through "%s.vlt.~tmp".
  if (cp.size() > kMaxModelNameBytes || name.size() + 9 > 255)
    return Refuse(why, Message(language, M::NameTooLong, {name}));
  return true;
}

bool ModelNameFromFolder(const std::string& folder, std::string& name, int language, std::string* why) {
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const std::size_t slash = path.rfind('/');
  std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = last.rfind('.');
  if (dot != std::string::npos) last.resize(dot + 1);
  if (!CheckModelName(last, language, why)) return false;
  name = last;
  return true;
}

std::string ModelNameOf(const MODEL& model) { return GetFixedText(model.ModelName); }

std::string ModelFileName(const MODEL& model, const char* suffix) { return ModelNameOf(model) + suffix; }

// ---- Checks ------------------------------------------------------------------------------

bool CheckModelRecord(const MODEL& m, int maxPositions, int language, std::string* why, int minPositions) {
  if (!CheckRange(m.ContourCount, 0, kModelContourCount, CheckedName{M::WhatContourCount}, language, why)) return false;
  for (int i = 0; i < m.ContourCount; ++i) {
    if (!CheckRange(m.ContourOrder[i], 1, kMaxContourNumber, CheckedName{M::WhatOrderContour, i + 1}, language, why))
      return false;
  }
  for (int c = 0; c < kModelContourCount; ++c) {
    const CONTUR& k = m.Contours[c];
    const long long n = c;
    if (!CheckRange(k.VectorCount, 0, kContourVectorMax, CheckedName{M::WhatContourVectorCount, n}, language, why))
      return false;
    for (int v = 0; v < k.VectorCount; ++v) {
      if (!CheckRange(k.Vectors[v], 0, kMaxVectorNumber, CheckedName{M::WhatContourVector, n}, language, why))
        return false;
    }
    for (int s = 0; s < kUnknownSlotCount; ++s) {
      if (!CheckRange(k.UnknownVector[s], 0, kMaxVectorNumber, CheckedName{M::WhatContourUnknownVector, n}, language,
                      why) ||
          !CheckRange(k.UnknownKind[s], 0, kUnknownKindNone, CheckedName{M::WhatContourUnknownKind, n}, language, why))
        return false;
    }
    if (!CheckRange(k.StartVector, 0, kMaxVectorNumber, CheckedName{M::WhatContourStartVector, n}, language, why) ||
        !CheckRange(k.Failure.Vector, 0, kMaxVectorNumber, CheckedName{M::WhatContourFailureVector, n}, language, why))
      return false;
  }
  if (!CheckRange(m.ActiveVectorCount, 0, kActiveVectorsSize, CheckedName{M::WhatVectorCount}, language, why) ||
      !CheckRange(m.PositionCount, minPositions, maxPositions, CheckedName{M::WhatPositionCount}, language, why) ||
      !CheckRange(m.ArgCount, 0, kModelArgCount, CheckedName{M::WhatArgumentCount}, language, why) ||
      !CheckUnits(m.Units, language, why))
    return false;
  for (int i = 0; i < kModelArgCount; ++i) {
    const long long n = i + 1;
    if (!CheckRange(m.Args[i].VectorNo, 0, kMaxVectorNumber, CheckedName{M::WhatArgumentVector, n}, language, why))
      return false;
    if (i < m.ArgCount && !CheckRange(m.Args[i].ParamKind, 0, 11, CheckedName{M::WhatArgumentKind, n}, language, why))
      return false;
    if (!CheckSeriesFileName(m.Args[i], CheckedName{M::WhatArgument, n}, language, why)) return false;
  }
  if (!CheckSeriesFileName(m.TimeArg, CheckedName{M::WhatWorkingTime}, language, why)) return false;
  const Dinam& d = m.Loads;
  if (!CheckRange(d.ForceCount, 0, kLoadRecordCount, CheckedName{M::WhatForceCount}, language, why) ||
      !CheckRange(d.MomentCount, 0, kLoadRecordCount, CheckedName{M::WhatMomentCount}, language, why))
    return false;
  for (int i = 0; i < kLoadRecordCount; ++i) {
    const Force_1& f = d.Forces[i];
    const long long n = i + 1;
    if (!CheckRange(f.VectorNo, 0, kMaxVectorNumber, CheckedName{M::WhatForceVector, n}, language, why) ||
        !CheckRange(f.ApplVector, 0, kMaxVectorNumber, CheckedName{M::WhatForceApplication, n}, language, why) ||
        !CheckRange(f.DirVector, 0, kMaxVectorNumber, CheckedName{M::WhatForceDirection, n}, language, why))
      return false;
    const Moment& mo = d.Moments[i];
    if (!CheckRange(mo.VectorNo, 0, kMaxVectorNumber, CheckedName{M::WhatMomentVector, n}, language, why) ||
        !CheckRange(mo.ApplVector, 0, kMaxVectorNumber, CheckedName{M::WhatMomentApplication, n}, language, why))
      return false;
    if (!CheckSeriesFileName(f, CheckedName{M::WhatForce, n}, language, why) ||
        !CheckSeriesFileName(mo, CheckedName{M::WhatMoment, n}, language, why))
      return false;
  }
  return CheckGraphSet(d.ReducedLoads, M::WhatCurveCountReducedLoads, language, why) &&
         CheckGraphSet(d.DynParams, M::WhatCurveCountDynParams, language, why) &&
         CheckRange(d.DynParams.Indicators.VectorNo, 0, kMaxVectorNumber, CheckedName{M::WhatDynParamsVector}, language,
                    why) &&
         CheckGraphSet(m.KinDiagramSet, M::WhatCurveCountKinDiagrams, language, why) &&
         CheckRange(m.KinDiagramSet.ParamVector, 0, kMaxVectorNumber, CheckedName{M::WhatKinDiagramVector}, language,
                    why) &&
         CheckGraphSet(m.DependencySet, M::WhatCurveCountDependencies, language, why) &&
         CheckGraphSet(m.SumSet, M::WhatCurveCountSums, language, why) &&
         CheckGraphSet(m.AngleSet, M::WhatCurveCountAngles, language, why);
}

bool CheckVectorRecords(const Vector* table, int count, int language, std::string* why) {
  for (int i = 0; i < count; ++i) {
    const Vector& v = table[i];
    const long long n = i;
    for (int k = 0; k < 3; ++k) {
      if (!CheckRange(v.LinkSource[k], 0, kMaxVectorNumber, CheckedName{M::WhatLinkSource, n}, language, why) ||
          !CheckRange(v.LinkSourceParam[k], 0, kLinkParamNone, CheckedName{M::WhatLinkParameter, n}, language, why) ||
          !CheckRange(v.LinkType[k], 0, 9, CheckedName{M::WhatLinkType, n}, language, why))
        return false;
    }
    if (!CheckRange(v.MassProps.CentreCount, 0, 2, CheckedName{M::WhatCentreCount, n}, language, why)) return false;
  }
  return true;
}

bool CheckPowerUnits(const ED_IZM_E& u, int language, std::string* why) {
  return CheckRange(u.PowerUnit, 0, 6, CheckedName{M::WhatPowerUnit}, language, why) &&
         CheckRange(u.SpecificPowerForm, 0, 1, CheckedName{M::WhatSpecificPowerForm}, language, why) &&
         CheckRange(u.EfficiencyForm, 0, 1, CheckedName{M::WhatEfficiencyForm}, language, why);
}

bool CheckSpring(const Spring& s, int language, std::string* why) {
  return CheckRange(s.SpringVector, 0, kMaxVectorNumber, CheckedName{M::WhatSpringVector}, language, why);
}

bool ParseModelRecord(const void* data, std::size_t size, ModelRecordKind kind, MODEL& out, int language,
                      std::string* why) {
  if (size != kModelRecordBytes)
    return Refuse(why, Message(language, M::FileSizeModelRecord, {Num(size), Num(kModelRecordBytes)}));
  auto m = std::make_unique<MODEL>();
  std::memcpy(static_cast<void*>(m.get()), data, size);
  ClearRunTimeFields(*m);
  const bool intermediate = kind == ModelRecordKind::Intermediate;
  if (!CheckModelRecord(*m, intermediate ? kMaxIntermediatePositionCount : kMaxPositionCount, language, why,
                        intermediate ? 0 : 1))
    return false;
  ClampCurrentPosition(*m);
  FitModelGraphCurves(*m);
  if (intermediate) {
    ClearLoadSeriesFileNames(*m);
  } else {
    std::string nameWhy;
    if (!CheckModelName(ModelNameOf(*m), language, &nameWhy)) return Refuse(why, nameWhy);
  }
  out = *m;
  return true;
}

bool ParseVectorTable(const void* data, std::size_t size, Vector* table, int language, std::string* why) {
  if (size != kVectorTableBytes)
    return Refuse(why, Message(language, M::FileSizeVectorTable, {Num(size), Num(kVectorTableBytes)}));
  std::vector<Vector> loaded(kVectorTableSize);
  std::memcpy(static_cast<void*>(loaded.data()), data, size);
  if (!CheckVectorRecords(loaded.data(), kVectorTableSize, language, why)) return false;
  std::copy(loaded.begin(), loaded.end(), table);
  return true;
}

// ---- Series files --------------------------------------------------------------------------

void SetSeriesFileNames(int flag, const MODEL& source, MODEL& target) {
  // Built from the stored Windows-1251 bytes, so the fields hold the name as the record does.
  const std::string name = RawFixedText(source.ModelName);
  const std::string base = flag == 0 ? name : name + "dop";
  auto set = [&](char(&field)[kArgFileNameSize], const std::string& suffix) {
    std::memset(field, 0, kArgFileNameSize);
    const std::string text = base + suffix;
    std::memcpy(field, text.data(), std::min<std::size_t>(text.size(), kArgFileNameSize - 1));
  };
  for (int i = 0; i < kModelArgCount; ++i) set(target.Args[i].FileName, ".a" + std::to_string(i));
  set(target.TimeArg.FileName, ".twr");
  if (flag != 0) {
    ClearLoadSeriesFileNames(target);
    return;
  }
  for (int i = 0; i < kLoadRecordCount; ++i) {
    set(target.Loads.Forces[i].FileName, ".f" + std::to_string(i));
    set(target.Loads.Moments[i].FileName, ".m" + std::to_string(i));
  }
}

namespace {

// A vector track as every save and open leaves it: its file name "%d.vc" and the default
// definition (track of vector i, no offset, shown in Cartesian coordinates).
void ResetVectorTrack(Point_K& t, int i) {
  SetNumberedName(t.FileName, "%d.vc", i);
  t.Vector = i;
  t.CoordSystem = 0;
  t.ShownQuantity = 0;
  t.CoordType = 0;
  t.RelatedNo = 0;
  t.FixedEnd = 0;
  t.Offset[0] = t.Offset[1] = t.Offset[2] = 0.0;
}

// Each vector track's definition file as a save writes it and, for a track file the folder
// lacks, blank records for `positions`, into the set.
void PlanVectorTrackFiles(int positions, FileSet& set) {
  Point_K t;
  const auto blank = std::make_shared<const std::string>(BlankRecords(positions, kTrackRecordSize, true));
  for (int i = 0; i < kVectorTrackCount; ++i) {
    ResetVectorTrack(t, i);
    set.Add(PointDefFileName(i, "vcr"), PointDefText(t));
    set.AddIfMissing(SeriesName(t.FileName, sizeof t.FileName), blank);
  }
}

// The series names of `target` and the names of the element tables, points, springs and
// vector tracks; every vector track gets its default definition and is closed.
void ApplyNames(ModelDocument& doc, int flag, const MODEL& source, MODEL& target) {
  SetSeriesFileNames(flag, source, target);
  for (int i = 0; i < kElementTableCount; ++i) {
    SetNumberedName(doc.ElasticityTables[i].FileName, "%d.el", i);
    SetNumberedName(doc.DampingTables[i].FileName, "%d.dm", i);
  }
  for (int i = 0; i < kUserPointCount; ++i) SetNumberedName(doc.Points[i].FileName, "%d.pt", i);
  for (int i = 0; i < kSpringCount; ++i) SetNumberedName(doc.Springs[i].FileName, "force%d.spr", i);
  for (int i = 0; i < kVectorTrackCount; ++i) {
    Point_K& t = doc.VectorTracks[i];
    ResetVectorTrack(t, i);
    SeriesFileOpen(doc.Series(), static_cast<Arg9*>(&t), SeriesName(t.FileName, sizeof t.FileName), SeriesClose);
  }
}

// ApplyNames, and into the set each vector track's definition file and a missing track file
// (blank records for the positions of `target`).
void PlanNamesImpl(ModelDocument& doc, int flag, const MODEL& source, MODEL& target, FileSet& set) {
  ApplyNames(doc, flag, source, target);
  PlanVectorTrackFiles(PositionsOf(target), set);
}

// The intermediate model's record carries the model's name followed by ".dop".
void SetIntermediateModelName(const MODEL& model, MODEL& intermediateModel) {
  const std::string raw = RawFixedText(model.ModelName);
  std::memset(intermediateModel.ModelName, 0, sizeof intermediateModel.ModelName);
  std::memcpy(intermediateModel.ModelName, raw.data(),
              std::min<std::size_t>(raw.size(), sizeof intermediateModel.ModelName - 5));
  std::strcat(intermediateModel.ModelName, ".dop");
}

// The vector table a save writes: the table as the walk of the cycle started from it (the
// walk's origin, model/solved_table.h), not as the last solve left it. What a solve works out
// there (the solved values with their whole turns, what the accumulating links added, the
// gear links' source angles, the rates) goes on from step to step, and the next open walks
// from the file's table: a table saved at the end of the cycle would start the next walk a
// cycle on. The user's fields are the table's as they stand, edits since the walk started
// included (as the walk's next start takes them).
std::vector<Vector> SavedVectorTable(const ModelDocument& doc) {
  std::vector<Vector> table(doc.VectorTable(), doc.VectorTable() + kVectorTableSize);
  // The intermediate model's arguments drive the table only when the run applies them.
  doc.TableHistory().OriginInto(doc.Model, doc.Config.CfgUseIntermediateArgs == 1 ? &doc.Model_dop : nullptr,
                                table.data());
  return table;
}

// The bytes of every file a save writes, worked out from the document as it stands, in the
// language `language` (config.ini line 38); the document does not change. The records get the
// names a save gives them: the series names, the intermediate model's name, the springs'
// file names.
void PlanSavedFiles(const ModelDocument& doc, int language, FileSet& set) {
  auto model = std::make_unique<MODEL>(doc.Model);
  SetSeriesFileNames(0, doc.Model, *model);
  auto intermediateModel = std::make_unique<MODEL>(doc.Model_dop);
  SetSeriesFileNames(1, doc.Model, *intermediateModel);
  SetIntermediateModelName(*model, *intermediateModel);
  PlanVectorTrackFiles(PositionsOf(*model), set);

  const std::string name = ModelNameOf(*model);
  set.Add(name + ".vlt", RecordFileBytes(*model));
  set.Add(name + ".dop", RecordFileBytes(*intermediateModel));
  set.Add(name + ".vct", RawBytes(SavedVectorTable(doc).data(), kVectorTableBytes));
  set.Add(name + ".eie", RawBytes(&doc.PowerUnits, sizeof doc.PowerUnits));
  for (int d = 0; d < kSpringCount; ++d) {
    Spring spring = doc.Springs[d];
    SetNumberedName(spring.FileName, "force%d.spr", d);
    set.Add(SpringFileName(d), RawBytes(&spring, sizeof(Spring)));
  }
  ModelConfig config = doc.Config;
  config.LangEnglish = language;
  set.Add("config.ini", ConfigIniText(config));
  set.Add("ColorVC.ini", ColorTableText(doc.ColorTableRows, doc.ColorTable));
}

// Every missing series file of a model of the document, with one blank record per position.
void PlanSeriesImpl(ModelDocument& doc, MODEL& model, FileSet& set) {
  const int n = PositionsOf(model);
  SeriesStore& store = doc.Series();
  auto arg = [&](Arg& a) {
    PlanMissingSeries(set, store, &a, SeriesName(a.FileName, sizeof a.FileName), n, kSeriesRecordSize, false);
  };
  for (Arg& a : model.Args) arg(a);
  arg(model.TimeArg);
  // The intermediate model has no load series of its own: its force and moment records
  // carry no names of this model, so no files are made for them.
  if (&model != &doc.Model_dop) {
    for (Force_1& f : model.Loads.Forces) arg(f);
    for (Moment& m : model.Loads.Moments) arg(m);
  }
  for (Arg2* tables : {doc.ElasticityTables, doc.DampingTables})
    for (int i = 0; i < kElementTableCount; ++i)
      PlanMissingSeries(set, store, &tables[i], SeriesName(tables[i].FileName, sizeof tables[i].FileName), n,
                        kSeries3RecordSize, false);
  for (int i = 0; i < kUserPointCount; ++i) {
    Point_K& p = doc.Points[i];
    ReadPointDef(p, doc.Series(), i, "ptt", &doc.Host());
    PlanMissingSeries(set, store, static_cast<Arg9*>(&p), SeriesName(p.FileName, sizeof p.FileName), n,
                      kTrackRecordSize, true);
  }
}

// Writes a set that stands alone (CreateModelSeriesFiles): a failure is
// shown to the host.
bool WriteAlone(ModelDocument& doc, FileSet& set) {
  const int language = doc.Host().Language();
  std::vector<std::string> errors;
  if (WriteSet(doc, set, errors, language)) return true;
  doc.Host().Message(WriteFailure(set, errors, language));
  return false;
}

}  // namespace

bool CreateModelSeriesFiles(ModelDocument& doc, MODEL& model) {
  FileSet set(doc.Folder());
  PlanSeriesImpl(doc, model, set);
  return WriteAlone(doc, set);
}

// ---- Helpers shared with the import ------------------------------------------------------------

namespace model_folder_detail {

bool Refuse(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return false;
}

std::string Message(int language, ProgramMessage id, std::initializer_list<std::string_view> args) {
  return LangText(language, id, args);
}

std::string CheckedName::Text(int language) const {
  return number ? Message(language, id, {Num(*number)}) : Message(language, id);
}

bool CheckRange(int32_t value, int32_t lo, int32_t hi, const CheckedName& what, int language, std::string* why) {
  if (value >= lo && value <= hi) return true;
  return Refuse(why, Message(language, M::ValueOutside, {what.Text(language), Num(value), Num(lo), Num(hi)}));
}

FileReadResult ReadExactFile(const fs::path& path, void* data, std::size_t size, int language, std::string* why) {
  const std::string shown = path.filename().string();
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (st.type() == fs::file_type::not_found) {
    Refuse(why, Message(language, M::FileMissing, {shown}));
    return FileReadResult::Missing;
  }
  if (ec || st.type() != fs::file_type::regular) {
    Refuse(why, Message(language, M::FileNotRegular, {shown}));
    return FileReadResult::Unreadable;
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    Refuse(why, Message(language, M::FileNotOpened, {shown, SystemReason(language, errno)}));
    return FileReadResult::Unreadable;
  }
  std::vector<unsigned char> buffer(size + 1);
  const std::size_t got = std::fread(buffer.data(), 1, size + 1, f);
  const bool error = std::ferror(f) != 0;
  std::fclose(f);
  if (error) {
    Refuse(why, Message(language, M::FileReadError, {shown}));
    return FileReadResult::Unreadable;
  }
  if (got != size) {
    Refuse(why, Message(language, got > size ? M::FileLonger : M::FileShorter, {shown, Num(size)}));
    return FileReadResult::WrongSize;
  }
  std::memcpy(data, buffer.data(), size);
  return FileReadResult::Read;
}

bool StagePowerUnitsAndSprings(const ModelDocument& doc, const std::string& name, StagedModel& staged, int language,
                               std::string* why) {
  const fs::path& folder = staged.folder;
  ED_IZM_E units = doc.PowerUnits;
  const FileReadResult eieRead = ReadExactFile(folder / (name + ".eie"), &units, sizeof units, language, why);
  if (eieRead == FileReadResult::Unreadable || eieRead == FileReadResult::WrongSize) return false;
  if (eieRead == FileReadResult::Read && !CheckPowerUnits(units, language, why))
    return Refuse(why, name + ".eie: " + *why);
  if (eieRead == FileReadResult::Read) staged.powerUnits = units;
  staged.powerUnitsMissing = eieRead == FileReadResult::Missing;

  for (int d = 0; d < kSpringCount; ++d) {
    Spring spring = doc.Springs[d];
    const std::string spr = SpringFileName(d);
    const FileReadResult r = ReadExactFile(folder / spr, &spring, sizeof(Spring), language, why);
    if (r == FileReadResult::Unreadable || r == FileReadResult::WrongSize) return false;
    if (r == FileReadResult::Read && !CheckSpring(spring, language, why)) return Refuse(why, spr + ": " + *why);
    if (r == FileReadResult::Read) staged.springs[d] = spring;
    staged.springsMissing[d] = r == FileReadResult::Missing;
  }
  return true;
}

bool StageSettings(const ModelDocument& doc, StagedModel& staged, int language, std::string* why) {
  (void)why;
  // A short file keeps the document's settings for the lines it lacks, and the language
  // line the language the program runs in; a file cut short or emptied gives its missing
  // lines their defaults and says so. A line that cannot be read takes its default.
  staged.config = doc.Config;
  staged.config->LangEnglish = doc.Host().Language();
  // The staged model's plan-view block is a new one: no vector is chosen for the
  // hodograph until its config.ini names one (a vector of the previous model means
  // nothing in this one).
  staged.config->CfgHodographVector = 0;
  ConfigReadResult cfg = Config_ini_rt(*staged.config, staged.folder, language);
  const bool cut = cfg.opened && cfg.linesRead < kConfigLineCount;
  if (cut) SetConfigDefaultsFrom(*staged.config, cfg.linesRead + 1);
  if (cut && cfg.linesRead < 38) staged.config->LangEnglish = doc.Host().Language();
  // The notes are shown once the model is committed, when the program speaks the model's
  // language: they are made in it. The lines that could not be read are worded again in it.
  const int spoken = staged.config->LangEnglish;
  if (!cfg.error.empty() && spoken != language) {
    ModelConfig again = doc.Config;
    cfg.error = Config_ini_rt(again, staged.folder, spoken).error;
  }
  language = spoken;
  if (cut) {
    staged.notes.push_back(cfg.linesRead == 0
                               ? Message(language, M::ConfigEmpty)
                               : Message(language, M::ConfigShort, {Num(cfg.linesRead), Num(cfg.linesRead + 1)}));
  }
  if (!cfg.error.empty()) staged.notes.push_back(cfg.error);
  staged.placePanels = cfg.placePanels;

  staged.colors = std::make_unique<ColorTableData>(doc.ColorTable);
  const ColorTableRead read =
      ReadColorTableFile(staged.folder / "ColorVC.ini", kColorTableCapacity, *staged.colors, language);
  staged.colorRows = read.rows;
  staged.colorsMissing = !read.opened;
  const std::string lineReason =
      read.badLine != 0 ? Message(language, M::LineReason, {Num(read.badLine), read.reason}) : std::string();
  if (!read.opened || read.rows == 0) {
    // No colours at all: the defaults, as for a missing file.
    *staged.colors = DefaultColorTableData();
    staged.colorRows = DefaultColorTable(kColorTableCapacity, *staged.colors);
    if (read.opened)
      staged.notes.push_back(Message(language, M::ColorTableDefaults,
                                     {lineReason.empty() ? Message(language, M::FileEmpty) : lineReason}));
  } else if (!lineReason.empty()) {
    staged.notes.push_back(Message(language, M::ColorTableKept, {lineReason, Num(read.rows)}));
  } else if (read.cutRow) {
    staged.notes.push_back(Message(language, M::ColorTableKept,
                                   {Message(language, M::ColorTableCutRow, {Num(read.rows + 1)}), Num(read.rows)}));
  }
  return true;
}

void CommitStagedModel(ModelDocument& doc, StagedModel& staged, std::vector<std::string>& errors) {
  // What it reports is shown after the commit, in the language the model brings.
  const int language = staged.config ? staged.config->LangEnglish : doc.Host().Language();
  // What shows or edits the previous model lets go of it first.
  doc.Host().ModelLeaving();
  // The previous model's files are closed before their records are replaced.
  if (!doc.CloseAllSeries()) errors.push_back(Message(language, M::PreviousSeriesNotClosed));
  doc.Model = *staged.model;
  doc.NoteModelPlaced();
  if (staged.intermediateModel) doc.Model_dop = *staged.intermediateModel;
  if (staged.vectors) doc.SetVectorTable(*staged.vectors);
  if (staged.powerUnits) doc.PowerUnits = *staged.powerUnits;
  for (int d = 0; d < kSpringCount; ++d)
    if (staged.springs[d]) doc.Springs[d] = *staged.springs[d];
  if (staged.colors) {
    doc.ColorTable = *staged.colors;
    doc.ColorTableRows = staged.colorRows;
  }
  if (staged.config) {
    doc.Config = *staged.config;
    doc.Host().SetLanguage(doc.Config.LangEnglish);  // the program speaks the model's language
  }
  doc.SetFolder(staged.folder);
  doc.SetFolderReadOnly(false);
  if (staged.placePanels) doc.Host().PlaceToolPanels();
}

std::string DerivText(const ModelDocument& doc) {
  const int language = doc.Host().Language();
  return LangText(language, doc.Model.DerivMethod != 0 ? 202 : 203);
}

void ShowCaption(ModelDocument& doc) {
  doc.Host().Caption(doc.Config.CfgModelAuthor + " - " + doc.Config.CfgModelTitle + ". " + doc.Folder().string());
}

bool PrepareFolder(const fs::path& folder, bool& created, int language, std::string* why) {
  created = false;
  std::error_code ec;
  const fs::file_status st = fs::status(folder, ec);
  if (st.type() == fs::file_type::not_found) {
    if (!fs::create_directories(folder, ec) || ec)
      return Refuse(why, Message(language, M::FolderNotCreated, {folder.string(), SystemReason(language, ec)}));
    created = true;
  } else if (st.type() != fs::file_type::directory) {
    return Refuse(why, Message(language, M::NotAFolder, {folder.string()}));
  }
  // A folder whose entries cannot be listed cannot hold a model.
  fs::directory_iterator probe(folder, ec);
  if (ec) return Refuse(why, Message(language, M::FolderNotReadable, {folder.string(), SystemReason(language, ec)}));
  return true;
}

std::string AbsoluteFolder(const std::string& folder) {
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(folder), ec);
  if (ec) p = folder;
  std::string text = p.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

void PlanModelFiles(ModelDocument& doc, bool fillActiveVectors, FileSet& set) {
  // Names first, so the records are written with the series names of this model.
  ApplyNames(doc, 0, doc.Model, doc.Model);
  ApplyNames(doc, 1, doc.Model, doc.Model_dop);
  SetIntermediateModelName(doc.Model, doc.Model_dop);
  // The language line carries the language the program runs in.
  doc.Config.LangEnglish = doc.Host().Language();
  PlanSavedFiles(doc, doc.Config.LangEnglish, set);
  // The list of vectors in use is rebuilt after the record was written.
  if (fillActiveVectors) FillActiveVectors(doc.Model, doc.ActiveVectors);
}

void PlanNames(ModelDocument& doc, int flag, const MODEL& source, MODEL& target, FileSet& set) {
  PlanNamesImpl(doc, flag, source, target, set);
}

void PlanSeries(ModelDocument& doc, MODEL& model, FileSet& set) { PlanSeriesImpl(doc, model, set); }

bool WriteSet(ModelDocument& doc, FileSet& set, std::vector<std::string>& errors, int language) {
  SeriesStore& store = doc.Series();
  if (!store.MemoryFolder().empty() && fs::path(set.Folder()).lexically_normal() == store.MemoryFolder()) {
    // A folder held in memory takes the set there; its disk stays as it was.
    return set.ForEachFile([&](const std::string& name, const std::string& bytes, bool onlyIfMissing) {
      const std::string file = (set.Folder() / name).string();
      if (!onlyIfMissing || !store.FileExists(file)) store.PutMemoryFile(file, bytes);
    });
  }
  const bool ok = set.Write(errors, language);
  store.TrackFilesChanged();
  return ok;
}

std::string WriteFailure(const FileSet& set, const std::vector<std::string>& errors, int language) {
  const std::string text = JoinErrors(errors, language);
  return set.Pending() ? Message(language, M::SaveFinishedAtOpen, {text}) : text;
}

void ClampCurrentPosition(MODEL& model) {
  const int32_t last = model.PositionCount - 1;
  if (model.CurrentPosition > last) model.CurrentPosition = last;
  if (model.CurrentPosition < 0) model.CurrentPosition = 0;
}

void ClearLoadSeriesFileNames(MODEL& model) {
  for (int i = 0; i < kLoadRecordCount; ++i) {
    std::memset(model.Loads.Forces[i].FileName, 0, sizeof model.Loads.Forces[i].FileName);
    std::memset(model.Loads.Moments[i].FileName, 0, sizeof model.Loads.Moments[i].FileName);
  }
}

bool Fail(ModelDocument& doc, std::string* error, const std::string& text) {
  doc.Host().Message(text);
  if (error) *error = text;
  return false;
}

std::string JoinErrors(const std::vector<std::string>& errors, int language) {
  // A message stays a few lines long however many files failed: the first two, then a count.
  std::string text;
  for (std::size_t i = 0; i < errors.size() && i < 2; ++i) {
    if (!text.empty()) text += "\n";
    text += errors[i];
  }
  if (errors.size() > 2)
    text += LangText(language, M::RunMore, {FormatCount(static_cast<int64_t>(errors.size() - 2), language)});
  return text;
}

DocumentSnapshot::DocumentSnapshot(const ModelDocument& doc)
    : model(std::make_unique<MODEL>(doc.Model)),
      intermediateModel(std::make_unique<MODEL>(doc.Model_dop)),
      config(doc.Config),
      folder(doc.Folder()),
      readOnly(doc.FolderReadOnly()) {}

void DocumentSnapshot::Restore(ModelDocument& doc) const {
  doc.CloseAllSeries();
  doc.Model = *model;
  doc.Model_dop = *intermediateModel;
  doc.Config = config;
  doc.SetFolder(folder);
  doc.SetFolderReadOnly(readOnly);
}

}  // namespace model_folder_detail

// ---- Opening -----------------------------------------------------------------------------------

namespace {

// Holds back what an open shows in the status bar and the caption, and the docking of the
// tool panels, until the open has succeeded: a refused folder leaves the window as it was.
// Messages and questions reach the real host at once.
class HeldHost : public DocumentHost {
 public:
  explicit HeldHost(ModelDocument& doc) : doc_(doc), inner_(doc.Host()) { doc.SetHost(this); }
  ~HeldHost() override { doc_.SetHost(&inner_); }
  HeldHost(const HeldHost&) = delete;
  HeldHost& operator=(const HeldHost&) = delete;

  void Status(int panel, const std::string& text) override {
    held_.push_back([panel, text](DocumentHost& h) { h.Status(panel, text); });
  }
  void Caption(const std::string& text) override {
    held_.push_back([text](DocumentHost& h) { h.Caption(text); });
  }
  void PlaceToolPanels() override {
    held_.push_back([](DocumentHost& h) { h.PlaceToolPanels(); });
  }
  void ModelLeaving() override { inner_.ModelLeaving(); }
  void Message(const std::string& text) override { inner_.Message(text); }
  bool AskYesNo(const std::string& text) override { return inner_.AskYesNo(text); }
  std::string PickSavePath(const std::string& title) override { return inner_.PickSavePath(title); }
  // The language is the real host's, and an opened model sets it there at once.
  int Language() const override { return inner_.Language(); }
  void SetLanguage(int language) override { inner_.SetLanguage(language); }

  // The open succeeded: what was held back is shown, in its order.
  void Release() {
    for (auto& show : held_) show(inner_);
    held_.clear();
  }

 private:
  ModelDocument& doc_;
  DocumentHost& inner_;
  std::vector<std::function<void(DocumentHost&)>> held_;
};

// The files the staged record names that its folder lacks, under the names the open gives
// them: the vector table when it was missing, and the series in use (the arguments, the time
// series, the forces and moments; those of the intermediate model too when its arguments are
// used). The open makes them blank (every vector zero without its table), which a user who
// renamed the files of a copy would not see: one note names them, and the name a save writes
// the model's files under.
void NoteMissingRecordFiles(StagedModel& staged, const std::string& name, bool vectorsMissing, int language) {
  std::vector<std::string> missing;
  if (vectorsMissing) missing.push_back(name + ".vct");
  const auto look = [&](const MODEL& record, int flag) {
    auto named = std::make_unique<MODEL>(record);
    SetSeriesFileNames(flag, *staged.model, *named);
    std::vector<const Arg*> series;
    for (int i = 0; i < ClampCount(named->ArgCount, kModelArgCount); ++i) series.push_back(&named->Args[i]);
    series.push_back(&named->TimeArg);
    if (flag == 0) {
      for (int i = 0; i < ClampCount(named->Loads.ForceCount, kLoadRecordCount); ++i)
        series.push_back(&named->Loads.Forces[i]);
      for (int i = 0; i < ClampCount(named->Loads.MomentCount, kLoadRecordCount); ++i)
        series.push_back(&named->Loads.Moments[i]);
    }
    for (const Arg* s : series) {
      const std::string file = SeriesName(s->FileName, sizeof s->FileName);
      std::error_code ec;
      if (!file.empty() && !fs::exists(staged.folder / file, ec) &&
          std::find(missing.begin(), missing.end(), file) == missing.end())
        missing.push_back(file);
    }
  };
  look(*staged.model, 0);
  if (staged.intermediateModel && staged.config && staged.config->CfgUseIntermediateArgs == 1)
    look(*staged.intermediateModel, 1);
  if (missing.empty()) return;
  constexpr std::size_t kNamed = 6;
  std::string list;
  for (std::size_t i = 0; i < missing.size() && i < kNamed; ++i) list += (i == 0 ? "" : ", ") + missing[i];
  if (missing.size() > kNamed)
    list += LangText(language, M::RunMore, {FormatCount(static_cast<int64_t>(missing.size() - kNamed), language)});
  staged.notes.push_back(Message(language, M::RecordFilesMissing, {name, list}));
}

// Reads and checks the model of the folder into `staged`. Returns false with the reason.
// Reads and checks the model of the folder into `staged`, from the bytes `record` of its
// record file `vltName`: every record and the vector table pass through the readers that the
// fuzz targets exercise (ParseModelRecord, ParseVectorTable). Returns false with the reason.
bool StageReadModel(const ModelDocument& doc, const std::string& vltName, const std::vector<unsigned char>& record,
                    StagedModel& staged, int language, std::string* why) {
  if (!ParseModelRecord(record.data(), record.size(), ModelRecordKind::Model, *staged.model, language, why))
    return Refuse(why, vltName + ": " + *why);
  const std::string name = ModelNameOf(*staged.model);
  const fs::path& folder = staged.folder;

  std::vector<unsigned char> bytes(kModelRecordBytes);
  std::string intermediateName = name + ".dop";
  FileReadResult intermediateRead = ReadExactFile(folder / intermediateName, bytes.data(), bytes.size(), language, why);
  if (intermediateRead == FileReadResult::Missing) {
    intermediateName = name + "dop.vlt";
    intermediateRead = ReadExactFile(folder / intermediateName, bytes.data(), bytes.size(), language, why);
  }
  if (intermediateRead == FileReadResult::Unreadable || intermediateRead == FileReadResult::WrongSize) return false;
  if (intermediateRead == FileReadResult::Read) {
    auto intermediateModel = std::make_unique<MODEL>();
    if (!ParseModelRecord(bytes.data(), bytes.size(), ModelRecordKind::Intermediate, *intermediateModel, language, why))
      return Refuse(why, intermediateName + ": " + *why);
    staged.intermediateModel = std::move(intermediateModel);
  }

  std::vector<Vector> table(kVectorTableSize);
  bytes.resize(kVectorTableBytes);
  const FileReadResult vctRead = ReadExactFile(folder / (name + ".vct"), bytes.data(), bytes.size(), language, why);
  if (vctRead == FileReadResult::Unreadable || vctRead == FileReadResult::WrongSize) return false;
  if (vctRead == FileReadResult::Read && !ParseVectorTable(bytes.data(), bytes.size(), table.data(), language, why))
    return Refuse(why, name + ".vct: " + *why);
  staged.vectors = std::move(table);
  staged.vectorsRead = vctRead == FileReadResult::Read;

  if (!StagePowerUnitsAndSprings(doc, name, staged, language, why) || !StageSettings(doc, staged, language, why))
    return false;
  NoteMissingRecordFiles(staged, name, vctRead == FileReadResult::Missing, language);
  return true;
}

// The companion files the folder lacked, written from the document once it holds the model.
void PlanMissingCompanions(ModelDocument& doc, const StagedModel& staged, FileSet& set) {
  const std::string name = ModelNameOf(doc.Model);
  if (!staged.vectorsRead) set.Add(name + ".vct", RawBytes(doc.VectorTable(), kVectorTableBytes));
  if (staged.powerUnitsMissing) set.Add(name + ".eie", RawBytes(&doc.PowerUnits, sizeof doc.PowerUnits));
  for (int d = 0; d < kSpringCount; ++d)
    if (staged.springsMissing[d]) set.Add(SpringFileName(d), RawBytes(&doc.Springs[d], sizeof(Spring)));
  if (staged.colorsMissing) set.Add("ColorVC.ini", ColorTableText(doc.ColorTableRows, doc.ColorTable));
}

// The series files in use of a model whose size is not a whole number of records or that
// hold fewer records than the model has positions, one text each.
void FindShortSeries(const ModelDocument& doc, const MODEL& model, std::vector<std::string>& found, int language) {
  const int n = model.PositionCount;
  if (n < 1) return;
  auto check = [&](const Arg& a) {
    const std::string name = SeriesName(a.FileName, sizeof a.FileName);
    if (name.empty()) return;
    std::error_code ec;
    const fs::path file = doc.PathOf(name);
    if (!fs::is_regular_file(file, ec)) return;  // a missing file is created blank
    const auto size = fs::file_size(file, ec);
    if (ec) return;
    const auto whole = size / kSeriesRecordSize;
    if (size % kSeriesRecordSize == 0 && whole >= static_cast<std::uintmax_t>(n)) return;
    found.push_back(Message(language, M::SeriesFileDamaged,
                            {name, FormatCount(static_cast<int64_t>(size), language),
                             FormatCount(static_cast<int64_t>(whole), language), Num(n)}));
  };
  const int args = ClampCount(model.ArgCount, kModelArgCount);
  for (int i = 0; i < args; ++i) check(model.Args[i]);
  check(model.TimeArg);
  for (int i = 0; i < ClampCount(model.Loads.ForceCount, kLoadRecordCount); ++i) check(model.Loads.Forces[i]);
  for (int i = 0; i < ClampCount(model.Loads.MomentCount, kLoadRecordCount); ++i) check(model.Loads.Moments[i]);
}

// Whether a file can be made in the folder (a probe that is removed at once).
bool FolderWritable(const fs::path& folder) {
  const fs::path probe = TemporaryName(folder / ".velt_write_probe");
  std::FILE* f = std::fopen(probe.c_str(), "wbx");
  if (!f) return false;
  std::fclose(f);
  std::error_code ec;
  fs::remove(probe, ec);
  return true;
}

// A model file of another model in a folder without "<folder name>.vlt": the name of that
// model and the file's name, or nothing.
std::optional<std::pair<std::string, std::string>> OtherModelIn(const fs::path& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code e2;
    if (!it->is_regular_file(e2)) continue;
    const fs::path p = it->path();
    const std::string ext = p.extension().string();
    if (ext == ".vlt" || ext == ".vct" || ext == ".dop") files.push_back(p.filename().string());
  }
  if (files.empty()) return std::nullopt;
  // The model record names the model best; then the other model files, in name order.
  std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
    const bool va = fs::path(a).extension() == ".vlt", vb = fs::path(b).extension() == ".vlt";
    return va != vb ? va : a < b;
  });
  return std::make_pair(fs::path(files.front()).stem().string(), files.front());
}

// A folder without "%s.vlt": the document's model becomes this folder's model under its
// name, with all its files. On a failure nothing of the folder changes and the document is
// as it was.
bool GiveModelToFolder(ModelDocument& doc, const fs::path& folder, const std::string& folderName, std::string* error) {
  DocumentHost& host = doc.Host();
  const int language = host.Language();
  const DocumentSnapshot before(doc);
  if (!doc.CloseAllSeries()) return Fail(doc, error, Message(language, M::PreviousSeriesNotClosed));
  SetFixedText(doc.Model.ModelName, folderName);
  doc.SetFolder(folder);
  FileSet set(folder);
  PlanModelFiles(doc, false, set);
  PlanSeries(doc, doc.Model, set);
  PlanSeries(doc, doc.Model_dop, set);
  std::vector<std::string> errors;
  if (!WriteSet(doc, set, errors, language)) {
    if (!set.Pending()) before.Restore(doc);
    return Fail(doc, error,
                Message(language, M::ModelNotWrittenInto, {folder.string(), WriteFailure(set, errors, language)}));
  }
  doc.SetFolderReadOnly(false);
  host.Status(0, LangText(language, 7));
  host.Status(1, folderName);
  host.Status(0, LangText(language, 8));
  host.Status(2, DerivText(doc));
  return true;
}

// Reads the model of a folder that holds its record and makes it the document's. What the
// open writes (missing files, the vector tracks' definitions) goes in one set; a folder that
// cannot take it gives a model opened read-only. Notes for the user are added to `notes`.
bool ReadModelFolder(ModelDocument& doc, StagedModel& staged, const std::string& vlt,
                     const std::vector<unsigned char>& record, std::vector<std::string>& notes, std::string* error) {
  DocumentHost& host = doc.Host();
  // A refusal is told in the language spoken when the open started. Committing the model
  // makes the host speak the model's language (config.ini line 38), as the user's choice of a
  // language does; from then on everything speaks it: the status bar, the windows, and the
  // notes of the open, shown in one box once the model is in place (the staging made its
  // notes in that language already).
  int language = host.Language();
  std::string why;
  // Everything is read and checked before the document changes.
  if (!StageReadModel(doc, vlt, record, staged, language, &why)) return Fail(doc, error, why);
  std::vector<std::string> errors;
  CommitStagedModel(doc, staged, errors);
  language = host.Language();
  notes.insert(notes.end(), staged.notes.begin(), staged.notes.end());
  notes.insert(notes.end(), errors.begin(), errors.end());
  host.Status(0, LangText(language, 9));
  host.Status(2, DerivText(doc));

  FileSet set(doc.Folder());
  PlanMissingCompanions(doc, staged, set);
  PlanNames(doc, 0, doc.Model, doc.Model, set);
  PlanNames(doc, 1, doc.Model, doc.Model_dop, set);
  PlanSeries(doc, doc.Model, set);
  PlanSeries(doc, doc.Model_dop, set);

  std::vector<std::string> damaged;
  FindShortSeries(doc, doc.Model, damaged, language);
  if (doc.Config.CfgUseIntermediateArgs == 1) FindShortSeries(doc, doc.Model_dop, damaged, language);
  if (!damaged.empty()) notes.push_back(Message(language, M::SeriesFilesDamaged, {JoinErrors(damaged, language)}));
  // Contours the solve will not compute are named; the model opens, so that they can be mended.
  if (std::string unplaced = UnplacedStartNote(doc.Model, language); !unplaced.empty())
    notes.push_back(std::move(unplaced));

  std::vector<std::string> writeErrors;
  const bool wrote = WriteSet(doc, set, writeErrors, language);
  if (!wrote || (set.Written() == 0 && !FolderWritable(doc.Folder()))) {
    // What the open would have written is held in memory, so the model shows and
    // computes what a writable copy does.
    doc.SetFolderReadOnly(true);
    std::vector<std::string> unused;
    WriteSet(doc, set, unused, language);
    // What the folder holds for the model from here on: its files and what the open put in
    // memory; a change after this is one a save as would have to keep.
    doc.Series().NoteMemoryAsFolder();
    // Why the folder cannot be written; the files the open would have written are the
    // program's own, so none is named.
    std::string reason = set.FailureReason().empty() ? SystemReason(language, EACCES) : set.FailureReason();
    if (set.ToWrite() > 1)
      reason = Message(language, M::FilesNotWrittenCount,
                       {FormatCount(static_cast<int64_t>(set.ToWrite()), language), reason});
    notes.push_back(Message(language, M::OpenedReadOnly, {doc.Folder().string(), reason}));
  }
  return true;
}

// The open of a folder. A folder that holds no model (or does not exist) is made the open
// model's folder only when the user says Yes to the host's question, asked once before
// anything is created or written; No leaves the folder and the document as they were.
OpenOutcome OpenFolder(ModelDocument& doc, const std::string& folderText, std::string* error) {
  HeldHost held(doc);
  DocumentHost& host = doc.Host();
  // The language spoken when the open starts; an opened model brings its own (the host's
  // language afterwards).
  const int language = host.Language();
  std::string why;
  const auto refuse = [&](const std::string& text) {
    Fail(doc, error, text);
    return OpenOutcome::Refused;
  };
  const std::string folder = AbsoluteFolder(folderText);
  std::string folderName;
  if (!ModelNameFromFolder(folder, folderName, language, &why)) return refuse(why);
  bool agreed = false;
  const auto agree = [&] {
    if (!agreed) agreed = host.AskYesNo(Message(language, M::FolderHoldsNoModel, {folder, folderName}));
    return agreed;
  };
  std::error_code ec;
  if (fs::status(folder, ec).type() == fs::file_type::not_found && !agree()) return OpenOutcome::Declined;

  bool created = false;
  if (!PrepareFolder(folder, created, language, &why)) return refuse(why);
  // A save that was interrupted in this folder is finished or undone before anything is read.
  if (RecoverFolder(folder, language, &why) == RecoveryResult::Failed) return refuse(why);
  if (created) host.Status(0, LangText(language, 6));
  host.Status(1, folder);
  host.Status(2, DerivText(doc));

  StagedModel staged;
  staged.folder = folder;
  staged.model = std::make_unique<MODEL>();
  const std::string vlt = folderName + ".vlt";
  std::vector<unsigned char> record(kModelRecordBytes);
  const FileReadResult vltRead = ReadExactFile(staged.folder / vlt, record.data(), record.size(), language, &why);
  if (vltRead == FileReadResult::Unreadable || vltRead == FileReadResult::WrongSize) return refuse(why);

  std::vector<std::string> notes;
  if (vltRead == FileReadResult::Read) {
    if (!ReadModelFolder(doc, staged, vlt, record, notes, error)) return OpenOutcome::Refused;
  } else {
    // Another model's files are never overwritten by a model of another name.
    if (const auto other = OtherModelIn(folder))
      return refuse(
          Message(language, M::FolderHoldsOtherModel, {folder, ShortQuote(other->first), ShortQuote(other->second)}));
    if (!agree()) return OpenOutcome::Declined;
    if (!GiveModelToFolder(doc, folder, folderName, error)) return OpenOutcome::Refused;
  }

  host.Status(1, doc.Folder().string() + " " + doc.Config.CfgModelTitle);
  ShowCaption(doc);
  host.Status(2, DerivText(doc));
  held.Release();
  // Whatever the user should know about the folder, in one message.
  if (!notes.empty()) {
    std::string text;
    for (const std::string& n : notes) text += (text.empty() ? "" : "\n") + n;
    host.Message(text);
  }
  return OpenOutcome::Opened;
}

}  // namespace

OpenOutcome OpenModelFolderAsking(ModelDocument& doc, const std::string& folder, std::string* error) {
  return OpenFolder(doc, folder, error);
}

bool GiveStartModelItsFiles(ModelDocument& doc, std::string* error) {
  const int language = doc.Host().Language();
  if (doc.Folder().empty()) return Fail(doc, error, Message(language, M::FolderNotOpenedShort));
  // What an open writes for a model whose folder lacks them: the series names of both models,
  // the vector tracks' definitions and files, the series files, all as one set. Files the
  // folder holds stay as they are, and the model record, its vectors and settings wait for a
  // save.
  FileSet set(doc.Folder());
  PlanNames(doc, 0, doc.Model, doc.Model, set);
  PlanNames(doc, 1, doc.Model, doc.Model_dop, set);
  PlanSeries(doc, doc.Model, set);
  PlanSeries(doc, doc.Model_dop, set);
  std::vector<std::string> errors;
  if (WriteSet(doc, set, errors, language) && (set.Written() > 0 || FolderWritable(doc.Folder()))) return true;
  // A folder that cannot take them holds the model in memory, as an open of a folder the
  // program cannot write does: the model still computes, and a save into it is refused.
  doc.SetFolderReadOnly(true);
  std::vector<std::string> unused;
  WriteSet(doc, set, unused, language);
  doc.Series().NoteMemoryAsFolder();
  std::string reason = errors.empty() ? SystemReason(language, EACCES) : errors.front();
  if (set.ToWrite() > 1)
    reason = Message(language, M::FilesNotWrittenCount,
                     {FormatCount(static_cast<int64_t>(set.ToWrite()), language), reason});
  return Fail(doc, error, Message(language, M::OpenedReadOnly, {doc.Folder().string(), reason}));
}

// ---- Saving -------------------------------------------------------------------------------------

bool SaveModelFolder(ModelDocument& doc, int mode, std::string* error) {
  const int language = doc.Host().Language();
  switch (mode) {
    case 0: {
      // A model without a folder has nowhere to go (nothing is written relative to the
      // working folder).
      if (doc.Folder().empty()) return Fail(doc, error, Message(language, M::FolderNotOpenedShort));
      // A folder the model could not be written into when it was opened keeps its
      // files; the model goes elsewhere with save as.
      if (doc.FolderReadOnly())
        return Fail(doc, error, Message(language, M::ReadOnlyNotSaved, {doc.Folder().string()}));
      FileSet set(doc.Folder());
      PlanModelFiles(doc, true, set);
      std::vector<std::string> errors;
      if (!WriteSet(doc, set, errors, language))
        return Fail(doc, error, Message(language, M::ModelNotSaved, {WriteFailure(set, errors, language)}));
      return true;
    }
    case 1: {
      const std::string folder = doc.Host().PickSavePath(LangText(language, 11));
      if (folder.empty()) return false;
      return CreateModelFolder(doc, folder, doc.Config.CfgModelAuthor, doc.Config.CfgModelTitle, error);
    }
    case 2: {
      const std::string folder = doc.Host().PickSavePath("");
      if (folder.empty()) return false;
      return SaveModelFolderAs(doc, folder, error);
    }
    default:
      return Fail(doc, error, Message(language, M::UnknownSaveMode, {Num(mode)}));
  }
}

namespace {

// Removes a folder the save made when it holds no file (a failed save into a new folder).
void RemoveIfNoFiles(const fs::path& folder) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    std::error_code e2;
    if (!it->is_directory(e2)) return;
  }
  if (!ec) fs::remove_all(folder, ec);
}

}  // namespace

bool CreateModelFolder(ModelDocument& doc, const std::string& folderText, const std::string& author,
                       const std::string& title, std::string* error) {
  DocumentHost& host = doc.Host();
  const int language = host.Language();
  std::string why;
  const std::string folder = AbsoluteFolder(folderText);
  std::string name;
  if (!ModelNameFromFolder(folder, name, language, &why)) return Fail(doc, error, why);
  bool created = false;
  if (!PrepareFolder(folder, created, language, &why)) return Fail(doc, error, why);
  if (RecoverFolder(folder, language, &why) == RecoveryResult::Failed) return Fail(doc, error, why);

  const DocumentSnapshot before(doc);
  if (!doc.CloseAllSeries()) return Fail(doc, error, Message(language, M::PreviousSeriesNotClosed));
  doc.Config.CfgModelAuthor = author;
  doc.Config.CfgModelTitle = title;
  SetFixedText(doc.Model.ModelName, name);
  doc.SetFolder(folder);
  FileSet set(doc.Folder());
  PlanModelFiles(doc, true, set);
  PlanSeries(doc, doc.Model, set);
  PlanSeries(doc, doc.Model_dop, set);
  std::vector<std::string> errors;
  if (!WriteSet(doc, set, errors, language)) {
    if (!set.Pending()) {
      before.Restore(doc);
      if (created) RemoveIfNoFiles(folder);
    }
    return Fail(doc, error, Message(language, M::NewModelNotWritten, {WriteFailure(set, errors, language)}));
  }
  doc.SetFolderReadOnly(false);
  host.Status(0, LangText(language, 8));
  host.Status(1, folder);
  host.Status(2, doc.Config.CfgModelTitle);
  return true;
}

namespace {

bool IsInside(const fs::path& inner, const fs::path& outer) {
  auto o = outer.begin();
  auto i = inner.begin();
  for (; o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;  // the empty element of a trailing separator
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

bool SkipInCopy(const fs::path& p) {
  const std::string name = p.filename().string();
  if (!name.empty() && name[0] == '.') return true;                          // hidden files
  return name.size() > 5 && name.compare(name.size() - 5, 5, ".~tmp") == 0;  // a write under way
}

// The copy of the model folder `from` that a save as puts into `to`: every file and every
// non-empty subfolder (hidden files and temporaries left out), the files of the old model
// (those of its intermediate model too) under the new name. In the model's own folder only
// the files of the old model are copied, under the new name, so the old model stays whole.
// The files the store holds in memory (a model opened read-only) are taken from memory.
void PlanFolderCopy(const fs::path& from, bool sameFolder, const std::string& oldName, const std::string& newName,
                    const SeriesStore& store, FileSet& set, std::vector<std::string>& errors, int language) {
  const std::string prefixes[2] = {oldName + ".", oldName + "dop."};
  const std::string newPrefixes[2] = {newName + ".", newName + "dop."};
  // The name in the new folder of a file of the old folder's top.
  const auto topName = [&](const std::string& file) {
    for (int k = 0; k < 2 && oldName != newName; ++k)
      if (file.compare(0, prefixes[k].size(), prefixes[k]) == 0)
        return newPrefixes[k] + file.substr(prefixes[k].size());
    return file;
  };
  std::vector<std::pair<std::string, fs::path>> renamed;
  // Files of subfolders keep their place; a folder reached through a link is not followed.
  std::function<void(const fs::path&, const std::string&)> walk = [&](const fs::path& dir, const std::string& rel) {
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
      const fs::path src = it->path();
      if (SkipInCopy(src)) continue;
      const std::string file = src.filename().string();
      std::error_code e2;
      if (it->is_directory(e2) && !it->is_symlink(e2)) {
        if (!sameFolder && !fs::is_empty(src, e2)) walk(src, rel + file + "/");
        continue;
      }
      if (!it->is_regular_file(e2)) continue;
      const std::string target = rel.empty() ? topName(file) : rel + file;
      if (rel.empty() && target != file)
        renamed.emplace_back(target, src);
      else if (!sameFolder)
        set.AddCopy(target, src);
    }
    if (ec) errors.push_back(Message(language, M::FolderNotReadable, {dir.string(), SystemReason(language, ec)}));
  };
  walk(from, "");
  // The old model's files under their new names win over any file of that name.
  for (const auto& [name, src] : renamed) set.AddCopy(name, src);
  if (sameFolder) return;
  for (const std::string& name : store.MemoryFileNames()) {
    std::string bytes;
    if (store.FileBytes((store.MemoryFolder() / name).string(), bytes)) set.Add(topName(name), std::move(bytes));
  }
}

}  // namespace

bool SaveModelFolderAs(ModelDocument& doc, const std::string& folderText, std::string* error) {
  DocumentHost& host = doc.Host();
  const int language = host.Language();
  std::string why;
  const std::string folder = AbsoluteFolder(folderText);
  std::string newName;
  if (!ModelNameFromFolder(folder, newName, language, &why)) return Fail(doc, error, why);
  std::error_code ec;
  // A model without a folder yet has no files to take along.
  const bool hasSource = !doc.Folder().empty();
  const fs::path source = hasSource ? fs::weakly_canonical(doc.Folder(), ec) : fs::path();
  const fs::path target = fs::weakly_canonical(fs::path(folder), ec);
  const bool sameFolder = hasSource && target == source;
  if (hasSource && !sameFolder && IsInside(target, source))
    return Fail(doc, error, Message(language, M::FolderInsideModel, {folder, source.string()}));
  if (sameFolder && doc.FolderReadOnly()) return Fail(doc, error, Message(language, M::ReadOnlyNotSaved, {folder}));

  bool created = false;
  if (!PrepareFolder(folder, created, language, &why)) return Fail(doc, error, why);
  if (RecoverFolder(folder, language, &why) == RecoveryResult::Failed) return Fail(doc, error, why);
  // The series are closed (their data flushed) before the files are copied.
  if (!doc.CloseAllSeries())
    return Fail(doc, error, Message(language, M::ModelNotSavedIn, {folder, Message(language, M::SeriesNotClosed)}));

  const DocumentSnapshot before(doc);
  FileSet set(folder);
  std::vector<std::string> errors;
  const std::string oldName = ModelNameOf(doc.Model);
  if (hasSource) PlanFolderCopy(source, sameFolder, oldName, newName, doc.Series(), set, errors, language);
  SetFixedText(doc.Model.ModelName, newName);
  doc.SetFolder(folder);
  PlanModelFiles(doc, true, set);
  if (!errors.empty() || !WriteSet(doc, set, errors, language)) {
    if (!set.Pending()) {
      before.Restore(doc);
      if (created) RemoveIfNoFiles(folder);
    }
    return Fail(doc, error, Message(language, M::ModelNotSavedIn, {folder, WriteFailure(set, errors, language)}));
  }
  doc.SetFolderReadOnly(false);
  host.Status(0, LangText(language, 4));
  host.Status(1, folder + " " + source.string());
  host.Status(2, DerivText(doc));
  ShowCaption(doc);
  return true;
}

// ---- Changes a save would keep ------------------------------------------------------------------

namespace {

// How the user's part of a file of the model folder is found (model/user_work.h).
enum class FileKind {
  Whole,        // every byte is the user's (settings, units, springs, definitions, texts)
  ModelRecord,  // "%s.vlt", "%s.dop": the record without the fields the program works out
  VectorTable,  // "%s.vct": the table without the values the solves set
  Series,       // a series of 12-byte records: its key positions
  Series3,      // an element table of 36-byte records: its key positions
  Track,        // a vector's or a point's track: computed over the cycle, nothing of it the user's
};

FileKind KindOf(const ModelDocument& doc, const std::string& name) {
  if (name == ModelFileName(doc.Model, ".vlt") || name == ModelFileName(doc.Model, ".dop"))
    return FileKind::ModelRecord;
  if (name == ModelFileName(doc.Model, ".vct")) return FileKind::VectorTable;
  auto names = [&](const auto& field) { return name == SeriesName(field, sizeof field); };
  for (const MODEL* m : {&doc.Model, &doc.Model_dop}) {
    for (const Arg& a : m->Args)
      if (names(a.FileName)) return FileKind::Series;
    if (names(m->TimeArg.FileName)) return FileKind::Series;
  }
  for (const Force_1& f : doc.Model.Loads.Forces)
    if (names(f.FileName)) return FileKind::Series;
  for (const Moment& m : doc.Model.Loads.Moments)
    if (names(m.FileName)) return FileKind::Series;
  for (const Arg2* tables : {doc.ElasticityTables, doc.DampingTables})
    for (int i = 0; i < kElementTableCount; ++i)
      if (names(tables[i].FileName)) return FileKind::Series3;
  for (const Point_K& p : doc.Points)
    if (names(p.FileName)) return FileKind::Track;
  for (const Point_K& t : doc.VectorTracks)
    if (names(t.FileName)) return FileKind::Track;
  return FileKind::Whole;
}

// The user's part of the bytes of file `name` of the document's model: the bytes without what
// the program works out itself. A record or table of another size is taken whole.
std::string UserPart(const ModelDocument& doc, FileKind kind, std::string bytes) {
  switch (kind) {
    case FileKind::ModelRecord:
      if (bytes.size() == sizeof(MODEL)) {
        auto model = std::make_unique<MODEL>();
        std::memcpy(static_cast<void*>(model.get()), bytes.data(), sizeof(MODEL));
        ClearWorkedOutFields(*model);
        std::memcpy(bytes.data(), static_cast<const void*>(model.get()), sizeof(MODEL));
      }
      return bytes;
    case FileKind::VectorTable:
      if (bytes.size() == kVectorTableBytes) {
        std::vector<Vector> table(kVectorTableSize);
        std::memcpy(static_cast<void*>(table.data()), bytes.data(), kVectorTableBytes);
        // The intermediate model's arguments drive the table only when the run applies them.
        ClearWorkedOutFields(table.data(), doc.Model,
                             doc.Config.CfgUseIntermediateArgs == 1 ? &doc.Model_dop : nullptr);
        std::memcpy(bytes.data(), static_cast<const void*>(table.data()), kVectorTableBytes);
      }
      return bytes;
    case FileKind::Series:
      return SeriesKeyRecords(bytes, kSeriesRecordSize);
    case FileKind::Series3:
      return SeriesKeyRecords(bytes, kSeries3RecordSize);
    case FileKind::Track:
      return {};
    case FileKind::Whole:
      break;
  }
  return bytes;
}

// Whether the bytes of file `name` of the document's model hold the user's work as `held` does.
bool SameWork(const ModelDocument& doc, const std::string& name, const std::string& bytes, const std::string& held) {
  if (bytes == held) return true;
  const FileKind kind = KindOf(doc, name);
  return kind != FileKind::Whole && UserPart(doc, kind, bytes) == UserPart(doc, kind, held);
}

}  // namespace

SavedFiles SavedModelFiles(const ModelDocument& doc) {
  FileSet set(doc.Folder());
  PlanSavedFiles(doc, doc.Host().Language(), set);
  SavedFiles files;
  set.ForEachFile([&](const std::string& name, const std::string& bytes, bool onlyIfMissing) {
    files[name] = onlyIfMissing ? SavedFile{{}, true} : SavedFile{bytes, false};
  });
  return files;
}

std::vector<std::string> UnsavedModelFiles(const ModelDocument& doc) {
  std::vector<std::string> unsaved;
  const SeriesStore& store = doc.Series();
  std::string held;
  for (const auto& [name, file] : SavedModelFiles(doc)) {
    // Without a folder nothing holds the model (and a name alone would be looked up in the
    // working folder).
    if (doc.Folder().empty()) {
      unsaved.push_back(name);
      continue;
    }
    const std::string path = doc.PathOf(name).string();
    const bool kept = file.onlyIfMissing ? store.FileExists(path)
                                         : store.FileBytes(path, held) && SameWork(doc, name, file.bytes, held);
    if (!kept) unsaved.push_back(name);
  }
  if (doc.FolderReadOnly()) {
    // What runs and windows wrote into memory since the open, as far as it is the user's work.
    std::string now;
    for (const std::string& name : store.ChangedMemoryFiles()) {
      if (KindOf(doc, name) == FileKind::Track) continue;
      const std::string path = doc.PathOf(name).string();
      const bool kept = store.FileBytes(path, now) && store.FolderBytes(path, held) && SameWork(doc, name, now, held);
      if (!kept) unsaved.push_back(name);
    }
    std::sort(unsaved.begin(), unsaved.end());
    unsaved.erase(std::unique(unsaved.begin(), unsaved.end()), unsaved.end());
  }
  return unsaved;
}

std::vector<std::string> SavedFilesChangedSince(const ModelDocument& doc, const SavedFiles& earlier) {
  std::vector<std::string> changed;
  for (const auto& [name, file] : SavedModelFiles(doc)) {
    const auto was = earlier.find(name);
    const bool same = was != earlier.end() && was->second.onlyIfMissing == file.onlyIfMissing &&
                      SameWork(doc, name, file.bytes, was->second.bytes);
    if (!same) changed.push_back(name);
  }
  return changed;
}
