/*
 * Turns a model file of either of two old record layouts, with its companion files, into the
 * current MODEL and makes it the document's model. The raw bytes fill an OldModelRecord, pass
 * CheckOld, are converted field by field and then pass the same CheckModelRecord as a current
 * file. StageOldModel gathers the results in a StagedModel, so a refusal up to that point leaves
 * the document as it was. ImportOldModel then commits the stage and writes the files as one set.
 * Mode 1 brings only the model and its vectors, while mode 2 also brings the intermediate model
 * and the settings.
 */
#include "model/model_import.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "model/clamp_count.h"
#include "model/color_table.h"
#include "model/config_ini.h"
#include "model/contour_start.h"
#include "model/cp1251.h"
#include "model/model_folder.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace fs = std::filesystem;
using model_folder_detail::CheckedName;
using model_folder_detail::CheckRange;
using model_folder_detail::DerivText;
using model_folder_detail::Fail;
using model_folder_detail::FileReadResult;
using model_folder_detail::Message;
using model_folder_detail::ReadExactFile;
using model_folder_detail::Refuse;
using model_folder_detail::StagedModel;

CONTUR1::CONTUR1()
    : VectorCount(kOldContourVectorMax),
      Vectors{},
      TypeCode(0),
      Variant{1, 1, 1, 1},
      Switch{0, 0, 0, 0},
      UnknownVector{1, 1, 1},
      UnknownKind{0, 0, 0},
      StartMode(0),
      StartVector(0),
      Start{0.0, 0.0, 0.0},
      Failure() {
  // Vector numbers start at 1, so slot 0 names vector 1; the checks also accept 0 in a slot.
  for (int i = 0; i < kOldContourVectorMax; ++i) Vectors[i] = i + 1;
}

// The argument count selects the layout and its default vector count: 501 with 4 arguments, 51
// otherwise. The default has one contour and 37 positions. As with CONTUR1, the values matter only
// when a record is converted without having been read from a file.
template <int ArgN>
OldModelRecord<ArgN>::OldModelRecord()
    : AuthorText{},
      TitleText{},
      ModelName{},
      DerivMethod(1),
      Tip_Mod(0),
      WithoutZeroPosition(1),
      ContourCount(1),
      ContourOrder{1, 2, 3, 4, 5, 0},
      VectorCount(ArgN == 4 ? 501 : 51),
      VectorList{},
      PositionCount(37),
      CurrentPosition(0),
      ArgCount(ArgN),
      FileOpMode(1),
      Units(),
      Args(),
      TimeArg(),
      Contours(),
      VectorTable(0),
      Loads(),
      PrintOptions(),
      PlanOptions(),
      KinDiagramSet(),
      DependencySet(),
      SumSet(),
      AngleSet() {
  SetFixedText(AuthorText, " ");
  SetFixedText(TitleText, "Векторная модель по умолчанию");
  SetFixedText(ModelName, "default");
  for (int i = 0; i < kOldVectorCount; ++i) VectorList[i] = i + 1;
}

// The constructor template is defined in this source file, so other sources can link against it
// only through these two explicit instantiations.
template struct OldModelRecord<4>;
template struct OldModelRecord<5>;

