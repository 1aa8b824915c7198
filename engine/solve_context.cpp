/*
 * Ties one run of the solver to a document, or to none, and settles the document's table and load
 * files when the run ends. A constructor copies the settings, picks the series store and installs
 * readers that go through it. SolvePosition calls NoteSolving before it writes, which keeps the
 * document's table as found; the destructor compares the table with that copy and solves the
 * current position again if needed. Failed reads gather in Problems.
 */
#include "engine/solve_context.h"

#include <cstring>

#include "engine/engine_state.h"
#include "engine/solve_position.h"
#include "model/clamp_count.h"
#include "model/config_ini.h"
#include "model/model_document.h"
#include "model/series.h"
#include "texts/lang_text.h"

SolveSettings SolveSettings::From(const ModelConfig& config, int language) {
  SolveSettings s;
  s.UseIntermediateArgs = config.CfgUseIntermediateArgs;
  s.GravityAxis = config.CfgGravityAxis;
  s.IntermediateOverMain = config.CfgIntermediateOverMain;
  s.LoadOrientation = config.CfgLoadOrientation;
  s.PointCount = config.CfgPointCount;
  s.Language = language;
  return s;
}

SolveContext::SolveContext(ModelDocument& doc)
    : Settings(SolveSettings::From(doc.Config, doc.Host().Language())),
      IntermediateModel(&doc.Model_dop),
      Host(&doc.Host()),
      doc_(&doc),
      series_(&doc.Series()),
      state_(std::make_unique<EngineState>()) {
  UseSeriesFiles();
}

// The store is borrowed and must outlive the context, because the destructor still solves and
// closes series through it.
SolveContext::SolveContext(ModelDocument& doc, SeriesStore& store)
    : Settings(SolveSettings::From(doc.Config, doc.Host().Language())),
      IntermediateModel(&doc.Model_dop),
      Host(&doc.Host()),
      doc_(&doc),
      series_(&store),
      state_(std::make_unique<EngineState>()) {
  UseSeriesFiles();
}

// ownSeries_ is declared before series_, so it already exists when series_ takes its address.
SolveContext::SolveContext()
    : ownSeries_(std::make_unique<SeriesStore>()), series_(ownSeries_.get()), state_(std::make_unique<EngineState>()) {
  UseSeriesFiles();
}

SolveContext::~SolveContext() {
  LeaveDocumentSolved();
  // The series a window opened read-write meanwhile is its own and stays open.
  for (const void* key : openedLoads_)
    if (SeriesFileState(*series_, key) != SeriesState::ReadWrite)
      SeriesFileOpen(*series_, key, std::string(), SeriesClose);
}

SolvedTableMark& SolveContext::TableMarkOf(const Vector* table) {
  if (doc_ && table == doc_->VectorTable()) return doc_->TableMark();
  return state_->OwnTableMark;
}

// The mark has no shared case like this one: a copy solved apart follows the owner's walk but may
// hold another step of it.
WalkHistory& SolveContext::TableHistoryOf(const Vector* table) {
  if (doc_ && table == doc_->VectorTable()) return doc_->TableHistory();
  return sharedHistory_ ? *sharedHistory_ : state_->OwnTableHistory;
}

// Only the first call for the document's table copies it, so it has to come before that solve
// writes.
void SolveContext::NoteSolving(const Vector* table) {
  if (!doc_ || table != doc_->VectorTable() || solvedDocument_) return;
  solvedDocument_ = true;
  foundTable_.assign(table, table + kVectorTableSize);
}

namespace {

// Whether the solved part of every record of two tables is the same.
bool SameSolution(const Vector* a, const Vector* b) {
  // Bytes are compared, so 0.0 and -0.0 count as different; that leads at most to one more solve.
  for (int v = 0; v < kVectorTableSize; ++v)
    if (std::memcmp(&a[v], &b[v], SolvedTableMark::kSolvedBytes) != 0) return false;
  return true;
}

}  // namespace

void SolveContext::LeaveDocumentSolved() {
  if (!doc_ || !solvedDocument_) return;
  MODEL& model = doc_->Model;
  const MODEL& intermediate = doc_->Model_dop;
  // A window that put back the solution it found leaves nothing to do.
  if (SameSolution(foundTable_.data(), doc_->VectorTable())) return;
  // A position outside the cycle is not solved there.
  const int position = model.CurrentPosition;
  // With 10 positions, 0 to 9 go on, while -1 or 10 leave the table as it is.
  if (position < 0 || position >= ClampCount(model.PositionCount, kMaxPositionCount)) return;
  const bool stepping = Settings.UseIntermediateArgs == 1 && Settings.IntermediateOverMain == 0 && IntermediateModel;
  const int step = intermediate.CurrentPosition;
  if (stepping && (step < 0 || step >= ClampCount(intermediate.PositionCount, kMaxIntermediatePositionCount))) return;
  if (TableHoldsCurrentPosition(*this, model, doc_->VectorTable())) return;
  // Solved again quietly; SolvePosition solves the steps before it first.
  DocumentHost* const host = Host;
  // Without a host a long walk asks nobody whether to go on, so it cannot be stopped halfway.
  Host = nullptr;
  RunProblems problems;
  // The run's own problems are set aside and swapped back below; those of this extra solve are
  // dropped.
  std::swap(problems, Problems);
  (void)SolvePosition(*this, model, doc_->VectorTable());
  std::swap(problems, Problems);
  Host = host;
}

void SolveContext::UseSeriesFiles() {
  SeriesStore* store = series_;
  // The readers hold the store's pointer and not the context.
  ReadSeries = [store](Arg& series, int pos) { return ArgRecShiftRead(*store, series, pos); };
  FillSeries = [store](MODEL& model, std::vector<std::string>& failed) {
    return FillModelSeries(*store, model, &failed);
  };
}

// Record and position may differ: solving position 5 can read time records 4 and 5, and either
// failure is noted at 5. An empty ReadSeries counts as a failed read.
bool SolveContext::ReadArgument(Arg& series, int record, int position) {
  if (ReadSeries && ReadSeries(series, record)) return true;
  Problems.SeriesNotRead(SeriesPathFromField(series.FileName, sizeof series.FileName), position);
  return false;
}

long double SolveContext::ReadLoad(Arg& series, int position) {
  if (ArgRecState(*series_, series) == SeriesState::Closed) {
    // Opened (or failed) once for the whole run: a file that cannot be read is not tried
    // again at every position.
    ArgRecOpen(*series_, series, SeriesReadOnly);
    // Noted even when the open failed; the address serves only as a key for the destructor.
    openedLoads_.push_back(&series);
  }
  if (!ArgRecShiftRead(*series_, series, position))
    Problems.SeriesNotRead(SeriesPathFromField(series.FileName, sizeof series.FileName), position);
  return series.Curve.CurY;
}
