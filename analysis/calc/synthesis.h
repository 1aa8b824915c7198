#pragma once
// Parametric synthesis: the task (up to five varied model parameters, up to three criteria
// and the search method), its file "<stem>.sin", its preparation for a run, and the run
// itself (enumeration, scanning and golden section). No Qt: the window gives the run its
// hooks (drawing the progress lines, asking whether to keep the values, a stop request).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class ModelDocument;
class SeriesStore;
class SolveContext;
struct ED_IZM;
struct MODEL;
struct Vector;

constexpr int kSynParamCount = 5;
constexpr int kSynCriterionCount = 3;
constexpr int kSynParamKindCount = 13;      // kinds 0-12
constexpr int kSynCriterionKindCount = 14;  // kinds 0-13
constexpr int kSynthesisFileSize = 560;

// Search methods (the index of the method list).
enum SynMethod : int { SynEnumeration = 0, SynScanning = 1, SynDescent = 2, SynMonteCarlo = 3, SynGolden = 4 };

#pragma pack(push, 4)

struct SynthesisParamRec {
  int32_t Kind;
  int32_t VectorNo;
  int32_t ElementNo;
  double From;
  double To;
  int32_t StepMode;
  double Discreteness;
};

struct SynthesisCriterionRec {
  int32_t Kind;
  int32_t VectorNo;
  int32_t ElementNo;
  double From;
  double To;
};

// The bytes of a "<stem>.sin" file.
struct SynthesisFileRec {
  char Title[256];  // Windows-1251, zero-terminated
  int32_t Method;
  SynthesisParamRec Params[kSynParamCount];
  SynthesisCriterionRec Criteria[kSynCriterionCount];
  int32_t SeekMaximum;
  int32_t ByModulus;
  int32_t Absolute;
  int32_t ExtremeOfMaximum;
};

#pragma pack(pop)

static_assert(sizeof(SynthesisParamRec) == 40);
static_assert(offsetof(SynthesisParamRec, VectorNo) == 4);
static_assert(offsetof(SynthesisParamRec, ElementNo) == 8);
static_assert(offsetof(SynthesisParamRec, From) == 12);
static_assert(offsetof(SynthesisParamRec, To) == 20);
static_assert(offsetof(SynthesisParamRec, StepMode) == 28);
static_assert(offsetof(SynthesisParamRec, Discreteness) == 32);
static_assert(sizeof(SynthesisCriterionRec) == 28);
static_assert(offsetof(SynthesisCriterionRec, VectorNo) == 4);
static_assert(offsetof(SynthesisCriterionRec, ElementNo) == 8);
static_assert(offsetof(SynthesisCriterionRec, From) == 12);
static_assert(offsetof(SynthesisCriterionRec, To) == 20);
static_assert(sizeof(SynthesisFileRec) == kSynthesisFileSize);
static_assert(offsetof(SynthesisFileRec, Method) == 256);
static_assert(offsetof(SynthesisFileRec, Params) == 260);
static_assert(offsetof(SynthesisFileRec, Criteria) == 460);
static_assert(offsetof(SynthesisFileRec, SeekMaximum) == 544);
static_assert(offsetof(SynthesisFileRec, ByModulus) == 548);
static_assert(offsetof(SynthesisFileRec, Absolute) == 552);
static_assert(offsetof(SynthesisFileRec, ExtremeOfMaximum) == 556);

struct SynParam {
  // 0 row not used; 1-3 the vector's values, 4-7 its mass properties, 8 and 9 the current
  // value of a force or moment curve, 10-12 the vector's link coefficients.
  int Kind = 0;
  int VectorNo = 0;
  int ElementNo = 0;
  double From = 0, To = 0;  // display units
  int StepMode = 0;         // 0: Discreteness is a number of steps, other: the step
  double Discreteness = 0;
  // Working values (PrepareSynthesisTask), base units.
  double Factor = 1, Start = 0, End = 0, Step = 0;
  int Count = 1;
};

