#include "model/solution_as_found.h"

#include <algorithm>

#include "model/model_document.h"

SolutionAsFound::SolutionAsFound(const ModelDocument& doc)
    : model_(std::make_unique<MODEL>(doc.Model)),
      intermediateModel_(std::make_unique<MODEL>(doc.Model_dop)),
      table_(doc.VectorTable(), doc.VectorTable() + kVectorTableSize) {}

SolutionAsFound::~SolutionAsFound() = default;

void SolutionAsFound::PutBack(ModelDocument& doc) const {
  const PLAN_POL fitted = doc.Model.PlanOptions;
  doc.Model = *model_;
  doc.Model.PlanOptions = fitted;
  doc.Model_dop = *intermediateModel_;
  std::copy(table_.begin(), table_.end(), doc.VectorTable());
}

void SolutionAsFound::PutBackKeepingGraphSets(ModelDocument& doc) const {
  const auto drawn = std::make_unique<MODEL>(doc.Model);
  PutBack(doc);
  MODEL& m = doc.Model;
  m.KinDiagramSet = drawn->KinDiagramSet;
  m.DependencySet = drawn->DependencySet;
  m.SumSet = drawn->SumSet;
  m.AngleSet = drawn->AngleSet;
  m.Loads.ReducedLoads = drawn->Loads.ReducedLoads;
  m.Loads.DynParams = drawn->Loads.DynParams;
}
