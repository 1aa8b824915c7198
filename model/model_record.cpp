/*
 * Sets up a default model record and derives facts from one: which vectors its contours use, which
 * positions are chosen, and whether a user's edit has changed it. Both vector queries start from
 * one table of used flags built by walking the solving order, so a contour left out of that order
 * does not count. The edit key works on a private copy that first goes through the same run-time
 * clearing the file code relies on. The remaining functions change the caller's record in place.
 */
#include "model/model_record.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string_view>

#include "model/c_format.h"
#include "model/cp1251.h"
#include "model/shipped_files.h"

namespace {

// Series file name: the model name (Windows-1251 bytes as stored) followed by the suffix,
// cut to the field.
void SetSeriesFileName(char (&field)[kArgFileNameSize], const char (&modelName)[256], std::string_view suffix) {
  // A name that fills all 256 bytes has no terminator, so the length is bounded by the field.
  const std::size_t nameLength = strnlen(modelName, sizeof(modelName));
  CFormatInto(field, "%s%s", std::string_view(modelName, nameLength), suffix);
}

// Marks every vector number 0-500 used by a contour of the solving order. Counts and
// numbers outside their ranges are skipped, so a damaged record never indexes past an array.
void MarkUsedVectors(const MODEL& model, bool (&used)[kVectorTableSize]) {
  // Callers pass an uninitialised array, so it is cleared here first.
  for (bool& flag : used) flag = false;
  int contourCount = model.ContourCount;
  if (contourCount > kModelContourCount) contourCount = kModelContourCount;
  for (int i = 0; i < contourCount; ++i) {
    const int32_t number = model.ContourOrder[i];
    // Entry 0 marks an empty place in the order, and record 0 holds no contour.
    if (number < 1 || number > kMaxContourNumber) continue;
    const CONTUR& contour = model.Contours[number];
    int vectorCount = contour.VectorCount;
    if (vectorCount > kContourVectorMax) vectorCount = kContourVectorMax;
    for (int k = 0; k < vectorCount; ++k) {
      const int32_t v = contour.Vectors[k];
      if (InVectorTable(v)) used[v] = true;
    }
  }
}

}  // namespace

MODEL::MODEL()
    : AuthorText{},
      TitleText{},
      ModelName{},
      DerivMethod(1),
      Tip_Mod(0),
      WithoutZeroPosition(1),
      ContourCount(1),
      ContourOrder{},
      ActiveVectorCount(kActiveVectorMax),
      VectorList{},
      PositionCount(37),
      CurrentPosition(0),
      ArgCount(1),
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
  SetFixedText(AuthorText, "Имя ");
  SetFixedText(TitleText, "Векторная модель ");
  SetFixedText(ModelName, "default");
  // There are 50 places but only 49 contour numbers, so the order runs 1 to 49 and the last place
  // stays 0.
  for (int i = 0; i < kModelContourCount - 1; ++i) ContourOrder[i] = i + 1;
  ContourOrder[kModelContourCount - 1] = 0;
  for (int i = 0; i < kModelVectorListSize; ++i) VectorList[i] = i + 1;

  // Metre, degree, kilogram, newton, kg*m^2, N*m, m/s, rad/s, m/s^2, rad/s^2, second.
  Units.LengthUnit = 2;
  Units.AngleUnit = 0;
  Units.MassUnit = 1;
  Units.ForceUnit = 2;
  Units.InertiaUnit = 2;
  Units.MomentUnit = 2;
  Units.VelocityUnit = 2;
  Units.AngularVelocityUnit = 2;
  Units.AccelerationUnit = 2;
  Units.AngularAccelerationUnit = 2;
  Units.TimeUnit = 1;

  // The file names are built from ModelName and the series counts, so this must follow the name
  // being set. With ArgCount 1 only the first argument gets one, "default.a0".
  for (int i = 0; i < ArgCount; ++i) SetSeriesFileName(Args[i].FileName, ModelName, CFormat(".a%d", i));
  SetSeriesFileName(TimeArg.FileName, ModelName, ".twr");
  for (int i = 0; i < Loads.ForceCount; ++i) SetSeriesFileName(Loads.Forces[i].FileName, ModelName, CFormat(".f%d", i));
  for (int i = 0; i < Loads.MomentCount; ++i)
    SetSeriesFileName(Loads.Moments[i].FileName, ModelName, CFormat(".m%d", i));
}

