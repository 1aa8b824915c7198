#pragma once
// What a vector table holds, and what the ascending walk of the cycle carried into each of its
// steps. Rates by finite differences, the angles' whole turns, the source angle a gear link
// last followed and the values an accumulating link added to all go on from the step before,
// so a step's numbers are those of the walk that starts before position 0 and solves every
// step in turn. Two records keep what that takes, beside the table they describe:
// - the mark (SolvedTableMark): the step whose solution a solve last left in the table, with
//   what that solve went by (the series store, the model records' inputs) and the table's
//   bytes as the solve left them; anything that wrote into the table since (another run, an
//   edit, an open, a put-back), changed the model's inputs or rewrote a series shows as a
//   difference, without any of those writers having to say so. A solve goes on from the
//   table only while the mark holds the step before;
// - the walk's history (WalkHistory): the table as it stood before the walk's first step
//   (its origin) and as the walk left it after every few steps, for the inputs and the
//   table's given values it was made with. A solve that cannot go on from the table (a step
//   back, a jump, anything written in between) takes the state the walk left at the nearest
//   step before it and solves on from there, quietly; so does a solve of position 0, from the
//   origin. An edit of a given value or of the inputs makes a new origin: the given values as
//   they now stand, with what the walk works out taken from the origin before (the file's
//   table as the model was opened), as if the model had been opened with the edit made.
// The document keeps both for its own table (ModelDocument::TableMark, TableHistory), so every
// run over the document sees the same truth; a run keeps those of a table of its own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/clamp_count.h"
#include "model/model_record.h"
#include "model/vector_record.h"

class SeriesStore;

// Who solved: the series store and its generation, which every write of a series other than
// a track and every change of the whole store moves to a number no store of the process had.
struct SolveSource {
  const SeriesStore* store = nullptr;  // null: series read by a reader of the run's own
  uint64_t seriesGeneration = 0;       // the store's SeriesFilesGeneration when solved
  bool operator==(const SolveSource&) const = default;
};

// What of the model records a solve goes by: the kind of model and the derivative method,
// the cycle's position count, the contours in solving order and their records (but for the
// branch and the closure result a solve sets), the arguments in use and the time series (the
// vector and kind each drives, its file name), the units; with the intermediate model's when
// it steps the solve. What a solve or a drawing writes (the current position, the points
// read, graph sets, the plan view, the loads' results) is left out. Kept as bytes, compared
// with the records in place, so a walk builds nothing at its steps.
class SolveInputs {
 public:
  // Whether the records hold the inputs kept.
  bool Same(const MODEL& model, const MODEL* intermediate) const;
  // Keeps the inputs the records hold.
  void Take(const MODEL& model, const MODEL* intermediate);
  bool Empty() const { return bytes_.empty(); }

 private:
  std::string bytes_;
};

// The walk index of a step: the position of the cycle, or with the intermediate positions
// stepping the solve, position * steps + step.
struct WalkStep {
  int position = -1;
  int step = -1;
  int index = -1;  // -1: none
};

class WalkHistory;

namespace solved_table_detail {
// The uninterrupted walk open on this thread (0: none), and the number of the thread's last
// solve that recorded its step (0 once something else wrote into a table): asked at every
// step of a walk, so read in place.
inline thread_local uint64_t tCurrentWalk = 0;
inline thread_local uint64_t tLastSolve = 0;
// The solves that recorded their step, counted on the thread.
inline thread_local uint64_t tSolves = 0;
}  // namespace solved_table_detail

