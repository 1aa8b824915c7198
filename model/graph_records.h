#pragma once
// Graph records: a curve (`Graf`), a graph set of up to six curves (`ZAV`) and the graph
// kinds that begin with a `ZAV`. All but the reactions set lie inside the model record and
// so inside the model file: each struct's bytes are the file layout. The records own
// nothing; their default constructors set the defaults of a new model, and they stay
// trivially copyable so they are written and read as raw bytes.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#pragma pack(push, 4)

// One curve: two quantities plotted against each other over the positions of a cycle. The
// same record is the current/previous point of every per-position series.
struct Graf {
  int32_t Operation;   // sums set: 0-4 ("+-*/^"); the other kinds set 1; legend shows it below 5
  int32_t XVector;     // X vector number 1-500; hinge index 0/1 for the reaction codes 5-7
  int32_t YVector;     // Y vector number; vector whose reaction is plotted for codes 5-7
  int32_t XCode;       // X quantity code, -3 .. 7 (see CurveCode)
  int32_t YCode;       // Y quantity code
  int32_t XComponent;  // 0 r, 1 alpha, 2 beta (meaning depends on the code)
  int32_t YComponent;
  int32_t PrevDefined;  // previous point's key flag (series records)
  int32_t CurDefined;   // current point's key flag
  int32_t Hidden;       // non-zero: computed but neither drawn, framed nor listed
  double OriginX;       // screen origin, pixels
  double OriginY;
  double OffsetX;  // value offset, in plotted units
  double OffsetY;
  double PrevX;
  double CurX;
  double PrevY;
  double CurY;
  double YMin;
  double YMax;
  double XMin;
  double XMax;
  double ScaleX;  // pixels per plotted unit
  double ScaleY;

  Graf();
};

// Quantity codes of a curve axis.
enum CurveCode : int32_t {
  CurveCodeNone = -3,
  CurveCodeTime = -2,
  CurveCodePosition = -1,
  CurveCodeParameter = 0,
  CurveCodeVelocity = 1,
  CurveCodeAcceleration = 2,
  CurveCodeEndCoordinate = 3,
  CurveCodeEndDistance = 4,
  CurveCodeReaction = 5,
  CurveCodeReactionComponent = 6,
  CurveCodeReactionMagnitude = 7,
};

// Graph-kind numbers that the dispatcher of the graph computations switches on.
enum GraphKind : int32_t {
  GraphKindDependencies = 0,
  GraphKindSums = 1,
  GraphKindAngleDifferences = 2,
  GraphKindReducedLoads = 3,
  GraphKindDynParams = 4,
  GraphKindReactions = 5,
  GraphKindKinDiagrams = 10,
};

constexpr int kGraphSetCurveMax = 6;             // curves of a graph set
constexpr int kGraphSetPositionFlagCount = 200;  // positions 0-199 have a selection flag
constexpr int kGraphSetLetterCount = 40;

// A graph set: up to six curves with common settings.
struct ZAV {
  char Letters[kGraphSetLetterCount];  // letter table of the kind's quantities (Windows-1251, no zero needed)
  int32_t PositionsMode;               // 0 every position; 1 only positions whose flag is 1
  int32_t ViewMode;                    // 0 cross, 1 line from the previous point, 2 moving marker
  int32_t CurveCount;                  // 1-6
  int32_t InitFlag;                    // 1 at construction; no graph code reads it
  int32_t GridAxes;                    // 0 guide lines, 3 grid, 4 frame and axes, 5 both
  int32_t ScaleMode;                   // 0 common ranges, 1 separate, 2 dependent scales
  int32_t EqualScale;                  // 1: both axes of a curve take the smaller scale
  int32_t PositionSelected[kGraphSetPositionFlagCount];
  int32_t PlotRect[4];  // left, right, top, bottom, pixels
  Graf Curves[kGraphSetCurveMax];

  ZAV();
};

// Reactions graph set: a plain set whose curves use codes 0-2 for the reaction quantities.
struct ZAV_RV : ZAV {
  ZAV_RV();
};

// Reduced loads and reduced inertia (graph kind 3).
struct Pr_n_i : ZAV {
  double Sum1;  // power of the loads
  double Sum2;  // sum of m*v^2 + J*w^2 of the links
  double Sum3;  // added to the first sum by the curves of type 3

  Pr_n_i();
};

