#pragma once
// The model record: the whole vector model of one mechanism in one fixed-size record of
// 36,736 bytes (texts, solver options, contour order, vector list, positions, units, the 20
// arguments and the time series, the 50 contours, the loads, the report and plan settings
// and four graph sets). It is written to and read from the model folder as one raw block,
// so the struct bytes are the file layout. The vector table lives outside the record.
//
// The design's names keep their transliterated Russian parts, so that TMod_Zav_RV reads "the
// window of the dependencies of the reactions" and Tek_dop_form "the window of the current
// tolerances". The parts:
//   Mod: model (in window names: a window of the model) (модель / модуль)
//   Kinem: kinematics (TKinem_Mod, the kinematic model editor) (кинематика)
//   Zav: dependency of one parameter on another (ZAV, the graph set) (зависимость)
//   Par: parameter (TMod_Zav_Par; in Analyz_Par parametric) (параметр)
//   RV: reactions in the kinematic pairs (реакции в парах)
//   Reak: reactions (TMod_Plan_Reak, the loads and reactions plan) (реакции)
//   Plan, PLan: plan: the mechanism drawn at a position (план)
//   Pol: position of the cycle (PLAN_POL, №пол) (положение)
//   Tek: current (Tek_dop_form: current tolerances, the display precision) (текущий)
//   Dop: intermediate (Model_dop, TArgument_dop, TTime_Mod_dop); in Tek_dop a tolerance (дополнительный; допуск)
//   Din: dynamics (Dinam, TMod_Din2, Dinam_2) (динамика)
//   Graf: one curve of a graph set (график)
//   Sum: sums of parameters (Sum_Par, TMod_Sum) (сумма)
//   Z_V: increments and derivatives (Z_v, TMod_Z_V) (приращения)
//   Pr_N_I: reduced loads and inertia (приведённые нагрузки и инерция)
//   Eng: energy characteristics (TMod_Eng) (энергия)
//   StrVM: structure of the vector model (TStrVM) (структура векторной модели)
//   Contur: closed vector contour (CONTUR, List_contur) (контур)
//   Vect, vc: vector (N_vect; track files "%d.vc") (вектор)
//   Arg, arg: argument: a per-position value series (Save_arg saves the window) (аргумент)
//   Tip: type (Tip_Mod planar or spatial, Tip_arg the argument kind) (тип)
//   Sv, Svi: link between vector parameters (Noo_par_sv) (связь)
//   Tribolog: joint friction (трибология)
//   Massa: mass and inertia (TMassa) (масса)
//   Ed_izm: unit of measurement (ED_IZM, TEd_izm_form) (единица измерения)
//   Prn: printing and reports (Prn_op, TPrn_form) (печать)
//   Date_N_vvod: data entry: directories and files (TDate_N_vvod), the passport (TDate_N_vvod0) (ввод данных)
//   OpenBase: favourite models (base.ini) (база моделей)
//   DVS: internal-combustion engine chamber (DVS, TDVS_form) (двигатель внутреннего сгорания)
//   ADIN: dynamics analysis window (TADIN_form) (анализ динамики)
//   Rch: crank-slider reactions module (TRch_form) (реакции кривошипно-шатунного механизма)
//   N14, zub: toothed connection calculation (TPrn_form_N14, "zub.csv") (зубчатое зацепление)
//   Law14: piston motion law of task 14 (закон №14)
//   Sintez: parametric synthesis (TPar_Sintez) (синтез)
//   Analyz: parametric analysis (TAnalyz_ParF) (анализ)
//   Anakonda: shifting the whole law by one position (SB_Anakonda0, SB_AnakondaN) (a name)
//   ALL_RUN: the run window that replays the cycle (TALL_RUN_form) (прогон)
//   Esc: the "Отменить" button (Esc_arg) (отмена)
//   ReView: the "Обновить" refresh button (Button_ReView) (обновить)
//   Vvod: input: the menu items that open the input windows (Vvod_Arg, Vvod_time) (ввод)
//   ypr: elasticity (Vvod_ypr) (упругость)
//   dempf: damping (Vvod_dempf) (демпфирование)
//   Date: data (Prn_date: print all of the model's data) (данные)
//   Avtor: author (Avtor_name: the passport, author and title) (автор)
//   Calk, Cakl, calk: calculation (Param_calk, Calk_V_W, R_Cakl_V_W, Calk_dinam_par) (расчёт)
//   Analiz: analysis (Analiz_din: the dynamics analysis) (анализ)
//   Godograf: hodograph (Godograf: the loads, reactions and hodographs plan) (годограф)
//   Energe: the earlier reduced loads and energy window's menu item (Energe) (энергия)
//   kp: kinematic pairs (Reak_kp) (кинематические пары)
//   charn: joint (Tribolog_charn) (шарнир)
//   Massh: scale (CheckBoxMassh_Const: the force scale) (масштаб)
//   Konf: layout of the main window's panels (Konf_menu, Konf_Local_Interface) (конфигурация)
//   Noo: start point of a contour (the sheet Noo of Noo_par_sv) (начало)
//   NPOL: the position-count edit (NPOL_E) (число положений)
//   Raz: difference (Raz_engle, Raz_angle0: angle differences) (разность)
//   Summa, Ssum: sum (Summa_par; Ssum, Ssum3: running areas of the toothed connection) (сумма)
//   nagr, iner: loads, inertia (Pr_nagr_iner_chart) (нагрузки, инерция)
//   tabl: table (tabl_dop) (таблица)
//   Sin: a synthesis task (PanelToSin, SinToPanel; files "%s.sin") (синтез)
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

// A number that moves whenever something a user edits in the record changes: the record as it
// is written (ClearRunTimeFields), leaving out what reading and drawing its series keep in it
// (the points last read, the chart's place, the point style) and the position it stands at.
// A window that edits the record compares it before and after a user's action.
uint64_t RecordEditKey(const MODEL& model);

// Brings the vector numbers, hinges and components of every curve of the dependency, sums
// and angle sets into their ranges (FitCurveFields). Every record read from a file goes
// through it. Returns true when a curve was changed.
bool FitModelGraphCurves(MODEL& model);