namespace {

// Guards every count that Convert loops over and the vector numbers it carries, and must therefore
// run before it on bytes from a file. The first misfit ends the check with its reason in `why`.
// The position limits are parameters because an intermediate model may have 0 positions.
template <int ArgN>
bool CheckOld(const OldModelRecord<ArgN>& old, int language, std::string* why, int minPositions = 1,
              int maxPositions = kMaxPositionCount) {
  // Contour records 0 to the contour count are converted, so at most 5 contours (numbers 1-5).
  if (!CheckRange(old.ContourCount, 0, kOldContourCount - 1, CheckedName{ProgramMessage::WhatContourCount}, language,
                  why))
    return false;
  // Only the entries in use are checked: with 2 contours these are ContourOrder[0] and [1],
  // reported to the user as 1 and 2. Contour 0 is not allowed in the solving order, although its
  // record is converted.
  for (int i = 0; i < old.ContourCount; ++i) {
    if (!CheckRange(old.ContourOrder[i], 1, kOldContourCount - 1, CheckedName{ProgramMessage::WhatOrderContour, i + 1},
                    language, why))
      return false;
  }
  // Only the records the conversion reads are checked: records past the contour count are
  // left over from earlier models and never used.
  for (int c = 0; c <= old.ContourCount; ++c) {
    const CONTUR1& k = old.Contours[c];
    const long long n = c;
    // This count bounds the loop below, so it has to be checked before any element of Vectors is
    // read.
    if (!CheckRange(k.VectorCount, 0, kOldContourVectorMax, CheckedName{ProgramMessage::WhatContourVectorCount, n},
                    language, why))
      return false;
    for (int v = 0; v < k.VectorCount; ++v) {
      if (!CheckRange(k.Vectors[v], 0, kMaxVectorNumber, CheckedName{ProgramMessage::WhatContourVector, n}, language,
                      why))
        return false;
    }
    // Unknown slots are checked whatever their kind, so a slot that is not in use must still hold
    // a vector number within range.
    for (int s = 0; s < kUnknownSlotCount; ++s) {
      if (!CheckRange(k.UnknownVector[s], 0, kMaxVectorNumber, CheckedName{ProgramMessage::WhatContourUnknownVector, n},
                      language, why) ||
          !CheckRange(k.UnknownKind[s], 0, kUnknownKindNone, CheckedName{ProgramMessage::WhatContourUnknownKind, n},
                      language, why))
        return false;
    }
    if (!CheckRange(k.StartVector, 0, kMaxVectorNumber, CheckedName{ProgramMessage::WhatContourStartVector, n},
                    language, why) ||
        !CheckRange(k.Failure.Vector, 0, kMaxVectorNumber, CheckedName{ProgramMessage::WhatContourFailureVector, n},
                    language, why))
      return false;
  }
  // The limit for arguments is the layout's own array size, ArgN, not that of the current record.
  return CheckRange(old.ArgCount, 0, ArgN, CheckedName{ProgramMessage::WhatArgumentCount}, language, why) &&
         CheckRange(old.VectorCount, 0, kActiveVectorsSize, CheckedName{ProgramMessage::WhatVectorCount}, language,
                    why) &&
         CheckRange(old.PositionCount, minPositions, maxPositions, CheckedName{ProgramMessage::WhatPositionCount},
                    language, why);
}

// Copies one contour into a target that already holds its defaults: vector slots past VectorCount
// keep them. `withFailure` is false for mode 1, where the target also keeps its own Failure.
void ConvertContour(const CONTUR1& o, CONTUR& k, bool withFailure) {
  k.VectorCount = o.VectorCount;
  for (int v = 0; v < o.VectorCount && v < kOldContourVectorMax; ++v) k.Vectors[v] = o.Vectors[v];
  k.TypeCode = o.TypeCode;
  k.VariantCode = o.Variant[0];
  k.VariantNow = o.Variant[1];
  // The current record has named fields for only the first two elements of Variant and Switch; the
  // last two go into reserved fields so that their values are not lost.
  k.Reserved96[0] = o.Variant[2];
  k.Reserved96[1] = o.Variant[3];
  k.SwitchPos1 = o.Switch[0];
  k.SwitchPos2 = o.Switch[1];
  k.Reserved112[0] = o.Switch[2];
  k.Reserved112[1] = o.Switch[3];
  for (int s = 0; s < kUnknownSlotCount; ++s) {
    k.UnknownVector[s] = o.UnknownVector[s];
    k.UnknownKind[s] = o.UnknownKind[s];
  }
  k.StartMode = o.StartMode;
  k.StartVector = o.StartVector;
  for (int i = 0; i < 3; ++i) k.Start[i] = o.Start[i];
  if (withFailure) k.Failure = o.Failure;
}

// Leaves the model name, author and title to the caller. The counts are clamped again for the
// loops, so these stay inside the arrays even for a record that did not go through CheckOld.
// Whatever is not copied keeps the value the target was constructed with.
template <int ArgN>
void Convert(const OldModelRecord<ArgN>& old, MODEL& target, bool withFailure) {
  target.DerivMethod = old.DerivMethod;
  target.Tip_Mod = old.Tip_Mod;
  target.WithoutZeroPosition = old.WithoutZeroPosition;
  target.ContourCount = old.ContourCount;
  // Only the count is carried over, not VectorList; the list of vectors in use is rebuilt when
  // ImportOldModel calls PlanModelFiles with `fillActiveVectors` true.
  target.ActiveVectorCount = old.VectorCount;
  target.PositionCount = old.PositionCount;
  target.CurrentPosition = old.CurrentPosition;
  target.ArgCount = old.ArgCount;
  target.FileOpMode = old.FileOpMode;
  const int contours = std::clamp<int>(old.ContourCount, 0, kOldContourCount - 1);
  for (int i = 0; i < contours; ++i) target.ContourOrder[i] = old.ContourOrder[i];
  target.Units = old.Units;
  // The bound is inclusive because record 0 is converted besides the numbered contours: a count of
  // 2 converts records 0, 1 and 2.
  for (int c = 0; c <= contours; ++c) ConvertContour(old.Contours[c], target.Contours[c], withFailure);
  const int args = std::clamp<int>(old.ArgCount, 0, ArgN);
  for (int i = 0; i < args; ++i) target.Args[i] = old.Args[i];
  target.TimeArg = old.TimeArg;
  target.PrintOptions = old.PrintOptions;
  target.PlanOptions = old.PlanOptions;
  target.KinDiagramSet = old.KinDiagramSet;
  target.DependencySet = old.DependencySet;
  target.SumSet = old.SumSet;
  target.AngleSet = old.AngleSet;
  target.Loads = old.Loads;
  // Has to stay last: the structures copied above can bring series file handles from the file's
  // bytes, which mean nothing in this process.
  ClearRunTimeFields(target);
}

// Common path of both layouts and of the intermediate model. Everything is built in temporaries on
// the heap, and `out` is assigned only after the last check, so a refusal leaves it unchanged.
template <class Old>
bool ParseOld(int mode, const void* data, std::size_t size, int minPositions, int maxPositions, MODEL& out,
              int language, std::string* why) {
  // The size must match exactly, since the bytes are copied straight over the record and nothing
  // else identifies the layout.
  if (size != sizeof(Old))
    return Refuse(
        why, Message(language, ProgramMessage::FileSizeOldLayout, {std::to_string(size), std::to_string(sizeof(Old))}));
  auto old = std::make_unique<Old>();
  std::memcpy(static_cast<void*>(old.get()), data, size);
  if (!CheckOld(*old, language, why, minPositions, maxPositions)) return false;
  auto m = std::make_unique<MODEL>();
  std::memcpy(m->ModelName, old->ModelName, sizeof m->ModelName);
  // In mode 2 the author and title of the old record are not taken over; the new record keeps its
  // defaults for them.
  if (mode == 1) {
    std::memcpy(m->AuthorText, old->AuthorText, sizeof m->AuthorText);
    std::memcpy(m->TitleText, old->TitleText, sizeof m->TitleText);
  }
  Convert(*old, *m, mode == 2);
  // The second check covers what CheckOld does not look at, such as graph curve counts, unit
  // indices and series file names. Only then is the position clamped: with 37 positions a stored
  // 37, one past the last, becomes 36.
  if (!CheckModelRecord(*m, maxPositions, language, why, minPositions)) return false;
  model_folder_detail::ClampCurrentPosition(*m);
  FitModelGraphCurves(*m);
  out = *m;
  return true;
}

// The model name in a file path: the file name without its extension.
std::string NameFromFile(const fs::path& file) {
  std::string name = file.filename().string();
  // Only the last extension is cut: "gear.old.vlt" gives "gear.old", and a name without a dot
  // stays whole.
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  return name;
}

}  // namespace