// A walk whose steps follow one another on this thread with nothing between them that writes
// into a table's solved part or into the model's inputs but the solves themselves: a pass
// over the cycle (WalkPositions) whose visitor reads what each solve left, draws it, writes
// it to a report or a series, and solves at most other positions through SolvePosition. While
// one is open, a solve of the step after the one a solve of the same walk left in the table
// goes on from the table without comparing the table and the inputs with what that solve
// left, so a pass pays for the mark's check at its first step only. Anything else is checked
// in full: a step of the run window, a window's solve, a step after any other solve on this
// thread (another run's on the table, a walk opened inside this one), after SolveContoursOnly
// or after a put-back. The build with the sanitizers checks every step in full as well and
// stops the program where a walk's step found the table or the inputs changed, so a pass
// whose visitor writes into them fails its tests. Walks nest: the one open before resumes
// when the inner one ends. Five loops step outside one, so each of their steps is checked in
// full: the toothed connection (it solves the intermediate positions of each main one), the
// points table, the plans' movie and loads plan (the movie runs the event loop between its
// frames), the synthesis (it sets the varied quantities between its cycles) and the contour
// DXF export (TPrn_form::RunDxfExport, a refusal's box between its steps).
class UninterruptedWalk {
 public:
  UninterruptedWalk();
  ~UninterruptedWalk();
  UninterruptedWalk(const UninterruptedWalk&) = delete;
  UninterruptedWalk& operator=(const UninterruptedWalk&) = delete;
  // The walk open on this thread; 0: none.
  static uint64_t Current() { return solved_table_detail::tCurrentWalk; }
  // Something other than a solve that records its step wrote into a table on this thread
  // (SolveContoursOnly): the next solve of any walk compares in full.
  static void NoteTableWritten();

 private:
  uint64_t outer_;
};

// Solves of copies in a run of their own (a position solved apart, into copies of the model and
// of its vector table) within a step of a walk: they write into no table but the copies' own,
// and take and keep states of the walk's history only as the walk itself would. While one is
// in scope the copies' solves record their steps as any other; when it ends, the thread's last
// solve is again the one before it (unless something else wrote into a table meanwhile, see
// UninterruptedWalk::NoteTableWritten), so the walk's next step goes on from its own table as
// if nothing had been solved between. Nests.
class SolvesApart {
 public:
  SolvesApart();
  ~SolvesApart();
  SolvesApart(const SolvesApart&) = delete;
  SolvesApart& operator=(const SolvesApart&) = delete;

 private:
  uint64_t lastSolve_;
  uint64_t writes_;
};

class SolvedTableMark {
 public:
  // The part of a vector record that a solve reads or sets: the links, their coefficients and
  // the gear links' source angles, the values, rates and accelerations, the local frame. The
  // masses and the reactions, which other computations write, do not count.
  static constexpr std::size_t kSolvedBytes = offsetof(Vector, MassProps);

  // Whether `table` holds the solution of walk step `index` that a solve by `source` left
  // there for the inputs the records hold, nothing having written into it since, in a walk
  // of `history` as it stands.
  bool Holds(const SolveSource& source, const MODEL& model, const MODEL* intermediate, int index,
             const WalkHistory& history, const Vector* table) const;
  // The same for a solve within the uninterrupted walk open on the thread: true without a
  // comparison when a solve of that walk by `source` left step `index` there and was the last
  // solve of the thread, nothing having written into a table since (see UninterruptedWalk),
  // else as Holds.
  bool HoldsInWalk(const SolveSource& source, const MODEL& model, const MODEL* intermediate, int index,
                   const WalkHistory& history, const Vector* table) const {
    if (!LeftInWalk(source, index, history)) return Holds(source, model, intermediate, index, history, table);
#ifdef VELT_CHECK_WALKS
    CheckLeftInWalk(model, intermediate, index, history, table);
#endif
    return true;
  }
  // A solve by `source` left `step` in the first `count` records of `table`, in a walk of
  // `history`, which keeps the state after that step when it keeps every step (the mark then
  // refers to it rather than keeping a copy); `chain` names the unbroken run of steps it
  // belongs to. `sameInputs`: the mark holds the inputs of the records already (Holds said
  // so before the solve). Within an uninterrupted walk the mark keeps no copy of its own
  // (the walk's next step does not compare): once the walk is over, Holds says so only of
  // the steps the history keeps.
  // Done at every step of a walk, in place (defined below WalkHistory).
  void Record(const SolveSource& source, const MODEL& model, const MODEL* intermediate, bool sameInputs,
              const WalkStep& step, WalkHistory& history, uint64_t chain, const Vector* table, int count);
  // The table holds no known solution.
  void Forget() { step_ = WalkStep{}; }
  // The step the mark names (index -1 when none), the records that count, and the run of
  // steps solved one after another, each from the one before, that it belongs to (a new
  // number, process-wide, whenever a solve could not go on from the table).
  const WalkStep& Step() const { return step_; }
  int Position() const { return step_.position; }
  int Count() const { return count_; }
  uint64_t Chain() const { return chain_; }

