#include "model/solution_as_found.h"

#include <algorithm>

#include "model/model_document.h"

namespace {

// The points a series last read: what a solve or a load reading leaves in its record.
void PutBackPoints(Arg& to, const Arg& from) { to.Curve = from.Curve; }

// What a solve and the computations of a position write into a model record.
void PutBackSolution(MODEL& to, const MODEL& from) {
  to.CurrentPosition = from.CurrentPosition;
  PutBackPoints(to.TimeArg, from.TimeArg);
  for (int i = 0; i < kModelArgCount; ++i) PutBackPoints(to.Args[i], from.Args[i]);
  for (int c = 0; c < kModelContourCount; ++c) {
    to.Contours[c].VariantNow = from.Contours[c].VariantNow;
    to.Contours[c].Failure = from.Contours[c].Failure;
  }
  Dinam& loads = to.Loads;
  const Dinam& found = from.Loads;
  loads.TotalMass = found.TotalMass;
  for (int i = 0; i < 3; ++i) loads.MassCentre[i] = found.MassCentre[i];  // packed: copied, never referenced
  loads.ReducedSum1 = found.ReducedSum1;
  loads.ReducedSum2 = found.ReducedSum2;
  loads.ReducedSum3 = found.ReducedSum3;
  for (int k = 0; k < kLoadRecordCount; ++k) {
    PutBackPoints(loads.Forces[k], found.Forces[k]);
    PutBackPoints(loads.Moments[k], found.Moments[k]);
  }
}

}  // namespace

SolutionAsFound::SolutionAsFound(const ModelDocument& doc)
    : model_(std::make_unique<MODEL>(doc.Model)),
      intermediateModel_(std::make_unique<MODEL>(doc.Model_dop)),
      table_(doc.VectorTable(), doc.VectorTable() + kVectorTableSize),
      mark_(doc.TableMark()) {}

SolutionAsFound::~SolutionAsFound() = default;

void SolutionAsFound::PutBack(ModelDocument& doc) const {
  PutBackSolution(doc.Model, *model_);
  PutBackSolution(doc.Model_dop, *intermediateModel_);
  std::copy(table_.begin(), table_.end(), doc.VectorTable());
  doc.TableMark() = mark_;
}
