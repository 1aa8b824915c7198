#pragma once
// A copy of the model, of the intermediate model the run steps through and of the vector
// table, solved by a run of its own that reads the series as the caller's run does and reports
// nothing: a position besides the current one is solved there, so that what a window or report
// takes from it is that position's own, whatever the caller's table holds, and nothing of the
// caller's model, table or run changes. The solves apart leave the caller's walk as they found
// it (SolvesApart): its next step goes on from its table as if nothing had been solved between.
#include <memory>
#include <vector>

#include "model/model_record.h"
#include "model/solved_table.h"
#include "model/vector_record.h"

class SolveContext;

class ApartSolve {
 public:
  ApartSolve(SolveContext& ctx, const MODEL& model, const Vector* table);
  ~ApartSolve();
  ApartSolve(const ApartSolve&) = delete;
  ApartSolve& operator=(const ApartSolve&) = delete;

  // The model whose position is the solver's step: the intermediate one when the run steps
  // through the intermediate positions.
  MODEL& StepModel();
  // Whether the solver's steps are the intermediate positions.
  bool SteppingIntermediate();
  int StepCount();
  // Solves step s; false when the position is not computed.
  bool Solve(int s);

  MODEL& Model() { return *model_; }
  SolveContext& Run() { return *run_; }
  const Vector* Table() const { return table_.data(); }
  Vector* Table() { return table_.data(); }

 private:
  // First in, last out: the caller's walk is given back after the run and the copies go.
  SolvesApart apart_;
  SolveContext& ctx_;
  std::unique_ptr<MODEL> model_;
  std::unique_ptr<MODEL> intermediate_;
  std::vector<Vector> table_;
  std::unique_ptr<SolveContext> run_;
};