// Dynamic indicators of one curve, kept up to date by the energy step.
struct Graf_Dinam_2 {
  int32_t VectorNo;    // vector of the coordinate (copied from the curve's Y vector)
  int32_t Component;   // 0 translational, otherwise rotational
  double PrevLoad;     // reduced force or moment at the previous position
  double Load;         // reduced force or moment at the current position
  double PrevInertia;  // reduced inertia at the previous position
  double Inertia;      // reduced inertia at the current position
  double ResistLoad;   // force or moment of useful resistance
  double DriveSpeed;   // drive speed (zeroed at the start of the speed pass)
  double CycleTime;
  double PrevCoordinate;  // coordinate at the previous position
  double AreaAbove;       // positive work so far
  double AreaBelow;       // negative work so far; also the plotted value
  double FlywheelInertia;
  double MeanSpeed;
  double Unevenness;  // coefficient of unevenness of the motion
  double SteadySpeed;

  Graf_Dinam_2();
};

// Dynamic parameters (graph kind 4): the reduced-loads set plus one indicator record.
struct Dinam_2 : Pr_n_i {
  Graf_Dinam_2 Indicators;

  Dinam_2();
};

// Increments and derivatives, the kinematic diagrams (graph kind 10).
struct Z_v : ZAV {
  int32_t ParamVector;     // vector number of the diagrammed parameter
  int32_t ParamComponent;  // 0 length, 1 angle alpha, 2 angle beta
  int32_t StartPosition;   // position whose value is the zero of the displacement
  double R0;               // the parameter's value at the start position
  double TableScale;       // printed table scale, plotted units per millimetre

  Z_v();
};

// Sums of parameters (graph kind 1).
struct Sum_Par : ZAV {
  char OpLetters[12];  // "+-*/^", six spaces and a zero

  Sum_Par();
};

// Angle differences of vector pairs (graph kind 2).
struct Angle : ZAV {
  Angle();
};

#pragma pack(pop)

// ---- Positions and curve fields --------------------------------------------------------

// Whether position `index` of a pass is computed and drawn: every position when the set
// draws all positions, else only a position 0-199 whose flag is set. The flags cover the
// first 200 positions only, so a later position (and any index past the flag table, such as
// the index of an intermediate position placed after the others) is never a selected one.
bool GraphPositionSelected(const ZAV& set, int index);

// Curve b and curve 0 exchange bounds: the larger maximum and the smaller minimum of each
// axis go to both.
void ShareCurveBounds(Graf& curve0, Graf& curve);

// Makes the listed positions the set's selection: every flag cleared, then the flag of each
// listed position 0-199 set; positions from 200 on have no flag and are left out.
void SetGraphPositionFlags(ZAV& set, const int32_t* positions, int count);

// The vector numbers a curve may name, 1-500 (the vector table and the vector-end tracks hold
// 501 records), its components 0-2 and the hinge of the reaction codes 5-7, 0 or 1. The X
// vector field is the hinge of a side whose code is 5-7 (codes 5-7 take their vector from the
// Y vector field), so it must fit both uses when only one side plots a reaction.
constexpr int kCurveVectorMin = 1;
constexpr int kCurveVectorMax = 500;
constexpr int kCurveComponentMax = 2;
constexpr int kCurveHingeMax = 1;

// The range the X vector field of the curve may take, from the codes of both sides.
void CurveXFieldRange(const Graf& curve, int32_t& lo, int32_t& hi);

// Whether every field of the curve that indexes a table lies in its range.
bool CurveFieldsFit(const Graf& curve);

// Brings every such field into its range (vectors, hinge and components to the nearest
// allowed value). Returns true when something changed. The model load runs it over the
// curves of the sets the window tables edit, so a model file can never make a curve read
// past a table.
bool FitCurveFields(Graf& curve);

// Layout checks. The kinds derive from ZAV, which makes them non-standard-layout for the
// language; the compiler still gives exact offsets, so the offsetof warning is silenced here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(Graf) == 152);
static_assert(offsetof(Graf, Operation) == 0);
static_assert(offsetof(Graf, XVector) == 4);
static_assert(offsetof(Graf, YVector) == 8);
static_assert(offsetof(Graf, XCode) == 12);
static_assert(offsetof(Graf, YCode) == 16);
static_assert(offsetof(Graf, XComponent) == 20);
static_assert(offsetof(Graf, YComponent) == 24);
static_assert(offsetof(Graf, PrevDefined) == 28);
static_assert(offsetof(Graf, CurDefined) == 32);
static_assert(offsetof(Graf, Hidden) == 36);
static_assert(offsetof(Graf, OriginX) == 40);
static_assert(offsetof(Graf, OriginY) == 48);
static_assert(offsetof(Graf, OffsetX) == 56);
static_assert(offsetof(Graf, OffsetY) == 64);
static_assert(offsetof(Graf, PrevX) == 72);
static_assert(offsetof(Graf, CurX) == 80);
static_assert(offsetof(Graf, PrevY) == 88);
static_assert(offsetof(Graf, CurY) == 96);
static_assert(offsetof(Graf, YMin) == 104);
static_assert(offsetof(Graf, YMax) == 112);
static_assert(offsetof(Graf, XMin) == 120);
static_assert(offsetof(Graf, XMax) == 128);
static_assert(offsetof(Graf, ScaleX) == 136);
static_assert(offsetof(Graf, ScaleY) == 144);

