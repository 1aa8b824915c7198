#pragma once
// Import of model folders written by the two earlier versions of the program. Their model
// records are smaller: the 30.09.07 layout (`MODEL1`, 20,448 bytes, 4 arguments) and the
// layout before 12.12.08 (`MODEL2`, 20,912 bytes, 5 arguments). Both hold 6 contour records
// of the older `CONTUR1` (up to 10 vectors) and go with a vector file of 51 records. The
// blocks they share with the current record (units, series, loads, report and plan
// settings, graph sets) have the current layouts and are copied whole.
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "model/arg.h"
#include "model/contour_record.h"
#include "model/graph_records.h"
#include "model/loads.h"
#include "model/model_document.h"
#include "model/model_record.h"
#include "model/settings_blocks.h"
#include "model/units.h"
#include "model/vector_record.h"

constexpr int kOldContourVectorMax = 10;
constexpr int kOldContourCount = 6;  // records 0-5; record c is contour c, record 0 unused
constexpr int kOldVectorCount = 51;  // records of the old vector file
constexpr std::size_t kOldVectorFileBytes = kOldVectorCount * sizeof(Vector);  // 18,564
constexpr std::size_t kModel1Bytes = 20448;
constexpr std::size_t kModel2Bytes = 20912;

#pragma pack(push, 4)

// The older contour record.
struct CONTUR1 {
  int32_t VectorCount;  // 1-10
  int32_t Vectors[kOldContourVectorMax];
  int32_t TypeCode;
  int32_t Variant[4];  // variant code, effective variant, two settings
  int32_t Switch[4];   // first and second switch position, two settings
  int32_t UnknownVector[kUnknownSlotCount];
  int32_t UnknownKind[kUnknownSlotCount];
  int32_t StartMode;
  int32_t StartVector;
  double Start[3];
  Close_Contur Failure;

  CONTUR1();
};

// An earlier model record with `ArgN` argument records.
template <int ArgN>
struct OldModelRecord {
  char AuthorText[32];
  char TitleText[32];
  char ModelName[256];
  int32_t DerivMethod;
  int32_t Tip_Mod;
  int32_t WithoutZeroPosition;
  int32_t ContourCount;
  int32_t ContourOrder[kOldContourCount];
  int32_t VectorCount;
  int32_t VectorList[kOldVectorCount];
  int32_t PositionCount;
  int32_t CurrentPosition;
  int32_t ArgCount;
  int32_t FileOpMode;
  ED_IZM Units;
  Arg Args[ArgN];
  Arg TimeArg;
  CONTUR1 Contours[kOldContourCount];
  int32_t VectorTable;  // run-time reference, meaningless in a file
  Dinam Loads;
  Prn_op PrintOptions;
  PLAN_POL PlanOptions;
  Z_v KinDiagramSet;
  ZAV DependencySet;
  Sum_Par SumSet;
  Angle AngleSet;

  // The record a freshly started earlier version held.
  OldModelRecord();
};

#pragma pack(pop)

using MODEL1 = OldModelRecord<4>;  // 30.09.07
using MODEL2 = OldModelRecord<5>;  // before 12.12.08

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(CONTUR1) == 152);
static_assert(offsetof(CONTUR1, Vectors) == 4);
static_assert(offsetof(CONTUR1, TypeCode) == 44);
static_assert(offsetof(CONTUR1, Variant) == 48);
static_assert(offsetof(CONTUR1, Switch) == 64);
static_assert(offsetof(CONTUR1, UnknownVector) == 80);
static_assert(offsetof(CONTUR1, UnknownKind) == 92);
static_assert(offsetof(CONTUR1, StartMode) == 104);
static_assert(offsetof(CONTUR1, StartVector) == 108);
static_assert(offsetof(CONTUR1, Start) == 112);
static_assert(offsetof(CONTUR1, Failure) == 136);