 private:
  // The table's bytes as the solve left them: the history's state of the step while the
  // history is of epoch epoch_, else the mark's own copy when `ownCopy`.
  const unsigned char* Bytes(const WalkHistory& history, bool ownCopy) const;
  // Whether the mark names walk step `index` solved by `source` in the walk of `history`.
  bool Names(const SolveSource& source, int index, const WalkHistory& history) const;
  // Whether it does so for a solve of the uninterrupted walk open on the thread that was the
  // thread's last solve. Both are asked at every step of a walk, in place (defined below
  // WalkHistory).
  bool LeftInWalk(const SolveSource& source, int index, const WalkHistory& history) const;
  // Within a walk, stops the program when the table or the inputs changed (the build with
  // the sanitizers: VELT_CHECK_WALKS).
  void CheckLeftInWalk(const MODEL& model, const MODEL* intermediate, int index, const WalkHistory& history,
                       const Vector* table) const;
  // Keeps the solved parts of the first count_ records of `table` in own_.
  void KeepOwnCopy(const Vector* table);
  // Whether the records hold the inputs kept and the table the bytes the solve left.
  bool SameAsLeft(const MODEL& model, const MODEL* intermediate, const WalkHistory& history, const Vector* table,
                  bool ownCopy) const;

  SolveSource source_;
  SolveInputs inputs_;
  WalkStep step_;
  uint64_t epoch_ = 0;  // the epoch of the history whose walk the step was solved in
  uint64_t chain_ = 0;
  uint64_t walk_ = 0;   // the uninterrupted walk whose solve recorded the step; 0: none
  uint64_t solve_ = 0;  // the number of that solve among the thread's (see HoldsInWalk)
  int count_ = 0;
  bool inHistory_ = false;          // the history keeps the bytes (at the step's state)
  bool ownKept_ = false;            // else whether own_ holds them (not within a walk)
  std::vector<unsigned char> own_;  // kSolvedBytes of each record that counts
};

// A new number for a run of steps: no mark of the process had it.
uint64_t NewSolveChain();

class WalkHistory {
 public:
  // The history's epoch: a number no history of the process had, renewed at every start.
  uint64_t Epoch() const { return epoch_; }
  // Whether the history was made for `source`, the inputs the records hold (`stepping` the
  // intermediate model that steps the solve, or null) and the given part of `table` for the
  // arguments applied (`applied` the intermediate model whose arguments are applied, or null;
  // see GivenPart); `given` is scratch of the caller, filled with that part.
  bool MadeFor(const SolveSource& source, const MODEL& model, const MODEL* stepping, const MODEL* applied,
               const Vector* table, int count, std::vector<unsigned char>& given) const;
  // Starts a new history of `steps` walk steps over the first `count` records: its origin is
  // `table` where no history was kept before (or after Clear), else the given part of
  // `table` with the values the walk works out taken from the origin before (see the head of
  // the file). `given` is what MadeFor filled.
  void Start(const SolveSource& source, const MODEL& model, const MODEL* stepping, const MODEL* applied,
             const Vector* table, int count, int steps, std::vector<unsigned char> given);
  // Puts into `table` (a whole table, kVectorTableSize records) the origin the walk's next
  // start would take, whatever position the table stands at: what the walk works out (the
  // bytes the given part clears for a solve of `model`, with `applied` as for Start) as the
  // origin holds it, the rest as `table` holds it. The table as the model was opened, with the
  // edits made since, as a save writes it; a record the origin does not cover, and the whole
  // table when no walk started since the model was put in place, stay as they are.
  void OriginInto(const MODEL& model, const MODEL* applied, Vector* table) const;
  // The latest walk step before `index` whose state is kept (-1: the origin).
  int KeptBefore(int index) const;
  // Copies the state kept after walk step `index` (-1: the origin) into `table`.
  void Restore(int index, Vector* table) const;
  // Keeps the state `table` holds after walk step `index` when the history keeps that step;
  // the state kept, or null. Asked at every step of a walk, in place.
  const unsigned char* Keep(int index, const Vector* table) {
    if (epoch_ == 0 || index < 0 || index >= steps_ || (index & (stride_ - 1)) != stride_ - 1) return nullptr;
    return KeepState(index, table);
  }
  // The state kept after walk step `index`, or null.
  const unsigned char* Kept(int index) const;
  // Forgets everything: the next start takes its origin from the table as it stands (a model
  // put in place).
  void Clear();
  // Makes this history, a copy of the history of another table, that of a copy of that table
  // which `to` solves (a document of a run's own, model/folder_copy.h): a history made for
  // `from` (who solves the table it was copied from, as it stands now) becomes one made for
  // `to`, with its origin and every state it keeps; any other stays made for what it was made
  // for, so that the copy's first solve starts it anew from its origin, as the other table's
  // next solve would. Either takes an epoch of its own.
  void MoveTo(const SolveSource& from, const SolveSource& to);
  int Count() const { return count_; }

