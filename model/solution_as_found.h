#pragma once
// The solution of the current position that a window's drawing pass finds in a document, kept
// to be put back when the pass ends. A pass that solves other positions to draw them (the
// plans, the structure, the loads plan, the graphs, the points, the model editor) changes on
// the way what a solve and the computations of a position write: the vector table (values,
// rates, accelerations, reactions), the current positions, the points the series last read,
// the contours' branches and closure results, the loads' results of the position; and the
// table's mark (model/solved_table.h). The other windows, the next step of a replay and a
// save read all of them as the current position's, so the pass gives them back, byte for byte:
// cheaper than solving the current position again (which a run over the document does at
// its end otherwise, SolveContext). What else the pass changed in the model records it meant
// to (the graph sets it drew into, the plan view it fitted) and keeps.
#include <memory>
#include <vector>

#include "model/model_record.h"
#include "model/solved_table.h"
#include "model/vector_record.h"

class ModelDocument;

class SolutionAsFound {
 public:
  explicit SolutionAsFound(const ModelDocument& doc);
  ~SolutionAsFound();
  SolutionAsFound(const SolutionAsFound&) = delete;
  SolutionAsFound& operator=(const SolutionAsFound&) = delete;

  // Puts back the vector table, its mark and the solution's part of the model record and of the
  // intermediate model as they were when this was made.
  void PutBack(ModelDocument& doc) const;

 private:
  std::unique_ptr<MODEL> model_;
  std::unique_ptr<MODEL> intermediateModel_;
  std::vector<Vector> table_;
  SolvedTableMark mark_;
};