// Parses into a temporary because the name is checked after ParseOld has succeeded; a bad name
// must still leave `out` unchanged. The stored name matters since the companion files are found by
// it.
bool ParseOldModel(int mode, const void* data, std::size_t size, MODEL& out, int language, std::string* why) {
  auto m = std::make_unique<MODEL>();
  bool ok = false;
  if (mode == 1)
    ok = ParseOld<MODEL1>(1, data, size, 1, kMaxPositionCount, *m, language, why);
  else if (mode == 2)
    ok = ParseOld<MODEL2>(2, data, size, 1, kMaxPositionCount, *m, language, why);
  else
    return Refuse(why, Message(language, ProgramMessage::UnknownImportMode, {std::to_string(mode)}));
  if (!ok) return false;
  std::string nameWhy;
  if (!CheckModelName(ModelNameOf(*m), language, &nameWhy)) return Refuse(why, nameWhy);
  out = *m;
  return true;
}

// Always uses the mode 2 layout, as mode 1 reads no intermediate model. The stored name is not
// checked here: the file is reached by the main model's name.
bool ParseOldIntermediateModel(const void* data, std::size_t size, MODEL& out, int language, std::string* why) {
  return ParseOld<MODEL2>(2, data, size, 0, kMaxIntermediatePositionCount, out, language, why);
}