 private:
  // Keeps the state after walk step `index`, one the history keeps.
  const unsigned char* KeepState(int index, const Vector* table);

  SolveSource source_;
  SolveInputs inputs_;
  uint64_t epoch_ = 0;
  int count_ = 0;        // records of each state
  int steps_ = 0;        // walk steps of the cycle
  int stride_ = 1;       // a state is kept after every stride-th step (index % stride == stride - 1)
  int strideShift_ = 0;  // stride_ == 1 << strideShift_
  std::vector<unsigned char> given_;
  std::vector<unsigned char> origin_;
  std::vector<unsigned char> states_;
  std::vector<bool> kept_;
};

inline bool SolvedTableMark::Names(const SolveSource& source, int index, const WalkHistory& history) const {
  return step_.index >= 0 && step_.index == index && epoch_ == history.Epoch() && source_ == source;
}

inline void SolvedTableMark::Record(const SolveSource& source, const MODEL& model, const MODEL* intermediate,
                                    bool sameInputs, const WalkStep& step, WalkHistory& history, uint64_t chain,
                                    const Vector* table, int count) {
  source_ = source;
  // The inputs are taken anew only when they changed: a walk compares them in place.
  if (!sameInputs && !inputs_.Same(model, intermediate)) inputs_.Take(model, intermediate);
  step_ = step;
  epoch_ = history.Epoch();
  chain_ = chain;
  walk_ = solved_table_detail::tCurrentWalk;
  solve_ = solved_table_detail::tLastSolve = ++solved_table_detail::tSolves;
  count_ = ClampCount(count, kVectorTableSize);
  inHistory_ = history.Count() == count_ && history.Keep(step.index, table) != nullptr;
  ownKept_ = false;
  if (inHistory_) return;
#ifndef VELT_CHECK_WALKS
  if (walk_ != 0) return;
#endif
  KeepOwnCopy(table);
}

inline bool SolvedTableMark::LeftInWalk(const SolveSource& source, int index, const WalkHistory& history) const {
  return walk_ != 0 && walk_ == solved_table_detail::tCurrentWalk && solve_ == solved_table_detail::tLastSolve &&
         Names(source, index, history);
}

// The given part of the first `count` records of `table` for a solve of `model` (and of
// `intermediate`'s arguments; null: none), as bytes: their solved part (kSolvedBytes each)
// with what a solve works out cleared (model/user_work.h). What the user entered.
void GivenPart(const Vector* table, int count, const MODEL& model, const MODEL* intermediate,
               std::vector<unsigned char>& out);

// How many records of the table, from record 0 (the solvers' scratch), a solve of `model` (and
// of `intermediate`'s arguments; null: none) reads or sets: up to the highest vector its
// contours (with the next contour of an angle sweep), its arguments and the links of those
// vectors name, following links to their sources.
int SolvedVectorCount(const MODEL& model, const MODEL* intermediate, const Vector* table);
