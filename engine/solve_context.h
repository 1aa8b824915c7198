#pragma once
// Everything one run of the engine works with, passed in: the settings it reads, the
// series reader, the intermediate model, the host that shows the solver's status text,
// all working state of the computations and the problems of the run. A window (or a test,
// or a thread) makes one context per run from the document it solves. Contexts over one
// document share what its vector table holds (below); contexts of two documents share
// nothing, so two models can be solved at the same time on two threads.
//
// What one position leaves for the next in the vector table is known where the table is (the
// table's mark, model/solved_table.h; the document's own for its table), so that no run goes
// on from a table another run, an edit or an open changed. The rest of what a run keeps from
// one call to the next (reaction components, the energy passes, the records of a whole-cycle
// run) lives here, and the results that the windows read after a call (the rates of the
// vector ends, the motion of the centres of mass, the reactions of the second method, the
// break points) are read from the context that computed them.
//
// A run over a document leaves the document's table holding the solution of the position the
// document stands at when the run ends: a pass that solved other positions (a graph, a report,
// an export, a module, the analysis) and put back neither the positions nor what it found
// solves the current position once more, unless the table still holds it.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/run_problems.h"
#include "model/arg.h"
#include "model/model_record.h"
#include "model/solved_table.h"
#include "model/vector_record.h"

class DocumentHost;
class ModelDocument;
class SeriesStore;
struct ModelConfig;
struct EngineState;

// The settings of config.ini the engine reads, and the language of its status texts.
struct SolveSettings {
  int32_t UseIntermediateArgs = 0;   // line 3
  int32_t GravityAxis = -2;          // line 5
  int32_t IntermediateOverMain = 1;  // line 8
  int32_t LoadOrientation = 1;       // line 9
  int32_t PointCount = 0;            // line 39: user points whose tracks are computed
  int Language = 0;                  // 0 Russian, other English

  // The engine's settings from a model's config.ini, with the interface language.
  static SolveSettings From(const ModelConfig& config, int language);
};

// Reads record `pos` of a series into its current point, moving the old current point to
// the previous one. Returns false (current point unchanged) when the record cannot be read.
using SeriesReader = std::function<bool(Arg& series, int pos)>;
// Fills the series of a model in use over its positions before a whole-cycle run; adds the
// file names of the series not filled to `failed` and returns false when there are any.
using SeriesFiller = std::function<bool(MODEL& model, std::vector<std::string>& failed)>;

class SolveContext {
 public:
  // A run of a document: its settings (and its host's language), its series
  // store, its intermediate model and its host.
  explicit SolveContext(ModelDocument& doc);
  // A run of a document whose series files are read and written through another store (a
  // copy of the model folder), so that what the run writes never reaches the model's files.
  SolveContext(ModelDocument& doc, SeriesStore& store);
  // A run without a document (a model built in memory): default settings, a series store of
  // its own (file names taken as given), no intermediate model, no host.
  SolveContext();
  ~SolveContext();
  SolveContext(const SolveContext&) = delete;
  SolveContext& operator=(const SolveContext&) = delete;

  SolveSettings Settings;
  // How the position solver reads the arguments and the time, and how a whole-cycle run
  // fills them first; the store's files by default.
  SeriesReader ReadSeries;
  SeriesFiller FillSeries;
  // The intermediate-positions model; null: none.
  MODEL* IntermediateModel = nullptr;
  // Where the solver's status text (panel 2) goes; null: nowhere.
  DocumentHost* Host = nullptr;
  // The text report the centres of mass are listed in (opened and closed by the report
  // window); null: no report. ReportSeparator is the report's table separator: with ";"
  // every cell of the listing is a field of its own (model/report_cells.h).
  std::FILE* ReportFile = nullptr;
  char ReportSeparator = '|';
  // What went wrong in this run, collected over the whole cycle.
  RunProblems Problems;

  // Reads and fills through the series files of the run's store (the start value).
  void UseSeriesFiles();

  // The document being solved; null for a run without one.
  ModelDocument* Document() const { return doc_; }
  // The series, track and element files of the run.
  SeriesStore& Series() { return *series_; }
  // The working state and the results of the computations.
  EngineState& State() { return *state_; }
  const EngineState& State() const { return *state_; }
  // The mark of what `table` holds: the document's for its table, else the run's own.
  SolvedTableMark& TableMarkOf(const Vector* table);
  // The walk's history of `table`: the document's for its table, else the one the run was
  // given to share (ShareTableHistory), else the run's own.
  WalkHistory& TableHistoryOf(const Vector* table);
  // Tables of the run's own take the walk's history of `owner`'s table `table` (a copy of that
  // table solved apart: the steps it solves are those of the same walk). `owner` must outlive
  // the run's solves.
  void ShareTableHistory(SolveContext& owner, const Vector* table) { sharedHistory_ = &owner.TableHistoryOf(table); }
  // SolvePosition is about to solve on `table`.
  void NoteSolving(const Vector* table);

  // Reads through ReadSeries; a record that cannot be read is a problem of the run at
  // `position` (the position solved).
  [[nodiscard]] bool ReadArgument(Arg& series, int record, int position);
  // The current value of a load series (force, moment) at the position. The run opens each
  // load series once and reads it from memory from then on; a series the run opened is
  // closed when the run ends. A record that cannot be read is a problem of the run (the
  // position is not computed) and leaves the value read before.
  long double ReadLoad(Arg& series, int position);

 private:
  // Leaves the document's table solved at its current position (see the head of the file).
  void LeaveDocumentSolved();

  ModelDocument* doc_ = nullptr;
  // Whether the run solved on the document's table.
  bool solvedDocument_ = false;
  // The solved part of the document's table before the run's first solve on it.
  std::vector<Vector> foundTable_;
  std::unique_ptr<SeriesStore> ownSeries_;
  SeriesStore* series_ = nullptr;
  std::unique_ptr<EngineState> state_;
  WalkHistory* sharedHistory_ = nullptr;
  // The load series this run opened (by address: a record may be gone when the run ends).
  std::vector<const void*> openedLoads_;
};