namespace {

// Reads and checks the old model file and its companions into `staged` (mode 2 also the
// intermediate model, config.ini and ColorVC.ini). False with the reason.
bool StageOldModel(const ModelDocument& doc, int mode, const fs::path& file, StagedModel& staged, int language,
                   std::string* why) {
  const std::string fileName = file.filename().string();
  const std::size_t expected = mode == 1 ? kModel1Bytes : kModel2Bytes;
  std::vector<unsigned char> bytes(expected);
  std::error_code ec;
  FileReadResult r = ReadExactFile(file, bytes.data(), expected, language, why);
  // A file that has exactly the current record's size gets its own message, telling the user that
  // it is not an old model, instead of a plain size mismatch.
  if (r == FileReadResult::WrongSize && fs::file_size(file, ec) == kModelRecordBytes)
    return Refuse(why, Message(language, ProgramMessage::CurrentLayoutModel, {fileName}));
  if (r != FileReadResult::Read) {
    if (r == FileReadResult::Missing) *why = Message(language, ProgramMessage::FileMissing, {file.string()});
    return false;
  }

  staged.model = std::make_unique<MODEL>();
  if (!ParseOldModel(mode, bytes.data(), expected, *staged.model, language, why))
    return Refuse(why, fileName + ": " + *why);
  // Companion files are looked up by the name stored in the record, not by the name of the chosen
  // file: a file "b.vlt" that stores the name "a" is accompanied by "a.vct".
  const std::string name = ModelNameOf(*staged.model);
  bool created = false;
  if (!model_folder_detail::PrepareFolder(staged.folder, created, language, why)) return false;

  std::vector<Vector> oldVectors(kOldVectorCount);
  const std::string vct = name + ".vct";
  r = ReadExactFile(staged.folder / vct, oldVectors.data(), kOldVectorFileBytes, language, why);
  if (r == FileReadResult::WrongSize && fs::file_size(staged.folder / vct, ec) == kVectorTableBytes)
    return Refuse(why, Message(language, ProgramMessage::CurrentLayoutVectors, {vct}));
  // A missing vector file is accepted and leaves the table at its default records; one that cannot
  // be read or has another size refuses the import.
  if (r == FileReadResult::Unreadable || r == FileReadResult::WrongSize) return false;
  if (r == FileReadResult::Read && !CheckVectorRecords(oldVectors.data(), kOldVectorCount, language, why))
    return Refuse(why, vct + ": " + *why);
  std::vector<Vector> table(kVectorTableSize);
  if (r == FileReadResult::Read) {
    // Mode 1 takes every old vector, mode 2 only as many as the model has active; the rest of the
    // larger current table keeps default records.
    const int n = mode == 1 ? kOldVectorCount : ClampCount(staged.model->ActiveVectorCount, kOldVectorCount);
    std::copy(oldVectors.begin(), oldVectors.begin() + n, table.begin());
  }
  staged.vectors = std::move(table);
  staged.vectorsRead = true;  // the table is written with the model
  // The intermediate model and settings stay unset in the stage, so the commit keeps the
  // document's own.
  if (mode == 1) return true;

  auto intermediateModel = std::make_unique<MODEL>();
  // Two file names are tried: for the model "gear" first "gear.dop", then "geardop.vlt". The
  // second is tried only when the first is missing, so a damaged first file is reported rather
  // than passed over.
  std::string intermediateName = name + ".dop";
  r = ReadExactFile(staged.folder / intermediateName, bytes.data(), expected, language, why);
  if (r == FileReadResult::Missing) {
    intermediateName = name + "dop.vlt";
    r = ReadExactFile(staged.folder / intermediateName, bytes.data(), expected, language, why);
  }
  if (r == FileReadResult::Unreadable || r == FileReadResult::WrongSize) return false;
  if (r == FileReadResult::Read) {
    if (!ParseOldIntermediateModel(bytes.data(), expected, *intermediateModel, language, why))
      return Refuse(why, intermediateName + ": " + *why);
  } else {
    // With neither file present, the intermediate model is made from a default old record, so mode
    // 2 always stages one.
    auto fresh = std::make_unique<MODEL2>();
    Convert(*fresh, *intermediateModel, true);
  }
  // The main model's units replace those of the intermediate file, so that both models are
  // expressed in the same units.
  intermediateModel->Units = staged.model->Units;
  model_folder_detail::ClearLoadSeriesFileNames(*intermediateModel);
  staged.intermediateModel = std::move(intermediateModel);
  return model_folder_detail::StageSettings(doc, staged, language, why);
}

}  // namespace