struct SynCriterion {
  int Kind = 0;  // 0 not used, 1-13
  int VectorNo = 0;
  int ElementNo = 0;
  double From = 0, To = 0;               // admissible range, display units
  double Factor = 1, Low = 0, High = 0;  // working values, base units
};

struct SynthesisTask {
  std::string Title;  // UTF-8; at most 255 bytes once converted
  int Method = SynEnumeration;
  SynParam Params[kSynParamCount];
  SynCriterion Criteria[kSynCriterionCount];
  int SeekMaximum = 0;  // 0 minimum, other maximum
  int ByModulus = 0;
  int Absolute = 0;
  int ExtremeOfMaximum = 0;  // 0 its minimum, other its maximum
  int CountedCriteria = 0;
  int DynamicCriteria = 0;
  bool FastMode = false;
  double GoldenTolerance = 0.000001;
};

// The base name of a chosen file: after the last folder separator, before the last dot.
std::string SynthesisStemOf(const std::string& chosen);

SynthesisFileRec TaskToSynthesisFile(const SynthesisTask& task);
// Fills the task from the first `size` bytes of a file record (a short file fills only as
// far as it goes).
void SynthesisFileToTask(const SynthesisFileRec& rec, std::size_t size, SynthesisTask& task);
// The task file `name` of the store (relative to the model folder, or a whole path): written
// and read through the store, so a model opened read-only keeps it in memory.
bool WriteSynthesisFile(SeriesStore& store, const std::string& name, const SynthesisTask& task, int language,
                        std::string* error = nullptr);
// The bytes read (0 .. 560), or nothing when the file cannot be opened.
std::optional<std::size_t> ReadSynthesisFile(const SeriesStore& store, const std::string& name, SynthesisTask& task);

// Display factor of a parameter and of a criterion kind (1 outside the tables).
double SynParamFactor(const ED_IZM& units, int kind);
double SynCriterionFactor(const ED_IZM& units, int kind);

// Derives the working values: factors, start, end, step and count of every parameter, the
// base-unit ranges of the criteria and the counts of counted and dynamic criteria. A step
// of 0 or below, a negative number of values or more values than a run can take are
// refused (false, the reason in `error` in language `lang`). The step runs from From
// toward To whatever its sign.
bool PrepareSynthesisTask(SynthesisTask& task, const ED_IZM& units, int lang, std::string* error);
// The combinations of values a run of the prepared task tries: the product of the
// parameters' counts, or the largest int64_t when the product is larger.
int64_t SynthesisCombinationCount(const SynthesisTask& task);
// Empty when the run may read and write every parameter and criterion of the task in the
// model, else the reason: vectors 1-500, centres 0-1, forces and moments 0-3, reduced-load
// curves 1-6, reaction ends 0-1; for the golden section an accuracy above 0.
std::string CheckSynthesisTask(const SynthesisTask& task, int lang);
// Empty when every criterion of the task reads what the model's force analysis computes, else
// why the first that does not: a criterion of the reduced loads while a contour nothing places
// holds loads (ReducedLoadsUncomputedBy), of a vector's reaction the force analysis does not
// compute (VectorReactionCover), or of a reaction end where vectors of one link meet at no
// joint (WeldEnd). A run would otherwise compare values nothing computed with the criterion's
// range. `table` holds the model's solved position, from which the mechanism is read.
std::string SynthesisCriteriaNotComputed(SolveContext& ctx, const MODEL& model, const Vector* table,
                                         const SynthesisTask& task, int lang);

// The run's state, kept between runs.
struct SynthesisRunState {
  double Saved[kSynParamCount] = {};
  double Best[kSynParamCount] = {};
  double Candidate[kSynParamCount] = {};
  int LoopIndex[kSynParamCount] = {};
  double CriterionValue = 0;
  int64_t IterationCount = 0;
  int Acceptance = 0;
  std::string CriterionText;
};

