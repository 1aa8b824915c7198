#include "engine/apart_solve.h"

#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "model/clamp_count.h"
#include "model/model_document.h"
#include "model/series.h"

ApartSolve::ApartSolve(SolveContext& ctx, const MODEL& model, const Vector* table)
    : ctx_(ctx), model_(std::make_unique<MODEL>(model)), table_(table, table + kVectorTableSize) {
  if (ModelDocument* doc = ctx.Document())
    run_ = std::make_unique<SolveContext>(*doc, ctx.Series());
  else
    run_ = std::make_unique<SolveContext>();
  run_->Settings = ctx.Settings;
  run_->ReadSeries = ctx.ReadSeries;
  run_->FillSeries = nullptr;
  run_->Host = nullptr;
  run_->IntermediateModel = nullptr;
  // The copy's steps are those of the walk of the caller's table: the run takes the state that
  // walk carried into a step from the table's history.
  run_->ShareTableHistory(ctx, table);
  if (ctx.IntermediateModel && ctx.IntermediateModel != &model) {
    intermediate_ = std::make_unique<MODEL>(*ctx.IntermediateModel);
    run_->IntermediateModel = intermediate_.get();
  }
}

ApartSolve::~ApartSolve() {
  // The copies' series were read through the caller's store: they are closed before the
  // copies go, and the loads the run opened go with the run.
  run_.reset();
  SeriesCloseAllIn(ctx_.Series(), model_.get(), sizeof(MODEL));
  if (intermediate_) SeriesCloseAllIn(ctx_.Series(), intermediate_.get(), sizeof(MODEL));
}

bool ApartSolve::SteppingIntermediate() { return SteppingIntermediateModel(*run_, *model_) != nullptr; }

MODEL& ApartSolve::StepModel() { return SteppingIntermediate() ? *intermediate_ : *model_; }

int ApartSolve::StepCount() {
  return ClampCount(StepModel().PositionCount,
                    SteppingIntermediate() ? kMaxIntermediatePositionCount : kMaxPositionCount);
}

bool ApartSolve::Solve(int s) {
  StepModel().CurrentPosition = s;
  return SolvePosition(*run_, *model_, table_.data());
}