static_assert(sizeof(ZAV) == 1796);
static_assert(offsetof(ZAV, Letters) == 0);
static_assert(offsetof(ZAV, PositionsMode) == 40);
static_assert(offsetof(ZAV, ViewMode) == 44);
static_assert(offsetof(ZAV, CurveCount) == 48);
static_assert(offsetof(ZAV, InitFlag) == 52);
static_assert(offsetof(ZAV, GridAxes) == 56);
static_assert(offsetof(ZAV, ScaleMode) == 60);
static_assert(offsetof(ZAV, EqualScale) == 64);
static_assert(offsetof(ZAV, PositionSelected) == 68);
static_assert(offsetof(ZAV, PlotRect) == 868);
static_assert(offsetof(ZAV, Curves) == 884);

static_assert(sizeof(ZAV_RV) == 1796);

static_assert(sizeof(Pr_n_i) == 1820);
static_assert(offsetof(Pr_n_i, Sum1) == 1796);
static_assert(offsetof(Pr_n_i, Sum2) == 1804);
static_assert(offsetof(Pr_n_i, Sum3) == 1812);

static_assert(sizeof(Graf_Dinam_2) == 120);
static_assert(offsetof(Graf_Dinam_2, VectorNo) == 0);
static_assert(offsetof(Graf_Dinam_2, Component) == 4);
static_assert(offsetof(Graf_Dinam_2, PrevLoad) == 8);
static_assert(offsetof(Graf_Dinam_2, Load) == 16);
static_assert(offsetof(Graf_Dinam_2, PrevInertia) == 24);
static_assert(offsetof(Graf_Dinam_2, Inertia) == 32);
static_assert(offsetof(Graf_Dinam_2, ResistLoad) == 40);
static_assert(offsetof(Graf_Dinam_2, DriveSpeed) == 48);
static_assert(offsetof(Graf_Dinam_2, CycleTime) == 56);
static_assert(offsetof(Graf_Dinam_2, PrevCoordinate) == 64);
static_assert(offsetof(Graf_Dinam_2, AreaAbove) == 72);
static_assert(offsetof(Graf_Dinam_2, AreaBelow) == 80);
static_assert(offsetof(Graf_Dinam_2, FlywheelInertia) == 88);
static_assert(offsetof(Graf_Dinam_2, MeanSpeed) == 96);
static_assert(offsetof(Graf_Dinam_2, Unevenness) == 104);
static_assert(offsetof(Graf_Dinam_2, SteadySpeed) == 112);

static_assert(sizeof(Dinam_2) == 1940);
static_assert(offsetof(Dinam_2, Indicators) == 1820);

static_assert(sizeof(Z_v) == 1824);
static_assert(offsetof(Z_v, ParamVector) == 1796);
static_assert(offsetof(Z_v, ParamComponent) == 1800);
static_assert(offsetof(Z_v, StartPosition) == 1804);
static_assert(offsetof(Z_v, R0) == 1808);
static_assert(offsetof(Z_v, TableScale) == 1816);

static_assert(sizeof(Sum_Par) == 1808);
static_assert(offsetof(Sum_Par, OpLetters) == 1796);

static_assert(sizeof(Angle) == 1796);
#pragma GCC diagnostic pop

static_assert(std::is_trivially_copyable_v<Graf> && std::is_trivially_copyable_v<ZAV> &&
                  std::is_trivially_copyable_v<ZAV_RV> && std::is_trivially_copyable_v<Pr_n_i> &&
                  std::is_trivially_copyable_v<Graf_Dinam_2> && std::is_trivially_copyable_v<Dinam_2> &&
                  std::is_trivially_copyable_v<Z_v> && std::is_trivially_copyable_v<Sum_Par> &&
                  std::is_trivially_copyable_v<Angle>,
              "graph records are written and read as raw bytes");