// Returns true only when the model is committed and its files are written. Both the chosen file's
// name and the name stored in the record have to pass CheckModelName.
bool ImportOldModel(ModelDocument& doc, int mode, const std::string& fileText, std::string* error) {
  DocumentHost& host = doc.Host();
  // The language spoken until the model is committed; from then on the model's own.
  int language = host.Language();
  if (mode != 1 && mode != 2)
    return Fail(doc, error, Message(language, ProgramMessage::UnknownImportMode, {std::to_string(mode)}));
  std::error_code ec;
  const fs::path file = fs::absolute(fs::path(fileText), ec).lexically_normal();
  std::string why;
  if (!CheckModelName(NameFromFile(file), language, &why)) return Fail(doc, error, why);

  // Everything is read and checked before anything changes in the document or on disk.
  StagedModel staged;
  staged.folder = model_folder_detail::AbsoluteFolder(file.parent_path().string());
  // An interrupted save in the folder is finished or undone before any file is read; otherwise the
  // stage could mix files of two saves.
  if (RecoverFolder(staged.folder, language, &why) == RecoveryResult::Failed) return Fail(doc, error, why);
  if (!StageOldModel(doc, mode, file, staged, language, &why)) return Fail(doc, error, why);
  if (!fs::exists(file, ec)) {
    host.Status(0, LangText(language, 7));
    host.Status(1, NameFromFile(file));
  }

  std::vector<std::string> errors;
  model_folder_detail::CommitStagedModel(doc, staged, errors);
  // The commit may have switched the host's language to the one in the staged config.ini, so the
  // texts from here on must use the new value.
  language = host.Language();
  // Mode 1 stages no config.ini, so the settings still hold the previous model's author and title.
  // They are replaced before the title is shown and before config.ini is planned.
  if (mode == 1) {
    doc.Config.CfgModelAuthor = GetFixedText(doc.Model.AuthorText);
    doc.Config.CfgModelTitle = GetFixedText(doc.Model.TitleText);
  }
  const std::string name = ModelNameOf(doc.Model);
  host.Status(0, LangText(language, 9));
  host.Status(1, name + " " + doc.Config.CfgModelTitle);
  host.Status(2, DerivText(doc));
  model_folder_detail::ShowCaption(doc);

  // The converted model goes into the folder as one set of files.
  FileSet set(doc.Folder());
  // PlanSeries needs the series file names that PlanNames sets, so the order matters. The setting
  // for intermediate arguments is turned off before PlanModelFiles, which puts config.ini into the
  // set.
  if (mode == 1) {
    model_folder_detail::PlanNames(doc, 0, doc.Model, doc.Model, set);
    model_folder_detail::PlanSeries(doc, doc.Model, set);
    doc.Config.CfgUseIntermediateArgs = 0;
  }
  model_folder_detail::PlanModelFiles(doc, true, set);
  // `errors` still holds any failure to close the previous model's series during the commit, so a
  // written set alone does not count as success.
  if (!model_folder_detail::WriteSet(doc, set, errors, language) || !errors.empty())
    return Fail(doc, error,
                Message(language, ProgramMessage::ImportNotWritten,
                        {model_folder_detail::WriteFailure(set, errors, language)}));
  host.Status(0, LangText(language, 2));
  host.Status(1, name + " " + doc.Config.CfgModelTitle);
  host.Status(2, DerivText(doc));
  // Contours the solve will not compute are named after the notes of the files, in the same
  // box; the model is imported all the same, so that they can be mended.
  std::string told = staged.notes.empty() ? std::string() : model_folder_detail::JoinErrors(staged.notes, language);
  // The line break is added only when file notes come before it, so a lone start note does not
  // begin with an empty line.
  if (const std::string unplaced = UnplacedStartNote(doc.Model, language); !unplaced.empty())
    told += (told.empty() ? "" : "\n") + unplaced;
  if (!told.empty()) host.Message(told);
  return true;
}