void FillActiveVectors(MODEL& model, int (&list)[kActiveVectorsSize]) {
  bool used[kVectorTableSize];
  MarkUsedVectors(model, used);
  int count = 0;
  // Going through the flags by number gives ascending order without repeats: contours holding 7, 3
  // and 7 list 3, 7 with count 2. Entries past the count keep their old values.
  for (int v = 1; v <= kMaxVectorNumber && count < kActiveVectorMax; ++v) {
    if (used[v]) list[count++] = v;
  }
  model.ActiveVectorCount = count;
}

int FillPositionList(const MODEL& model, int (&list)[kPositionListSize], int& count) {
  count = 0;
  int looked = 0;
  // With 300 positions the loop stops after the 200 flags, and 200 is returned.
  for (int i = 0; i < model.PositionCount && i < kPlanPositionFlagCount; ++i) {
    ++looked;
    if (model.PlanOptions.PositionSelected[i] != 0) list[count++] = i;
  }
  return looked;
}

void UnselectPositionsFrom(MODEL& model, int oldCount) {
  // Growing from 37 positions keeps flags 0-36 and clears the rest; a negative count clears them
  // all.
  const int first = oldCount < 0 ? 0 : oldCount;
  for (int i = first; i < kPlanPositionFlagCount; ++i) model.PlanOptions.PositionSelected[i] = 0;
  auto unselect = [first](ZAV& set) {
    for (int i = first; i < kGraphSetPositionFlagCount; ++i) set.PositionSelected[i] = 0;
  };
  unselect(model.Loads.ReducedLoads);
  unselect(model.Loads.DynParams);
  unselect(model.KinDiagramSet);
  unselect(model.DependencySet);
  unselect(model.SumSet);
  unselect(model.AngleSet);
}

int FindUnusedVector(const MODEL& model) {
  bool used[kVectorTableSize];
  MarkUsedVectors(model, used);
  // The search starts at 1, which leaves 0 free to mean that none was found.
  for (int v = 1; v <= kMaxVectorNumber; ++v) {
    if (!used[v]) return v;
  }
  return 0;
}

void ClearRunTimeFields(MODEL& model) {
  model.VectorTable = 0;
  // All records are cleared, including those beyond the counts in use, so no stale handle stays in
  // an unused one.
  for (Arg& arg : model.Args) arg.FileHandle = 0;
  model.TimeArg.FileHandle = 0;
  for (Force_1& force : model.Loads.Forces) force.FileHandle = 0;
  for (Moment& moment : model.Loads.Moments) moment.FileHandle = 0;
}

uint64_t RecordEditKey(const MODEL& model) {
  // The clearing below must not touch the open model, so it is done on a copy, kept on the heap
  // because of the record's size.
  auto copy = std::make_unique<MODEL>(model);
  ClearRunTimeFields(*copy);
  copy->CurrentPosition = 0;
  const auto forget = [](Arg& series) {
    std::memset(static_cast<void*>(&series.Curve), 0, sizeof series.Curve);
    std::fill(std::begin(series.ChartRect), std::end(series.ChartRect), 0);
    series.PointStyle = 0;
  };
  for (Arg& arg : copy->Args) forget(arg);
  forget(copy->TimeArg);
  for (Force_1& force : copy->Loads.Forces) forget(force);
  for (Moment& moment : copy->Loads.Moments) forget(moment);
  // The key is taken over the raw bytes of the whole record, so a field added later counts as an
  // edit unless it is cleared above.
  return ShippedFingerprint(std::string_view(reinterpret_cast<const char*>(copy.get()), sizeof(MODEL)));
}

bool FitModelGraphCurves(MODEL& model) {
  bool changed = false;
  for (ZAV* set :
       {static_cast<ZAV*>(&model.DependencySet), static_cast<ZAV*>(&model.SumSet), static_cast<ZAV*>(&model.AngleSet)})
    for (Graf& curve : set->Curves) changed = FitCurveFields(curve) || changed;
  return changed;
}