// What the synthesis window keeps from one opening to the next: the task, the stem of its file
// (empty until a file is opened or made) and the state of the last run. The window side's
// program state owns it (ProgramState::Attached), so two main windows keep two of them.
struct SynthesisContext {
  SynthesisTask Task;
  std::string FileStem;
  SynthesisRunState Run;
};

// What the window gives a run. Every hook may be empty.
struct SynthesisHooks {
  std::function<void(int y, const std::string& text)> Draw;   // a progress line at (50, y)
  std::function<void(int64_t done, int64_t total)> Progress;  // combinations finished of all
  std::function<bool()> StopRequested;                        // asked at every position
  std::function<bool()> AskKeep;                              // "keep the values found?"; empty: yes
  int Language = 0;
};

enum class SynthesisEnd { Accepted, Found, NotFound, Stopped };

struct SynthesisOutcome {
  SynthesisEnd End = SynthesisEnd::NotFound;
  bool Kept = false;            // the model keeps the values found
  int64_t ShownIterations = 0;  // the number after "Общее число итераций - "
  std::string Label;            // the result line
  int64_t Solves = 0;           // positions solved
};

// The synthesis run on the document's model, with the task prepared. Methods 0, 1 and 4
// only (others end as not found with nothing changed). The model's current position is as
// before the run, and the varied quantities hold either the values kept or their own.
SynthesisOutcome RunSynthesis(ModelDocument& doc, SolveContext& ctx, SynthesisTask& task, SynthesisRunState& state,
                              const SynthesisHooks& hooks);

// Puts what a run kept on `run`, the copy of the model it worked on (CopyModelDocument,
// made from `doc` before the run), into the model `doc`, as an edit of each quantity would:
// the varied quantities of the task's parameters take the run's values. Where the run
// recomputed the chambers' gas forces for each combination (CfgEngineForIntermediate 1), they
// are computed anew over the values kept. Then the current position of `doc` is solved, so
// its table holds the model's solution where it stands. Used on the thread that works on
// `doc`, with a context over it; empty, or the reason the forces could not be computed.
std::string KeepSynthesisValues(ModelDocument& doc, SolveContext& ctx, const ModelDocument& run,
                                const SynthesisTask& task);

// Most narrowing steps of a golden-section search (the bracket is then 0.618^200 of its
// width, far below any accuracy a double holds).
constexpr int kGoldenIterationCap = 200;

// Golden-section narrowing of [a, b] toward the minimum of g: stops when the bracket is no
// wider than `tolerance` (which must be above 0), after kGoldenIterationCap steps, or when
// `stop` says so. Returns the last point evaluated.
double GoldenNarrow(const std::function<double(double)>& g, double a, double b, double tolerance,
                    const std::function<bool()>& stop = {});

// The search pieces, for the run and its tests. One object per run.
class SynthesisSearch {
 public:
  SynthesisSearch(ModelDocument& doc, SolveContext& ctx, SynthesisTask& task, SynthesisRunState& state,
                  const SynthesisHooks& hooks);
  // Operations 0-8 on parameter i and its model quantity.
  void SynParamOp(int op, int i);
  int CheckCriteria(int count);
  int ScanStep(int mode, int position, int positionCount, int count, int seekMaximum);
  double ReadCriterion();
  // Solves every position; false when a stop was asked (the position stays where it got).
  bool SolveAllPositions();
  // Golden-section search of parameter i; 1, or 0 when stopped.
  int GoldenSection(int i);
  // Solves the current position (and the loads the criteria read).
  void SolveCurrent();
  // Asks the hooks whether to stop; once asked to, stays stopped.
  bool AskStop();
  bool Stopped() const { return stopped_; }
  int64_t Solves() const { return solves_; }

 private:
  double ParamValue(int i) const;
  void SetParamValue(int i, double v);
  double CriterionOf(int j) const;
  ModelDocument& doc_;
  SolveContext& ctx_;
  SynthesisTask& task_;
  SynthesisRunState& st_;
  const SynthesisHooks& hooks_;
  bool stopped_ = false;
  int64_t solves_ = 0;
};
