#pragma once
// What a vector table holds: the position whose solution a solve last left in it, with what
// that solve went by (the model records' inputs, the series files, the stepping settings) and
// the table's bytes as the solve left them. Rates by finite differences and the angles'
// whole turns go on from the step before, so a solve may go on from the table only when the
// table still holds the step before, solved from the inputs as they stand; anything that
// wrote into the table since (another run, an edit, an open, a put-back), changed the model's
// inputs or rewrote a series shows as a difference, without any of those writers having to
// say so. The document keeps the mark of its own table (ModelDocument::TableMark), so every
// run over the document sees the same truth; a run keeps the mark of a table of its own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/model_record.h"
#include "model/vector_record.h"

class SeriesStore;

// Who solved: the models, the series store and the settings that decide the solver's steps.
struct SolveSource {
  const MODEL* model = nullptr;
  const MODEL* intermediate = nullptr;  // the intermediate model whose positions are steps; null: none
  const SeriesStore* store = nullptr;   // null: series read by a reader of the run's own
  uint64_t seriesGeneration = 0;        // the store's SeriesFilesGeneration when solved
};

class SolvedTableMark {
 public:
  // The part of a vector record that a solve reads or sets: the links, their coefficients and
  // the gear links' source angles, the values, rates and accelerations, the local frame. The
  // masses and the reactions, which other computations write, do not count.
  static constexpr std::size_t kSolvedBytes = offsetof(Vector, MassProps);

  // Whether `table` holds the solution of step `step` of position `position` that a solve by
  // `source` left there, nothing having written into it since, for the inputs of `inputs`
  // (SolveInputsOf); the first `count` records of the table count (SolvedVectorCount).
  bool Holds(const SolveSource& source, const std::string& inputs, int position, int step, const Vector* table,
             int count) const;
  // A solve by `source` left step `step` of position `position` in the first `count` records
  // of `table`.
  void Record(const SolveSource& source, std::string inputs, int position, int step, const Vector* table, int count);
  // The table holds no known solution.
  void Forget() { position_ = step_ = -1; }
  // The position and step the mark names; -1 when none.
  int Position() const { return position_; }
  int Step() const { return step_; }

 private:
  SolveSource source_;
  std::string inputs_;
  int position_ = -1;
  int step_ = -1;
  std::vector<unsigned char> table_;  // kSolvedBytes of each record that counts
};

// What of a model record a solve goes by, as bytes to compare: the kind of model and the
// derivative method, the cycle's position count, the contours in solving order and their
// records (but for the branch and the closure result a solve sets), the arguments in use and
// the time series (the vector and kind each drives, its file name), the units. What a solve
// or a drawing writes (the current position, the points read, graph sets, the plan view,
// the loads' results) is left out. `intermediate` (null: none) is appended likewise.
std::string SolveInputsOf(const MODEL& model, const MODEL* intermediate);

// How many records of the table, from record 0 (the solvers' scratch), a solve of `model` (and
// of `intermediate`'s arguments; null: none) reads or sets: up to the highest vector its
// contours (with the next contour of an angle sweep), its arguments and the links of those
// vectors name, following links to their sources.
int SolvedVectorCount(const MODEL& model, const MODEL* intermediate, const Vector* table);