static_assert(offsetof(MODEL1, TitleText) == 32);
static_assert(offsetof(MODEL1, ModelName) == 64);
static_assert(offsetof(MODEL1, DerivMethod) == 320);
static_assert(offsetof(MODEL1, Tip_Mod) == 324);
static_assert(offsetof(MODEL1, WithoutZeroPosition) == 328);
static_assert(offsetof(MODEL1, ContourCount) == 332);
static_assert(offsetof(MODEL1, ContourOrder) == 336);
static_assert(offsetof(MODEL1, VectorCount) == 360);
static_assert(offsetof(MODEL1, VectorList) == 364);
static_assert(offsetof(MODEL1, PositionCount) == 568);
static_assert(offsetof(MODEL1, CurrentPosition) == 572);
static_assert(offsetof(MODEL1, ArgCount) == 576);
static_assert(offsetof(MODEL1, FileOpMode) == 580);
static_assert(offsetof(MODEL1, Units) == 584);
static_assert(offsetof(MODEL1, Args) == 700);
static_assert(offsetof(MODEL1, TimeArg) == 2556);
static_assert(offsetof(MODEL1, Contours) == 3020);
static_assert(offsetof(MODEL1, VectorTable) == 3932);
static_assert(offsetof(MODEL1, Loads) == 3936);
static_assert(offsetof(MODEL1, PrintOptions) == 11732);
static_assert(offsetof(MODEL1, PlanOptions) == 11888);
static_assert(offsetof(MODEL1, KinDiagramSet) == 13224);
static_assert(offsetof(MODEL1, DependencySet) == 15048);
static_assert(offsetof(MODEL1, SumSet) == 16844);
static_assert(offsetof(MODEL1, AngleSet) == 18652);
static_assert(sizeof(MODEL1) == kModel1Bytes);

static_assert(offsetof(MODEL2, Units) == 584);
static_assert(offsetof(MODEL2, Args) == 700);
static_assert(offsetof(MODEL2, TimeArg) == 3020);
static_assert(offsetof(MODEL2, Contours) == 3484);
static_assert(offsetof(MODEL2, VectorTable) == 4396);
static_assert(offsetof(MODEL2, Loads) == 4400);
static_assert(offsetof(MODEL2, PrintOptions) == 12196);
static_assert(offsetof(MODEL2, PlanOptions) == 12352);
static_assert(offsetof(MODEL2, KinDiagramSet) == 13688);
static_assert(offsetof(MODEL2, DependencySet) == 15512);
static_assert(offsetof(MODEL2, SumSet) == 17308);
static_assert(offsetof(MODEL2, AngleSet) == 19116);
static_assert(sizeof(MODEL2) == kModel2Bytes);
#pragma GCC diagnostic pop
static_assert(std::is_trivially_copyable_v<MODEL1> && std::is_trivially_copyable_v<MODEL2>,
              "old model records are read as raw bytes");
static_assert(kOldVectorFileBytes == 18564);

// Converts the bytes of an old model file (mode 1: the 30.09.07 layout, mode 2: the layout
// before 12.12.08) into `out`, starting from a default record, field by field: header,
// solving order, units, contours 0 to the contour count, the arguments in use, the time
// series and the shared blocks. The size must be exactly the old layout's, and the counts
// and indices of the record must fit: solving order (at most 5 contours, numbers 1-5),
// vector counts (at most 10) and numbers, unknown and start vectors of the contour records
// the conversion reads (0 to the contour count), vector count, positions, argument count (at
// most 4 or 5), units and loads counts. The name is taken with it (mode 1 also the author
// and title texts). `out` is changed only on success.
bool ParseOldModel(int mode, const void* data, std::size_t size, MODEL& out, int language, std::string* why = nullptr);

// Converts the bytes of the intermediate model file that goes with a model of the layout
// before 12.12.08 ("%s.dop" or "%sdop.vlt" beside it) into `out`, as ParseOldModel in mode 2
// does, but with 0 to 200 positions and no name of its own to check.
bool ParseOldIntermediateModel(const void* data, std::size_t size, MODEL& out, int language,
                               std::string* why = nullptr);

// Imports the old model file `file` (UTF-8 path) in mode 1 or 2 into the document's Model
// (and in mode 2 its Model_dop, config.ini and colour table), makes the file's folder the
// document's folder, and saves the model there in the current layout under the name stored
// in the old record. The file and its companions are staged (read and checked) first, as an
// open does: a missing file, a file of another size (a current-layout file among them) or
// one whose counts do not fit is refused with a message, and then nothing in the document
// or on disk changes.
bool ImportOldModel(ModelDocument& doc, int mode, const std::string& file, std::string* error = nullptr);
