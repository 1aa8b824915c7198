#pragma once
// The model record: the whole vector model of one mechanism in one fixed-size record of
// 36,736 bytes (texts, solver options, contour order, vector list, positions, units, the 20
// arguments and the time series, the 50 contours, the loads, the report and plan settings
// and four graph sets). It is written to and read from the model folder as one raw block,
// so the struct bytes are the file layout. The vector table lives outside the record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "model/arg.h"
#include "model/contour_record.h"
#include "model/graph_records.h"
#include "model/loads.h"
#include "model/settings_blocks.h"
#include "model/units.h"
#include "model/vector_record.h"

constexpr int kModelArgCount = 20;      // argument records of a model
constexpr int kModelContourCount = 50;  // contour records; contours are numbered 1-49
constexpr int kMaxContourNumber = 49;
constexpr int kModelVectorListSize = 51;
constexpr int kActiveVectorsSize = 501;
constexpr int kActiveVectorMax = 51;  // FillActiveVectors lists at most this many
constexpr int kPositionListSize = 721;
constexpr int kMaxPositionCount = 721;              // positions of the working model's cycle
constexpr int kMaxIntermediatePositionCount = 200;  // positions of the intermediate-positions model
constexpr std::size_t kModelRecordBytes = 36736;

#pragma pack(push, 4)

struct MODEL {
  char AuthorText[32];  // Windows-1251
  char TitleText[32];
  char ModelName[256];                       // base of every file name of the model
  int32_t DerivMethod;                       // 0 finite differences, 1 exact formulas
  int32_t Tip_Mod;                           // 0 planar, 1 spatial
  int32_t WithoutZeroPosition;               // 1: shown position counts leave out the zero position
  int32_t ContourCount;                      // valid entries of ContourOrder
  int32_t ContourOrder[kModelContourCount];  // contour numbers 1-49 in solving order
  int32_t ActiveVectorCount;                 // count of the model's list of vectors in use
  int32_t VectorList[kModelVectorListSize];  // 1-51, carried unchanged
  int32_t PositionCount;                     // calculated positions of the cycle
  int32_t CurrentPosition;                   // 0 .. PositionCount - 1
  int32_t ArgCount;                          // arguments in use, 0-20
  int32_t FileOpMode;                        // last folder operation: 1 new model, 2 save as
  ED_IZM Units;
  Arg Args[kModelArgCount];             // file "%s.a%d"
  Arg TimeArg;                          // working time of each position, file "%s.twr"
  CONTUR Contours[kModelContourCount];  // record c is contour c; record 0 is unused
  int32_t VectorTable;                  // run-time reference on disk: written as 0, ignored when read
  Dinam Loads;
  Prn_op PrintOptions;
  PLAN_POL PlanOptions;
  Z_v KinDiagramSet;
  ZAV DependencySet;
  Sum_Par SumSet;
  Angle AngleSet;

  MODEL();
};

#pragma pack(pop)

// MODEL holds records that extend others, so it is not standard-layout for the language;
// the compiler still gives exact offsets, so the offsetof warning is silenced for the checks.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(MODEL) == kModelRecordBytes);
static_assert(offsetof(MODEL, AuthorText) == 0);
static_assert(offsetof(MODEL, TitleText) == 32);
static_assert(offsetof(MODEL, ModelName) == 64);
static_assert(offsetof(MODEL, DerivMethod) == 320);
static_assert(offsetof(MODEL, Tip_Mod) == 324);
static_assert(offsetof(MODEL, WithoutZeroPosition) == 328);
static_assert(offsetof(MODEL, ContourCount) == 332);
static_assert(offsetof(MODEL, ContourOrder) == 336);
static_assert(offsetof(MODEL, ActiveVectorCount) == 536);
static_assert(offsetof(MODEL, VectorList) == 540);
static_assert(offsetof(MODEL, PositionCount) == 744);
static_assert(offsetof(MODEL, CurrentPosition) == 748);
static_assert(offsetof(MODEL, ArgCount) == 752);
static_assert(offsetof(MODEL, FileOpMode) == 756);
static_assert(offsetof(MODEL, Units) == 760);
static_assert(offsetof(MODEL, Args) == 876);
static_assert(offsetof(MODEL, TimeArg) == 10156);
static_assert(offsetof(MODEL, Contours) == 10620);
static_assert(offsetof(MODEL, VectorTable) == 20220);
static_assert(offsetof(MODEL, Loads) == 20224);
static_assert(offsetof(MODEL, PrintOptions) == 28020);
static_assert(offsetof(MODEL, PlanOptions) == 28176);
static_assert(offsetof(MODEL, KinDiagramSet) == 29512);
static_assert(offsetof(MODEL, DependencySet) == 31336);
static_assert(offsetof(MODEL, SumSet) == 33132);
static_assert(offsetof(MODEL, AngleSet) == 34940);
#pragma GCC diagnostic pop
static_assert(std::is_trivially_copyable_v<MODEL>, "the model record is written and read as raw bytes");

// The vectors in use: every vector number 1-500 that occurs in the contours of the solving
// order, ascending, without repeats, at most 51 (the lowest ones), into `list`, and their
// count into model.ActiveVectorCount. Vector 0, the solver's scratch entry, is never listed.
// An open model keeps its list in its document (ModelDocument::ActiveVectors).
void FillActiveVectors(MODEL& model, int (&list)[kActiveVectorsSize]);

// Fills `list` with the positions whose plan-view selection flag is set, ascending. Only
// positions 0-199 have a flag, so later positions are never listed. Sets `count` to the
// number listed and returns the number of positions whose flag was looked at.
int FillPositionList(const MODEL& model, int (&list)[kPositionListSize], int& count);

// A cycle grown from `oldCount` positions: the positions it gained start unselected in the
// plan view and in every graph set of the model, so a list of chosen positions (or the "all"
// that a new model's flags stand for) reads after the change as it read before.
void UnselectPositionsFrom(MODEL& model, int oldCount);

// The lowest vector number 1-500 that no contour of the solving order uses; 0 when all
// 500 are used.
int FindUnusedVector(const MODEL& model);

// Clears the run-time fields of a record: the vector-table reference and the series file
// handles of the arguments, the time series, the forces and the moments. A record read from
// a file goes through it, and a record is written with them cleared.
void ClearRunTimeFields(MODEL& model);

// Brings the vector numbers, hinges and components of every curve of the dependency, sums
// and angle sets into their ranges (FitCurveFields). Every record read from a file goes
// through it. Returns true when a curve was changed.
bool FitModelGraphCurves(MODEL& model);
